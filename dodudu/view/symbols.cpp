// Landmark symbols, pixel by pixel with the canvas's rules (LineTo leaves out its end pixel,
// rectangles and ellipses are half-open boxes).

#include <vek/dodudu/symbols.h>

#include <vek/support/rounding.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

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
  void Box(long long s) { Path({{-s, -s}, {-s, s}, {s, s}, {s, -s}, {-s, -s}}); }
  // Lines through the points (relative to the centre), from the first.
  void Path(std::initializer_list<std::pair<long long, long long>> Points) {
    std::array<TPoint, 5> at;
    std::size_t n = 0;
    for (const auto& [dx, dy] : Points) at[n++] = TPoint{C(FX + dx), C(FY + dy)};
    FC.Polyline(std::span(at.data(), n));
  }
  void Rect(long long x1, long long y1, long long x2, long long y2) {
    FC.Rectangle(C(FX + x1), C(FY + y1), C(FX + x2), C(FY + y2));
  }
  TCanvas& Canvas() { return FC; }
  TPoint Centre() const { return {C(FX), C(FY)}; }

 private:
  TCanvas& FC;
  long long FX, FY;
};

// The largest plus or cross drawn from pixel runs; larger ones are drawn as lines.
constexpr int kMaxRunSymbol = 32;

// The rows of a plus or cross of size s relative to its centre: the halo (every pixel of its
// strokes moved by -1..1 in x and y) or the strokes themselves, with a row's two pieces joined
// where they meet.
std::vector<TPixelRun> CrossRuns(bool diagonal, int s, bool halo) {
  std::vector<TPixelRun> runs;
  const int grow = halo ? 1 : 0;
  for (int y = -s - grow; y <= s + grow; ++y) {
    if (!diagonal) {
      // The vertical stroke is 1 (halo 3) pixels wide, the horizontal one 1 (3) high.
      const bool across = y >= -grow && y <= grow;
      runs.push_back({y, across ? -s - grow : -grow, across ? s + grow : grow});
      continue;
    }
    // Pixel k of a diagonal stroke (k = 0..2s) lies in row -s + k; the halo's copies moved by j
    // rows reach row y for j in [y - s, y + s] ∩ [-grow, grow], and each spans 2·grow + 1 columns.
    const int jLow = std::max(-grow, y - s), jHigh = std::min(grow, y + s);
    const int a1 = jLow - grow - y, a2 = jHigh + grow - y;  // the anti-diagonal (x + y = j + i)
    const int m1 = y - jHigh - grow, m2 = y - jLow + grow;  // the main diagonal (x - y = i - j)
    if (std::max(a1, m1) <= std::min(a2, m2) + 1) {
      runs.push_back({y, std::min(a1, m1), std::max(a2, m2)});
    } else {
      runs.push_back({y, m1, m2});
      runs.push_back({y, a1, a2});
    }
  }
  return runs;
}

// The runs of every plus and cross of size 0..kMaxRunSymbol, made once.
std::span<const TPixelRun> CachedCrossRuns(bool diagonal, long long s, bool halo) {
  static const std::vector<std::vector<TPixelRun>> table = [] {
    std::vector<std::vector<TPixelRun>> t;
    for (const bool d : {false, true})
      for (const bool h : {false, true})
        for (int size = 0; size <= kMaxRunSymbol; ++size) t.push_back(CrossRuns(d, size, h));
    return t;
  }();
  return table[(std::size_t{diagonal} * 2 + std::size_t{halo}) * (kMaxRunSymbol + 1) + static_cast<std::size_t>(s)];
}

// The upright plus (lmPlus) or the diagonal cross (lmCross) with its three-pixel halo. With the
// plain pen (solid, one pixel, copying) a symbol of size 0..kMaxRunSymbol is filled row by row,
// which draws the same pixels as its strokes at a fraction of the cost.
void PlusOrCross(SymbolPen& p, bool diagonal, long long s, TColor fg, TColor bg, bool transparent) {
  TCanvas& canvas = p.Canvas();
  const TPen& pen = canvas.Pen();
  if (pen.Width() == 1 && pen.Style() == TPenStyle::psSolid && pen.Mode() == TPenMode::pmCopy && s >= 0 &&
      s <= kMaxRunSymbol) {
    const TPoint centre = p.Centre();
    if (!transparent) canvas.FillRuns(CachedCrossRuns(diagonal, s, true), centre.X, centre.Y, bg);
    canvas.FillRuns(CachedCrossRuns(diagonal, s, false), centre.X, centre.Y, fg);
    canvas.Pen().SetColor(fg);
    p.Move(s + 1, diagonal ? -s - 1 : 0);  // where the last stroke ends
    return;
  }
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
    canvas.Pen().SetColor(bg);
    for (long long i = -1; i <= 1; ++i)
      for (long long j = -1; j <= 1; ++j) strokes(i, j);
  }
  canvas.Pen().SetColor(fg);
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
        Canvas.Polyline({c[0], c[1], c[2], c[0]});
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
        p.Path({{0, -s}, {s, 0}, {0, s}, {-s, 0}, {0, -s}});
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
