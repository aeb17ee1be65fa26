// TCanvas: pens, brushes, lines, rectangles, fills and single pixels.

#include <vek/platform/canvas.h>

#include "raster.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace vek {

namespace {

// Dash patterns of one-pixel lines: runs of pixels, on and off in turn, starting with on.
struct DashPattern {
  // Runs holds the first Count run lengths; Length is their sum, the period of the pattern.
  std::array<int, 6> Runs{};
  int Count = 0;
  int Length = 0;
  // Reduces Position to one period, then subtracts runs until one contains it; even-numbered runs
  // are on. For kDashDot (9, 6, 3, 6; Length 24), position 37 gives p = 13, then 13 - 9 = 4, which
  // falls in run 1, so it is off. Position must not be negative and Length not zero.
  bool On(long long Position) const {
    long long p = Position % Length;
    for (int k = 0; k < Count; ++k) {
      if (p < Runs[k]) return k % 2 == 0;
      p -= Runs[k];
    }
    return false;
  }
};

// Takes at most six runs, the size of Runs.
constexpr DashPattern MakePattern(std::initializer_list<int> runs) {
  DashPattern d;
  for (int r : runs) {
    d.Runs[d.Count++] = r;
    d.Length += r;
  }
  return d;
}

constexpr DashPattern kDot = MakePattern({3, 3});
constexpr DashPattern kDash = MakePattern({18, 6});
constexpr DashPattern kDashDot = MakePattern({9, 6, 3, 6});
constexpr DashPattern kDashDotDot = MakePattern({9, 3, 3, 3, 3, 3});

// The pattern of a style; null for solid (and clear, which draws nothing).
const DashPattern* PatternOf(TPenStyle Style) {
  switch (Style) {
    case TPenStyle::psDash:
      return &kDash;
    case TPenStyle::psDot:
      return &kDot;
    case TPenStyle::psDashDot:
      return &kDashDot;
    case TPenStyle::psDashDotDot:
      return &kDashDotDot;
    case TPenStyle::psSolid:
    case TPenStyle::psClear:
      break;
  }
  return nullptr;
}

}  // namespace

TCanvas::TCanvas(QImage* Target) : FTarget(Target) {}

TCanvas::~TCanvas() = default;

// Converts points to pixels at kPixelsPerInch, rounded to nearest: 36 is half of 72.
int TFont::Height() const { return (FSize * kPixelsPerInch + 36) / 72; }

// The inverse conversion, also rounded to nearest.
void TFont::SetHeight(int Pixels) { SetSize((Pixels * 72 + kPixelsPerInch / 2) / kPixelsPerInch); }

// Restarts the dash pattern. LineTo does not, so consecutive LineTo calls continue one pattern.
void TCanvas::MoveTo(int X, int Y) {
  FPenPos = {X, Y};
  FDashPos = 0;
}

// The pen position moves even when a clear pen draws nothing.
void TCanvas::LineTo(int X, int Y) {
  const TPoint from = FPenPos;
  FPenPos = {X, Y};
  if (FPen.Style() == TPenStyle::psClear) return;
  // Wide lines go through QPainter with round caps; one-pixel lines are plotted pixel by pixel.
  if (FPen.Width() > 1) {
    const std::array<TPoint, 2> ends{from, FPenPos};
    StrokeWide(ends, false);
  } else {
    ThinLine(raster::Surface::Of(FTarget), from.X, from.Y, X, Y);
  }
  Changed();
}

// A solid pen plots every pixel the walk visits. A patterned pen looks up each pixel at FDashPos
// plus its step index, and paints the off pixels in the brush colour only when the brush is solid.
void TCanvas::ThinLine(const raster::Surface& s, int X1, int Y1, int X2, int Y2) {
  const raster::Ink pen = raster::Ink::Of(FPen.Color(), FPen.Mode());
  const DashPattern* pattern = PatternOf(FPen.Style());
  if (pattern == nullptr) {
    raster::WalkLine(s, X1, Y1, X2, Y2, [&](long long x, long long y, long long) { raster::Plot(s, x, y, pen); });
    return;
  }
  const bool gaps = FBrush.Style() == TBrushStyle::bsSolid;
  const raster::Ink gap = raster::Ink::Of(FBrush.Color(), FPen.Mode());
  const long long start = FDashPos;
  const long long n = raster::WalkLine(s, X1, Y1, X2, Y2, [&](long long x, long long y, long long i) {
    if (pattern->On(start + i))
      raster::Plot(s, x, y, pen);
    else if (gaps)
      raster::Plot(s, x, y, gap);
  });
  // Stores the phase reduced to one period so that the next segment continues it. For example,
  // kDash (Length 24) starting at 20 over a 10-pixel walk leaves 30 % 24 = 6.
  FDashPos = static_cast<int>((start + n) % pattern->Length);
}

// Points are shifted by half a pixel onto pixel centres and drawn without antialiasing, always as
// a solid line. The exclusive-or and inverting modes map to Qt raster operations. Changed is left
// to the callers.
void TCanvas::StrokeWide(std::span<const TPoint> Points, bool Closed) {
  if (FTarget == nullptr || FTarget->isNull() || Points.empty()) return;
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(Points.size()));
  for (const TPoint& p : Points) poly << QPointF(p.X + 0.5, p.Y + 0.5);
  QPainter painter(FTarget);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (FPen.Mode() == TPenMode::pmXor) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (FPen.Mode() == TPenMode::pmNot) painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(ColorToQColor(FPen.Color()), FPen.Width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (Closed)
    painter.drawPolygon(poly);
  else
    painter.drawPolyline(poly);
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  MoveTo(Points[0].X, Points[0].Y);
  // These cases step through LineTo, which calls Changed once per segment.
  if (FPen.Style() == TPenStyle::psClear || FPen.Width() > 1 || Points.size() == 1) {
    for (std::size_t k = 1; k < Points.size(); ++k) LineTo(Points[k].X, Points[k].Y);
    return;
  }
  // One-pixel lines: LineTo's pixels and pattern, on a surface taken once.
  const raster::Surface s = raster::Surface::Of(FTarget);
  for (std::size_t k = 1; k < Points.size(); ++k) {
    ThinLine(s, FPenPos.X, FPenPos.Y, Points[k].X, Points[k].Y);
    // ThinLine does not move the pen, so the position is advanced here.
    FPenPos = Points[k];
  }
  Changed();
}

// Fills the half-open box X1..X2-1 by Y1..Y2-1. Rows are clipped to the surface here; columns are
// left to raster::Span, which takes inclusive ends.
void TCanvas::FillArea(const raster::Surface& s, int X1, int Y1, int X2, int Y2, TPenMode Mode) {
  if (FBrush.Style() == TBrushStyle::bsClear || X2 <= X1 || Y2 <= Y1) return;
  const raster::Ink brush = raster::Ink::Of(FBrush.Color(), Mode);
  const int top = std::max(Y1, 0), bottom = std::min(Y2, s.Height);
  for (int y = top; y < bottom; ++y) raster::Span(s, X1, X2 - 1LL, y, brush);
}

void TCanvas::FillRect(const TRect& R) {
  // Always uses copy mode, whatever the pen's mode.
  FillArea(raster::Surface::Of(FTarget), R.Left, R.Top, R.Right, R.Bottom, TPenMode::pmCopy);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  const raster::Surface s = raster::Surface::Of(FTarget);
  if (FPen.Style() == TPenStyle::psClear) {
    // With no outline, the fill covers columns X1..X2-2 and rows Y1..Y2-2.
    FillArea(s, X1, Y1, X2 - 1, Y2 - 1, FPen.Mode());
    Changed();
    return;
  }
  // The fill stays inside the one-pixel outline, so no pixel is painted by both.
  FillArea(s, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, FPen.Mode());
  // The position and dash phase are restored at the end, so Rectangle leaves neither changed.
  const TPoint pos = FPenPos;
  const int dash = FDashPos;
  const std::array<TPoint, 4> corners{TPoint{X1, Y1}, TPoint{X2 - 1, Y1}, TPoint{X2 - 1, Y2 - 1}, TPoint{X1, Y2 - 1}};
  if (FPen.Width() > 1) {
    StrokeWide(corners, true);
  } else if (static_cast<long long>(X2) - X1 == 1 || static_cast<long long>(Y2) - Y1 == 1) {
    // A box one pixel wide or high: its outline is one line, each pixel drawn once.
    FDashPos = 0;
    // For a box one column wide (X2 - X1 == 1), the line runs from (X1, Y1) toward (X1, Y2).
    ThinLine(s, X1, Y1, X2 - 1 == X1 ? X1 : X2, Y2 - 1 == Y1 ? Y1 : Y2);
  } else {
    // The four edges share one pattern that runs on around the corners.
    FDashPos = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const TPoint a = corners[k], b = corners[(k + 1) % corners.size()];
      ThinLine(s, a.X, a.Y, b.X, b.Y);
    }
  }
  FPenPos = pos;
  FDashPos = dash;
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) const {
  // Outside the image, or with no image, the result is clrInvalid.
  if (FTarget == nullptr || X < 0 || Y < 0 || X >= FTarget->width() || Y >= FTarget->height()) return clrInvalid;
  // 32-bit images are read straight from the scan line; other depths go through QImage::pixel.
  if (FTarget->depth() != 32) return QRgbToColor(FTarget->pixel(X, Y));
  return QRgbToColor(reinterpret_cast<const QRgb*>(FTarget->constScanLine(Y))[X]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  const raster::Surface s = raster::Surface::Of(FTarget);
  raster::Plot(s, X, Y, raster::Ink::Of(Color, TPenMode::pmCopy));
  Changed();
}

// Each run is inclusive at both ends. The offsets are added in 64 bits so that large runs or
// offsets cannot overflow int.
void TCanvas::FillRuns(std::span<const TPixelRun> Runs, int DX, int DY, TColor Color) {
  const raster::Surface s = raster::Surface::Of(FTarget);
  const raster::Ink ink = raster::Ink::Of(Color, TPenMode::pmCopy);
  for (const TPixelRun& r : Runs)
    raster::Span(s, r.X1 + static_cast<long long>(DX), r.X2 + static_cast<long long>(DX),
                 r.Y + static_cast<long long>(DY), ink);
  Changed();
}

}  // namespace vek
