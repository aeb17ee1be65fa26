// Landmarks in the picture: the sampled symbols with their captions and the highlighted
// landmark.

#include <vek/dodudu/dodudu.h>
#include <vek/dodudu/symbols.h>

#include "caption_cache.h"

#include <vek/support/rounding.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <utility>

namespace vek {

namespace {

// The landmarks a paint takes when each is taken with probability p, in list order. The gaps
// between taken landmarks follow the geometric distribution, so that one random number is drawn
// per taken landmark instead of one per landmark: the same sample distribution as a coin thrown
// for each. The numbers come from the renderer's own generator, which starts from the standard's
// fixed seed (a run of the program repeats its pictures).
class SampleWalk {
 public:
  static constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();

  explicit SampleWalk(double p) : FAll(p >= 1), FNone(!(p > 0)), FLogMiss(FAll || FNone ? 0 : std::log1p(-p)) {}

  // The first landmark taken after index k (0-based; start with -1), kEnd for none.
  std::int64_t Next(std::int64_t k) {
    if (FNone || k == kEnd) return kEnd;
    if (FAll) return k + 1;
    static std::mt19937_64 generator;
    // u uniform in [0, 1) from the top 53 bits; P(gap >= g) = P(1 − u <= (1 − p)^g) = (1 − p)^g.
    const double u = static_cast<double>(generator() >> 11) * 0x1.0p-53;
    const double gap = std::floor(std::log1p(-u) / FLogMiss);
    return gap < 0x1.0p62 ? k + 1 + static_cast<std::int64_t>(gap) : kEnd;
  }

 private:
  bool FAll, FNone;
  double FLogMiss;  // ln(1 − p)
};

}  // namespace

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
  const std::int64_t inside = FLandMarks.CountVisibleInside(window);
  return inside > threshold ? double(threshold) / double(inside) : 1.0;
}

bool TDodUdu::InPictureRange(const TPoint& P) const {
  return P.X >= 1 && P.X <= FPicW - 1 && P.Y >= 1 && P.Y <= FPicH - 1;
}

bool TDodUdu::ControlPointOf(double Lat, double Long, TPoint& P) const {
  TPoint pixel;
  if (!FCalibration.CalcPixelCoords(Lat, Long, pixel.X, pixel.Y)) return false;
  P = MapImageToControl(pixel);
  return true;
}

bool TDodUdu::LandMarkInPicture(std::size_t k, TPoint& P) const {
  if (!FLandMarks.LMClassVisible(FLandMarks.Classes()[k])) return false;
  const TLandMarkPosition& at = FLandMarks.Positions()[k];
  return ControlPointOf(at.Latitude, at.Longitude, P) && InPictureRange(P);
}

bool TDodUdu::OfferLandMark(TCanvas& canvas, const TLandMark& lm, TPoint& P) {
  if (!ControlPointOf(lm.Latitude, lm.Longitude, P)) return false;
  bool handled = false;
  if (FOnDrawLandmark) {
    const TLandMark copy = lm;  // the handler may change the list
    FOnDrawLandmark(this, handled, &canvas, P, copy);
  }
  return !handled && InPictureRange(P);
}

void TDodUdu::DrawLandMarks(TCanvas& canvas) {
  canvas.Pen().SetColor(0x00FF00);
  SampleWalk sample(LandMarkSampling());
  // The sample is taken a batch at a time, and the records of a batch's landmarks are fetched
  // into the cache in one tight pass before any is drawn: in a large list they lie far apart,
  // and a pass that does nothing else keeps many fetches under way at once.
  constexpr std::size_t kBatch = 512;
  struct TTaken {
    std::int64_t Index;
    TPoint P;  // where it is drawn, when no handler is offered it
  };
  std::array<TTaken, kBatch> batch;
  // The walk runs a few landmarks ahead, and their compact positions and classes are fetched
  // into the cache as they come up.
  constexpr std::size_t kAhead = 16;
  std::array<std::int64_t, kAhead> ahead;
  std::int64_t walked = -1;
  std::size_t turn = 0;
  const auto walk = [&] {
    walked = sample.Next(walked);
    if (walked < FLandMarks.NumLandMarks()) {
      __builtin_prefetch(FLandMarks.Positions().data() + walked);
      __builtin_prefetch(FLandMarks.Classes().data() + walked);
    }
    return walked;
  };
  for (std::int64_t& a : ahead) a = walk();
  std::int64_t last = -1;
  for (std::size_t taken = kBatch; taken == kBatch;) {
    taken = 0;
    while (taken < kBatch && (last = std::exchange(ahead[turn++ % kAhead], walk())) < FLandMarks.NumLandMarks()) {
      const auto k = static_cast<std::size_t>(last);
      // Without a handler to offer them to, landmarks of hidden classes or outside the picture
      // are passed over by the compact arrays, without reading their records.
      TPoint P;
      if (!FOnDrawLandmark && !LandMarkInPicture(k, P)) continue;
      batch[taken++] = {last, P};
      // Position and symbol, and the caption's length byte: its first 65 bytes.
      __builtin_prefetch(&FLandMarks.LandMarks()[k]);
      __builtin_prefetch(&FLandMarks.LandMarks()[k].Caption.Text);
    }
    // With a handler, by index: it may change the list while it is drawn. The class comes from
    // the compact array; the record is read only for the landmarks the sample takes.
    for (std::size_t b = 0; b < taken; ++b) {
      const std::int64_t index = batch[b].Index;
      const auto k = static_cast<std::size_t>(index);
      TPoint P = batch[b].P;
      if (FOnDrawLandmark &&
          (index >= FLandMarks.NumLandMarks() || !FLandMarks.LMClassVisible(FLandMarks.Classes()[k]) ||
           !OfferLandMark(canvas, FLandMarks.LandMarks()[k], P) || index >= FLandMarks.NumLandMarks()))
        continue;
      const TLandMark& drawn = FLandMarks.LandMarks()[k];
      const TSymbolProperties& s = drawn.SymbolProps;
      DrawLandMarkSymbolOnCanvas(canvas, P.X, P.Y, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction, s.Length,
                                 s.Transparent);
      if (drawn.Caption.Text.Length() > 0) FCaptions->Draw(canvas, P, drawn.Caption);
    }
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
