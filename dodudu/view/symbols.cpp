// Landmark symbols, pixel by pixel with the canvas's rules (LineTo leaves out its end pixel,
// rectangles and ellipses are half-open boxes).

#include <vek/dodudu/symbols.h>

#include <vek/support/rounding.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

namespace {

constexpr double kDeg120 = 2.0 * std::numbers::pi / 3.0;
constexpr double kDeg20 = std::numbers::pi / 9.0;
constexpr long long kCoordLimit = 1LL << 30;

// A coordinate computed in 64 bits, clamped so that the canvas's int arithmetic cannot overflow.
int C(long long v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }
// A real coordinate rounded half to even, clamped the same way.
int R(double v) { return C(std::isfinite(v) ? static_cast<long long>(std::nearbyint(std::clamp(v, -2e9, 2e9))) : 0); }

class SymbolPen {
 public:
  SymbolPen(TCanvas& c, long long x, long long y) : FC(c), FX(x), FY(y) {}
  // Pen position and line ends relative to the centre.
  void Move(long long dx, long long dy) { FC.MoveTo(C(FX + dx), C(FY + dy)); }
  void Line(long long dx, long long dy) { FC.LineTo(C(FX + dx), C(FY + dy)); }
  void Segment(long long x1, long long y1, long long x2, long long y2) {
    Move(x1, y1);
    Line(x2, y2);
  }
  // The outline of the box ±S, counter-clockwise from the top-left corner.
  void Box(long long s) {
    Move(-s, -s);
    Line(-s, s);
    Line(s, s);
    Line(s, -s);
    Line(-s, -s);
  }
  void Rect(long long x1, long long y1, long long x2, long long y2) {
    FC.Rectangle(C(FX + x1), C(FY + y1), C(FX + x2), C(FY + y2));
  }
  TCanvas& Canvas() { return FC; }

 private:
  TCanvas& FC;
  long long FX, FY;
};

// The upright plus (lmPlus) or the diagonal cross (lmCross) with its three-pixel halo.
void PlusOrCross(SymbolPen& p, bool diagonal, long long s, TColor fg, TColor bg, bool transparent) {
  auto strokes = [&](long long i, long long j) {
    if (diagonal) {
      p.Segment(s + i, -s + j, -s + i - 1, s + j + 1);
      p.Segment(-s + i, -s + j, s + i + 1, s + j + 1);
    } else {
      p.Segment(i, -s + j, i, s + j + 1);
      p.Segment(-s + i, j, s + i + 1, j);
    }
  };
  if (!transparent) {
    p.Canvas().Pen().SetColor(bg);
    for (long long i = -1; i <= 1; ++i)
      for (long long j = -1; j <= 1; ++j) strokes(i, j);
  }
  p.Canvas().Pen().SetColor(fg);
  if (diagonal) {
    p.Segment(-s, -s, s + 1, s + 1);
    p.Segment(-s, s, s + 1, -s - 1);
  } else {
    strokes(0, 0);
  }
}

}  // namespace

void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, std::int32_t X, std::int32_t Y, TLandMarkElement Element,
                                TColor ColorFG, TColor ColorBG, std::int32_t Size, std::int32_t Direction,
                                std::int32_t Length, bool Transparent) {
  SymbolPen p(Canvas, X, Y);
  const long long s = Size, x = X, y = Y;
  const double t = Direction / 180.0 * std::numbers::pi;
  auto useColours = [&] {
    Canvas.Pen().SetColor(ColorFG);
    Canvas.Brush().SetColor(ColorBG);
  };
  // A point at distance d from (ox, oy) in direction a (0 up, clockwise).
  auto polar = [](long long ox, long long oy, double d, double a) {
    return TPoint{R(ox + d * std::sin(a)), R(oy - d * std::cos(a))};
  };
  switch (Element) {
    case TLandMarkElement::lmPlus:
      PlusOrCross(p, false, s, ColorFG, ColorBG, Transparent);
      return;
    case TLandMarkElement::lmCross:
      PlusOrCross(p, true, s, ColorFG, ColorBG, Transparent);
      return;
    case TLandMarkElement::lmSquare:
    case TLandMarkElement::lmCrossBox:
      if (Transparent) {
        Canvas.Pen().SetColor(ColorFG);
        p.Box(s);
        if (Element == TLandMarkElement::lmCrossBox) {
          p.Line(s, s);
          p.Segment(-s, s, s, -s);
        }
        return;
      }
      Canvas.Pen().SetColor(ColorBG);
      p.Box(s);
      useColours();
      p.Rect(-s + 1, -s + 1, s, s);
      if (Element == TLandMarkElement::lmCrossBox) {
        p.Segment(-s + 1, s - 1, s, -s);
        p.Segment(s - 1, s - 1, -s, -s);
      }
      return;
    case TLandMarkElement::lmTriangle: {
      useColours();
      const TPoint c[3] = {polar(x, y, double(s), t), polar(x, y, double(s), t + kDeg120),
                           polar(x, y, double(s), t - kDeg120)};
      if (!Transparent) {
        Canvas.Polygon({c[0], c[1], c[2]});
      } else {
        Canvas.MoveTo(c[0].X, c[0].Y);
        for (const TPoint& q : {c[1], c[2], c[0]}) Canvas.LineTo(q.X, q.Y);
      }
      return;
    }
    case TLandMarkElement::lmCircle:
      useColours();
      if (Transparent) Canvas.Brush().SetStyle(TBrushStyle::bsClear);
      Canvas.Ellipse(C(x - s), C(y - s), C(x + s), C(y + s));
      return;
    case TLandMarkElement::lmArrowFrom:
    case TLandMarkElement::lmArrowTo: {
      useColours();
      const bool from = Element == TLandMarkElement::lmArrowFrom;
      const TPoint far = polar(x, y, double(Length), t);
      const TPoint centre{C(x), C(y)};
      // The head sits at the tip: the far end (ArrowFrom) or the landmark (ArrowTo); its barbs
      // run back toward the shaft (ArrowFrom) or out along it (ArrowTo).
      const TPoint head = from ? far : centre;
      const double back = from ? -1.0 : 1.0;
      auto barb = [&](double a) {
        return TPoint{C(head.X + static_cast<long long>(back * R(s * std::sin(a)))),
                      C(head.Y - static_cast<long long>(back * R(s * std::cos(a))))};
      };
      const TPoint b1 = barb(t + kDeg20), b2 = barb(t - kDeg20);
      const TPoint start = from ? centre : far;
      Canvas.MoveTo(start.X, start.Y);
      Canvas.LineTo(head.X, head.Y);
      if (!Transparent) {
        Canvas.Polygon({head, b1, b2});
      } else {
        Canvas.LineTo(b1.X, b1.Y);
        Canvas.MoveTo(head.X, head.Y);
        Canvas.LineTo(b2.X, b2.Y);
      }
      return;
    }
    case TLandMarkElement::lmSpade:
      useColours();
      if (!Transparent) {
        Canvas.Polygon(
            {TPoint{C(x + s), C(y)}, TPoint{C(x), C(y + s)}, TPoint{C(x - s), C(y)}, TPoint{C(x), C(y - s)}});
      } else {
        p.Move(0, -s);
        p.Line(s, 0);
        p.Line(0, s);
        p.Line(-s, 0);
        p.Line(0, -s);
      }
      return;
    case TLandMarkElement::lmUserDef:
      return;
  }
  Canvas.Pen().SetColor(ColorFG);
  p.Segment(-4, 0, 5, 0);
  p.Segment(0, -4, 0, 5);
}

}  // namespace vek
