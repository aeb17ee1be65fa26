// The mouse trace: the polyline the user draws on the map with the mouse, kept in map-image
// pixels so that it stays on the map when the view changes.

#include <vek/dodudu/dodudu.h>

#include <vek/support/rounding.h>

namespace vek {

namespace {

constexpr std::uint16_t kStrokeEnds = 1;  // state bit 0: the stroke ends at this point
constexpr std::uint16_t kXorSegment = 2;  // state bit 1: the segment to this point is drawn xor

// A stored position as a map pixel (rounded half to even).
TPoint MapPixelOf(const TColoredPoint& p) { return TPoint{RoundInt(p.X), RoundInt(p.Y)}; }

}  // namespace

void TDodUdu::ClearMouseTrace() {
  FNumMTrace = 0;
  Paint();
}

bool TDodUdu::AppendMTracePoint(TPoint MapPixel) {
  if (FNumMTrace >= MaxMTracePoints) return false;
  TColoredPoint& p = FMTrace[static_cast<std::size_t>(FNumMTrace++)];
  p.X = MapPixel.X;
  p.Y = MapPixel.Y;
  p.State = FMTraceInvert ? kXorSegment : 0;
  p.Color = FColorMTrace;
  return true;
}

void TDodUdu::EndMTraceStroke() {
  if (FNumMTrace > 0) FMTrace[static_cast<std::size_t>(FNumMTrace - 1)].State |= kStrokeEnds;
}

TColoredPoint TDodUdu::GetMTracePoint(std::int32_t idx) const {
  constexpr TColoredPoint absent{0, 0, 0xFFFF, 0};
  if (idx < 1 || idx > FNumMTrace) return absent;
  TColoredPoint p = FMTrace[static_cast<std::size_t>(idx - 1)];
  const TPoint pixel = MapPixelOf(p);
  bool validLat = false, validLong = false;
  const double lat = CalcLatitude(pixel, validLat);
  const double lon = CalcLongitude(pixel, validLong);
  if (!validLat || !validLong) return absent;
  p.X = lon;
  p.Y = lat;
  return p;
}

void TDodUdu::DrawMouseTrace(std::int32_t /*X*/, std::int32_t /*Y*/, TBitmap& Bmp) const {
  if (FNumMTrace == 0) return;
  TCanvas& canvas = Bmp.Canvas();
  const TColor penColor = canvas.Pen().Color();
  const int penWidth = canvas.Pen().Width();
  const TPenStyle penStyle = canvas.Pen().Style();
  const TBrushStyle brushStyle = canvas.Brush().Style();
  for (std::int32_t i = 1; i < FNumMTrace; ++i) {
    const TColoredPoint& from = FMTrace[static_cast<std::size_t>(i - 1)];
    const TColoredPoint& to = FMTrace[static_cast<std::size_t>(i)];
    if (from.State & kStrokeEnds) continue;
    canvas.Pen().SetColor(to.Color);
    canvas.Pen().SetMode((to.State & kXorSegment) ? TPenMode::pmXor : TPenMode::pmCopy);
    const TPoint a = MapImageToControl(MapPixelOf(from)), b = MapImageToControl(MapPixelOf(to));
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
    canvas.Pen().SetMode(TPenMode::pmCopy);
  }
  canvas.Pen().SetColor(penColor);
  canvas.Pen().SetWidth(penWidth);
  canvas.Pen().SetStyle(penStyle);
  canvas.Brush().SetStyle(brushStyle);
}

}  // namespace vek
