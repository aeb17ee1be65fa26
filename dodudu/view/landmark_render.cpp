// Landmarks in the picture: the sampled symbols with their captions and the highlighted
// landmark.

#include <vek/dodudu/dodudu.h>
#include <vek/dodudu/symbols.h>

#include "caption_cache.h"

#include <vek/support/numeric.h>
#include <vek/support/rounding.h>

#include <cmath>
#include <numbers>
#include <span>

namespace vek {

double TDodUdu::LandMarkSampling() const {
  const std::int32_t threshold = FLandMarks.LMRandomDisplayThreshold();
  if (threshold >= FLandMarks.NumLandMarks()) return 1.0;
  TCornerArray window;
  const TPoint corners[4] = {{0, 0}, {0, FPicH}, {FPicW, FPicH}, {FPicW, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    bool valid = false;
    const TPoint m = ControlToMapImage(corners[i]);
    window[i] = TCoords{FCalibration.CalcLatitude(m, valid), FCalibration.CalcLongitude(m, valid)};
  }
  // The compact positions and classes, not the records: a million landmarks are counted from
  // 17 MB instead of 200.
  const std::span<const TLandMarkPosition> positions = FLandMarks.Positions();
  const std::span<const std::uint8_t> classes = FLandMarks.Classes();
  std::int64_t inside = 0;
  for (std::size_t k = 0; k < positions.size(); ++k)
    if (FLandMarks.LMClassVisible(classes[k]) && PositionInMap(positions[k].Latitude, positions[k].Longitude, window))
      ++inside;
  return inside > threshold ? double(threshold) / double(inside) : 1.0;
}

bool TDodUdu::OfferLandMark(TCanvas& canvas, const TLandMark& lm, TPoint& P) {
  TPoint pixel;
  if (!FCalibration.CalcPixelCoords(lm.Latitude, lm.Longitude, pixel.X, pixel.Y)) return false;
  P = MapImageToControl(pixel);
  bool handled = false;
  if (FOnDrawLandmark) {
    const TLandMark copy = lm;  // the handler may change the list
    FOnDrawLandmark(this, handled, &canvas, P, copy);
  }
  return !handled && P.X >= 1 && P.X <= FPicW - 1 && P.Y >= 1 && P.Y <= FPicH - 1;
}

void TDodUdu::DrawLandMarks(TCanvas& canvas) {
  canvas.Pen().SetColor(0x00FF00);
  const double p = LandMarkSampling();
  // By index: a handler may change the list while it is drawn. The class comes from the
  // compact array; a record is read only for the landmarks the sample takes.
  for (std::int32_t k = 0; k < FLandMarks.NumLandMarks(); ++k) {
    if (!FLandMarks.LMClassVisible(FLandMarks.Classes()[static_cast<std::size_t>(k)]) || !BRandom(p)) continue;
    const TLandMark& lm = FLandMarks.LandMarks()[static_cast<std::size_t>(k)];
    TPoint P;
    if (!OfferLandMark(canvas, lm, P) || k >= FLandMarks.NumLandMarks()) continue;
    const TLandMark& drawn = FLandMarks.LandMarks()[static_cast<std::size_t>(k)];
    const TSymbolProperties& s = drawn.SymbolProps;
    DrawLandMarkSymbolOnCanvas(canvas, P.X, P.Y, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction, s.Length,
                               s.Transparent);
    if (drawn.Caption.Text.Length() > 0) FCaptions->Draw(canvas, P, drawn.Caption);
  }
}

void TDodUdu::DrawHighlightedLandMark(TCanvas& canvas) {
  const std::int32_t i = FLandMarks.HighLightLandMark();
  if (i < 1 || i > FLandMarks.NumLandMarks()) return;
  const TLandMark lm = FLandMarks.LandMarks()[static_cast<std::size_t>(i - 1)];
  if (!FLandMarks.LMClassVisible(lm.ClassFlag)) return;
  TPoint P;
  if (!OfferLandMark(canvas, lm, P)) return;
  const TSymbolProperties& s = lm.SymbolProps;
  DrawLandMarkSymbolOnCanvas(canvas, P.X, P.Y, s.Kind, FLandMarks.HighLMColFG(), FLandMarks.HighLMColBG(), s.Size,
                             s.Direction, s.Length, FLandMarks.HighLMTrans());
}

}  // namespace vek
