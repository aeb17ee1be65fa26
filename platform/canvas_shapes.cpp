// TCanvas: ellipses and polygons.

#include <vek/platform/canvas.h>

#include "raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// The inside pixels of one row of an ellipse: columns L..R (empty when L > R).
struct RowSpan {
  long long L = 1, R = 0;
  bool Empty() const { return L > R; }
};

// The ellipse inscribed in the half-open box X1..X2-1 × Y1..Y2-1 (pixel (x, y) covering the
// square from (x, y) to (x + 1, y + 1)). Row y holds the pixels whose centres lie within the
// ellipse's widest extent over the row's band [y, y + 1], so the middle rows reach the left and
// right side and the top and bottom rows are never empty.
class EllipseRows {
 public:
  EllipseRows(int X1, int Y1, int X2, int Y2)
      : FX1(X1), FY1(Y1), FX2(X2), FY2(Y2), FCx(0.5 * (double(X1) + X2)), FCy(0.5 * (double(Y1) + Y2)),
        FRx(0.5 * (double(X2) - X1)), FRy(0.5 * (double(Y2) - Y1)) {}

  RowSpan Row(long long Y) const {
    RowSpan s;
    if (Y < FY1 || Y >= FY2) return s;
    // The band's point nearest to the centre line.
    const double nearest = std::clamp(FCy, static_cast<double>(Y), static_cast<double>(Y) + 1.0);
    const double dy = (nearest - FCy) / FRy;
    const double t = 1.0 - dy * dy;
    if (t < 0) return s;
    const double hw = FRx * std::sqrt(t);
    s.L = std::max<long long>(static_cast<long long>(std::ceil(FCx - hw - 0.5)), FX1);
    s.R = std::min<long long>(static_cast<long long>(std::floor(FCx + hw - 0.5)), FX2 - 1LL);
    return s;
  }

 private:
  long long FX1, FY1, FX2, FY2;
  double FCx, FCy, FRx, FRy;
};

}  // namespace

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  const raster::Surface s = raster::Surface::Of(FTarget);
  const EllipseRows rows(X1, Y1, X2, Y2);
  const raster::Ink pen = raster::Ink::Of(FPen.Color(), FPen.Mode());
  const raster::Ink brush = raster::Ink::Of(FBrush.Color(), FPen.Mode());
  const bool fill = FBrush.Style() == TBrushStyle::bsSolid;
  const bool thinOutline = FPen.Style() != TPenStyle::psClear && FPen.Width() == 1;
  const long long top = std::max(Y1, 0), bottom = std::min<long long>(Y2, s.Height);
  auto drawRow = [&](long long y, const RowSpan& up, const RowSpan& cur, const RowSpan& down) {
    if (cur.Empty()) return;
    if (!thinOutline) {
      if (fill) raster::Span(s, cur.L, cur.R, y, brush);
      return;
    }
    // Outline: the inside pixels with a 4-neighbour outside; at the row's ends, and where the
    // rows above or below are narrower.
    long long leftEnd = cur.R, rightStart = cur.R + 1;
    if (!up.Empty() && !down.Empty()) {
      leftEnd = std::max(cur.L, std::max(up.L, down.L) - 1);
      rightStart = std::max(leftEnd + 1, std::min(cur.R, std::min(up.R, down.R) + 1));
    }
    raster::Span(s, cur.L, leftEnd, y, pen);
    if (rightStart <= cur.R) raster::Span(s, rightStart, cur.R, y, pen);
    if (fill && leftEnd + 1 <= rightStart - 1) raster::Span(s, leftEnd + 1, rightStart - 1, y, brush);
  };
  // The rows above and below carried along: each row is computed once.
  RowSpan up = rows.Row(top - 1), cur = rows.Row(top);
  for (long long y = top; y < bottom; ++y) {
    const RowSpan down = rows.Row(y + 1);
    drawRow(y, up, cur, down);
    up = cur;
    cur = down;
  }
  if (FPen.Style() != TPenStyle::psClear && FPen.Width() > 1 && !s.Empty()) {
    QPainter painter(FTarget);
    if (FPen.Mode() == TPenMode::pmXor) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (FPen.Mode() == TPenMode::pmNot) painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(ColorToQColor(FPen.Color()), FPen.Width()));
    painter.drawEllipse(QRectF(X1 + 0.5, Y1 + 0.5, double(X2) - X1 - 1.0, double(Y2) - Y1 - 1.0));
  }
  Changed();
}

void TCanvas::MarkOutline(const raster::Surface& s, std::span<const TPoint> Points) {
  const TRect& box = FMaskBox;
  const std::size_t n = Points.size();
  for (std::size_t k = 0; k < n; ++k) {
    const TPoint a = Points[k], b = Points[(k + 1) % n];
    raster::WalkLine(s, a.X, a.Y, b.X, b.Y, [&](long long x, long long y, long long) {
      if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
        FOutlineMask[static_cast<std::size_t>((y - box.Top) * box.Width() + (x - box.Left))] = 1;
    });
  }
}

void TCanvas::FillPolygon(const raster::Surface& s, std::span<const TPoint> Points, TPenMode Mode, bool SkipOutline) {
  const raster::Ink brush = raster::Ink::Of(FBrush.Color(), Mode);
  const long long top = std::max(FMaskBox.Top, 0), bottom = std::min(FMaskBox.Bottom, s.Height);
  // The vertices are pixel centres: row y's centre line is y in their coordinates. An edge from
  // u down to v crosses the rows u.Y..v.Y-1 (half-open, horizontal edges none); its crossing
  // of a row is rounded up to the first pixel whose centre lies on or right of it, exactly.
  FEdges.clear();
  const std::size_t n = Points.size();
  for (std::size_t k = 0; k < n; ++k) {
    TPoint u = Points[k], v = Points[(k + 1) % n];
    if (u.Y == v.Y) continue;
    if (u.Y > v.Y) std::swap(u, v);
    TEdgeWalk e{};
    e.Top = std::max<long long>(u.Y, top);
    e.Bottom = std::min<long long>(v.Y, bottom);
    if (e.Top >= e.Bottom) continue;
    e.X = u.X;
    e.DY = static_cast<long long>(v.Y) - u.Y;
    const long long dx = static_cast<long long>(v.X) - u.X;
    const auto floorDiv = [&](auto num, long long& q, long long& r) {
      auto quotient = num / e.DY, remainder = num % e.DY;
      if (remainder < 0) --quotient, remainder += e.DY;
      q = static_cast<long long>(quotient);
      r = static_cast<long long>(remainder);
    };
    // Rows skipped above the image times dx: more than 64 bits only for vertices far outside.
    if (long long skipped = 0; __builtin_mul_overflow(e.Top - u.Y, dx, &skipped))
      floorDiv(static_cast<raster::Int128>(e.Top - u.Y) * dx, e.Q, e.R);
    else
      floorDiv(skipped, e.Q, e.R);
    floorDiv(dx, e.StepQ, e.StepR);
    FEdges.push_back(e);
  }
  for (long long row = top; row < bottom; ++row) {
    FCrossings.clear();
    for (TEdgeWalk& e : FEdges) {
      if (row < e.Top || row >= e.Bottom) continue;
      const long long x = e.X + e.Q + (e.R > 0 ? 1 : 0);
      // Sorted as they come (a row has few crossings).
      FCrossings.push_back(x);
      for (std::size_t i = FCrossings.size() - 1; i > 0 && FCrossings[i - 1] > x; --i)
        std::swap(FCrossings[i - 1], FCrossings[i]);
      e.Q += e.StepQ;
      e.R += e.StepR;
      if (e.R >= e.DY) ++e.Q, e.R -= e.DY;
    }
    for (std::size_t k = 0; k + 1 < FCrossings.size(); k += 2) {
      const long long x1 = FCrossings[k], x2 = FCrossings[k + 1] - 1;
      if (!SkipOutline) {
        raster::Span(s, x1, x2, row, brush);
        continue;
      }
      const std::uint8_t* mask = FOutlineMask.data() + (row - FMaskBox.Top) * FMaskBox.Width();
      for (long long x = std::max<long long>(x1, FMaskBox.Left); x <= std::min<long long>(x2, FMaskBox.Right - 1LL); ++x)
        if (mask[x - FMaskBox.Left] == 0) raster::Plot(s, x, row, brush);
    }
  }
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (Points.size() < 2) return;
  const raster::Surface s = raster::Surface::Of(FTarget);
  // The polygon's box, clipped to the image.
  TRect box{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
  for (const TPoint& p : Points) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  const long long right = std::min<long long>(box.Right + 1LL, s.Width);
  const long long bottom = std::min<long long>(box.Bottom + 1LL, s.Height);
  FMaskBox = TRect{std::max(box.Left, 0), std::max(box.Top, 0), static_cast<int>(right), static_cast<int>(bottom)};
  const bool outline = FPen.Style() != TPenStyle::psClear;
  if (FBrush.Style() == TBrushStyle::bsSolid && !FMaskBox.IsEmpty()) {
    // In the exclusive-or and inverting modes a pixel of both fill and outline would be changed
    // twice: the fill leaves the outline's pixels out.
    const bool skip = outline && FPen.Width() == 1 && FPen.Mode() != TPenMode::pmCopy;
    if (skip) {
      FOutlineMask.assign(static_cast<std::size_t>(FMaskBox.Width()) * static_cast<std::size_t>(FMaskBox.Height()), 0);
      MarkOutline(s, Points);
    }
    FillPolygon(s, Points, FPen.Mode(), skip);
  }
  if (outline) {
    if (FPen.Width() > 1) {
      StrokeWide(Points, true);
    } else {
      const int dash = FDashPos;
      FDashPos = 0;
      for (std::size_t k = 0; k < Points.size(); ++k) {
        const TPoint a = Points[k], b = Points[(k + 1) % Points.size()];
        ThinLine(s, a.X, a.Y, b.X, b.Y);
      }
      FDashPos = dash;
    }
  }
  Changed();
}

}  // namespace vek
