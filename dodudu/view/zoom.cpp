// The map control's zoom and pan: the magnification and its limits, keeping the view inside the
// image, centring, fitting the whole map, and the ring of the last 16 views.

#include <vek/dodudu/dodudu.h>

#include <vek/support/errors.h>
#include <vek/support/rounding.h>

#include <cmath>
#include <cstdio>

namespace vek {

namespace {

// Sets the map control's magnification within 0.5 to 2, moves the top-left map pixel (FTopLeft) so
// the window stays over the image, centres a map pixel or a geographic location, fits the whole
// image, and keeps the last 16 views in a ring. Each of these stores FMagnify and FTopLeft, then
// calls Paint. The ring is written at FZStackPoi, a 1-based slot that ZoomStateOnStack advances
// and GetZoomStackEntry counts back from.
constexpr double MinMagnification = 0.5;
constexpr double MaxMagnification = 2.0;
constexpr std::int32_t ZoomRingSlots = 16;

std::string MagnificationMessage(const char* words, double m, const char* limit) {
  char text[128];
  std::snprintf(text, sizeof text, "Magnification factor too %s: %g (%s)", words, m, limit);
  return text;
}

}  // namespace

void TDodUdu::SetMagnification(double m) {
  // Written as a negated test so that NaN is rejected too.
  if (!(m >= MinMagnification)) throw EVEKError(MagnificationMessage("low", m, "at least 0.5"));
  if (m > MaxMagnification) throw EVEKError(MagnificationMessage("high", m, "at most 2"));
  FMagnify = m;
  Paint();
}

// An out-of-range factor is clamped and still applied, painted and reported to DoZoomPanEvent;
// only then is the error thrown.
void TDodUdu::ZoomByMouse(double m, const std::function<TPoint()>& TopLeftAtNewMagnification) {
  std::string beyondLimit;
  if (m > MaxMagnification) {
    beyondLimit = MagnificationMessage("high", m, "at most 2");
    m = MaxMagnification;
  } else if (!(m >= MinMagnification)) {
    beyondLimit = MagnificationMessage("small", m, "at least 0.5");
    m = MinMagnification;
  }
  FMagnify = m;
  FTopLeft = TopLeftAtNewMagnification();
  Paint();
  DoZoomPanEvent();
  if (!beyondLimit.empty()) throw EVEKError(beyondLimit);
}

void TDodUdu::PanMapToFillWindow() {
  // a is the largest left column that still fills the window: for a 1000-pixel image, a 400-pixel
  // window and magnification 2, a = 1000 - 200 = 800.
  const double a = MapImgWidth() - Width() / FMagnify;
  if (FTopLeft.X > a) FTopLeft.X = RoundInt(a);
  const double b = MapImgHeight() - Height() / FMagnify;
  if (FTopLeft.Y > b) FTopLeft.Y = RoundInt(b);
  // Checked after the upper limits, so an image narrower than the window ends at 0.
  if (FTopLeft.X < 0) FTopLeft.X = 0;
  if (FTopLeft.Y < 0) FTopLeft.Y = 0;
}

TPoint TDodUdu::HalfWindowInMapPixels() const {
  return {RoundInt(Width() / FMagnify / 2), RoundInt(Height() / FMagnify / 2)};
}

void TDodUdu::BringMapPixelToCenter(TPoint APoint) {
  const TPoint half = HalfWindowInMapPixels();
  FTopLeft = {WrapAdd(APoint.X, -half.X), WrapAdd(APoint.Y, -half.Y)};
  PanMapToFillWindow();
  Paint();
}

void TDodUdu::BringLocationToCenter(double Latitude, double Longitude) {
  std::int32_t x = 0, y = 0;
  if (!CalcPixelCoords(Latitude, Longitude, x, y)) return;
  const TPoint half = HalfWindowInMapPixels();
  const auto place = [](std::int32_t pixel, std::int32_t halfWindow, std::int32_t imageSize) {
    // 64-bit, so subtracting the half window cannot overflow.
    std::int64_t v = std::int64_t{pixel} - halfWindow;
    if (v > std::int64_t{imageSize} - 2 * std::int64_t{halfWindow}) v = std::int64_t{imageSize} - 2 * std::int64_t{halfWindow};
    return static_cast<std::int32_t>(v < 0 ? 0 : v);
  };
  FTopLeft = {place(x, half.X, GrafBmp->Width()), place(y, half.Y, GrafBmp->Height())};
  Paint();
}

void TDodUdu::ZoomFitPage() {
  const double fit = std::min(double(Width()) / MapImgWidth(), double(Height()) / MapImgHeight());
  // A zero-sized image gives an infinite or NaN factor, which is skipped.
  if (std::isfinite(fit) && fit > 0) FMagnify = fit;
  FTopLeft = {0, 0};
  Paint();
}

// ---- zoom ring ----

void TDodUdu::ZoomStateOnStack() {
  if (Loading()) return;
  FZoomStack[static_cast<std::size_t>(FZStackPoi - 1)] = {FTopLeft.X, FTopLeft.Y, FMagnify};
  FZStackPoi = FZStackPoi % ZoomRingSlots + 1;
}

TgmZoomStackEntry TDodUdu::GetZoomStackEntry(std::int32_t StackIx) const {
  if (StackIx < 1 - ZoomRingSlots || StackIx > 0) return {};
  // Index 0 is the entry written last: with FZStackPoi = 1 the slot is 0, which wraps to 16.
  std::int32_t slot = FZStackPoi + StackIx - 1;
  if (slot < 1) slot += ZoomRingSlots;
  return FZoomStack[static_cast<std::size_t>(slot - 1)];
}

void TDodUdu::ZoomHistory(std::int32_t Index) {
  const TgmZoomStackEntry entry = GetZoomStackEntry(Index);
  // An empty slot or an out-of-range index gives the default entry, and the view stays as it is.
  if (entry == TgmZoomStackEntry{}) return;
  FTopLeft = {entry.Left, entry.Top};
  FMagnify = entry.MagF;
  Paint();
}

void TDodUdu::ClearZoomHistory() {
  FZoomStack.fill({});
  FZStackPoi = 1;
  // Leaves the current view as the only entry, at index 0.
  ZoomStateOnStack();
}

}  // namespace vek
