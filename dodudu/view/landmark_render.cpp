// Landmarks in the picture: the sampled symbols with their captions and the highlighted
// landmark.

#include <vek/dodudu/dodudu.h>
#include <vek/dodudu/symbols.h>

#include <vek/support/numeric.h>
#include <vek/support/rounding.h>

#include <cmath>
#include <numbers>

namespace vek {

void DrawLandMarkCaption(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption) {
  const std::string text = Caption.Text.ToString();
  Canvas.Brush().SetColor(Caption.BGColor);
  Canvas.Font().SetColor(Caption.FGColor);
  Canvas.Font().SetSize(Caption.Size);
  Canvas.Font().SetStyle(Caption.FontStyles);
  Canvas.Font().SetName(Caption.FontName);
  Canvas.Brush().SetStyle(Caption.Transparent ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
  Canvas.Font().SetOrientation(static_cast<int>(std::clamp<long long>(Caption.Direction * 10LL, -3600000, 3600000)));
  const std::int32_t w2 = Canvas.TextWidth(text) / 2, h2 = Canvas.TextHeight(text) / 2;
  const double phi = Caption.Direction / 180.0 * std::numbers::pi;
  const double a = Caption.HAlignment == TAlignment::taRightJustify ? 2
                   : Caption.HAlignment == TAlignment::taCenter     ? 1
                                                                    : 0;
  const auto v = static_cast<std::uint8_t>(Caption.VAlignment);
  const double b = v == 1 ? 1 : v == 2 ? 2 : 0;
  const std::int32_t ox = RoundInt(-a * w2 * std::cos(phi) - b * h2 * std::sin(phi));
  const std::int32_t oy = RoundInt(a * w2 * std::sin(phi) - b * h2 * std::cos(phi));
  Canvas.TextOut(WrapAdd(WrapAdd(P.X, Caption.dx), ox), WrapAdd(WrapAdd(P.Y, Caption.dy), oy), text);
  Canvas.Font().SetOrientation(0);
}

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
  std::int64_t inside = 0;
  for (const TLandMark& lm : FLandMarks.LandMarks())
    if (FLandMarks.LMClassVisible(lm.ClassFlag) && PositionInMap(lm.Latitude, lm.Longitude, window)) ++inside;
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
  // By index: a handler may change the list while it is drawn.
  for (std::int32_t k = 0; k < FLandMarks.NumLandMarks(); ++k) {
    const TLandMark& lm = FLandMarks.LandMarks()[static_cast<std::size_t>(k)];
    if (!FLandMarks.LMClassVisible(lm.ClassFlag) || !BRandom(p)) continue;
    TPoint P;
    if (!OfferLandMark(canvas, lm, P) || k >= FLandMarks.NumLandMarks()) continue;
    const TLandMark& drawn = FLandMarks.LandMarks()[static_cast<std::size_t>(k)];
    const TSymbolProperties& s = drawn.SymbolProps;
    DrawLandMarkSymbolOnCanvas(canvas, P.X, P.Y, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction, s.Length,
                               s.Transparent);
    if (drawn.Caption.Text.Length() > 0) DrawLandMarkCaption(canvas, P, drawn.Caption);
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
