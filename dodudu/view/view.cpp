// The map control's view: magnification, top-left pixel, the conversions between control and
// map-image pixels, and the ring of past views.

#include <vek/dodudu/dodudu.h>

#include <vek/support/errors.h>
#include <vek/support/rounding.h>

#include <cmath>
#include <cstdio>

namespace vek {

namespace {

constexpr double MinMagnification = 0.5;
constexpr double MaxMagnification = 2.0;
constexpr std::int32_t ZoomRingSlots = 16;

std::string MagnificationMessage(const char* words, double m, const char* limit) {
  char text[128];
  std::snprintf(text, sizeof text, "Magnification factor too %s: %g (%s)", words, m, limit);
  return text;
}

}  // namespace

TPoint TDodUdu::ControlToMapImage(const TPoint& APoint) const {
  return {WrapAdd(RoundInt(APoint.X / FMagnify), FTopLeft.X), WrapAdd(RoundInt(APoint.Y / FMagnify), FTopLeft.Y)};
}

TPoint TDodUdu::MapImageToControl(const TPoint& APoint) const {
  return {RoundInt((double(APoint.X) - FTopLeft.X) * FMagnify), RoundInt((double(APoint.Y) - FTopLeft.Y) * FMagnify)};
}

void TDodUdu::SetMagnification(double m) {
  if (!(m >= MinMagnification)) throw EVEKError(MagnificationMessage("low", m, "at least 0.5"));
  if (m > MaxMagnification) throw EVEKError(MagnificationMessage("high", m, "at most 2"));
  FMagnify = m;
  Paint();
}

void TDodUdu::SetTopLeft(TPoint Value) {
  FTopLeft = Value;
  Paint();
}

void TDodUdu::PanMapToFillWindow() {
  const double a = MapImgWidth() - Width() / FMagnify;
  if (FTopLeft.X > a) FTopLeft.X = RoundInt(a);
  const double b = MapImgHeight() - Height() / FMagnify;
  if (FTopLeft.Y > b) FTopLeft.Y = RoundInt(b);
  if (FTopLeft.X < 0) FTopLeft.X = 0;
  if (FTopLeft.Y < 0) FTopLeft.Y = 0;
}

// ---- zoom ring ----

void TDodUdu::ZoomStateOnStack() {
  if (Loading()) return;
  FZoomStack[static_cast<std::size_t>(FZStackPoi - 1)] = {FTopLeft.X, FTopLeft.Y, FMagnify};
  FZStackPoi = FZStackPoi % ZoomRingSlots + 1;
}

TgmZoomStackEntry TDodUdu::GetZoomStackEntry(std::int32_t StackIx) const {
  if (StackIx < 1 - ZoomRingSlots || StackIx > 0) return {};
  std::int32_t slot = FZStackPoi + StackIx - 1;
  if (slot < 1) slot += ZoomRingSlots;
  return FZoomStack[static_cast<std::size_t>(slot - 1)];
}

void TDodUdu::ClearZoomHistory() {
  FZoomStack.fill({});
  FZStackPoi = 1;
  ZoomStateOnStack();
}

}  // namespace vek
