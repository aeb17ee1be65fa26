/*
 * Holds one map's calibration: graticule lines, reference quads (a geographic position paired with
 * a pixel) and the chosen model, and keeps the fitted parameters in step with them.
 * RecalcCalibration rebuilds the graticule matrix, refits the model, recomputes extents and
 * resolution, then repaints through the owner link. Refit skips the graticule matrix and the
 * repaint, so it suits changes that touch only quads. CalibQuality projects each quad's position
 * back to pixels with the fitted model and measures how far the result lands from the stored
 * pixel.
 */
#include <vek/dodudu/calibration.h>

#include <vek/support/curve_fit.h>
#include <vek/support/errors.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace vek {

// FGratMat starts as the 5×1 shape that ClearCalibData and RecalcGratMat also leave when there is
// no graticule fit.
TMapCalibration::TMapCalibration() : FGratMat(5, 1) {}

void TMapCalibration::Assign(const TMapCalibration& source) {
  if (&source == this) return;
  // The owner link and the map-name handler are moved aside before the whole-object copy and put
  // back after it, so this object keeps its own owner and event handler and takes only the
  // calibration state from source.
  TOwnerLink link = std::move(FLink);
  TMapNameReadEvent handler = std::move(FOnMapNameRead);
  *this = source;
  FLink = std::move(link);
  FOnMapNameRead = std::move(handler);
}

void TMapCalibration::SetMapImageSize(std::int32_t width, std::int32_t height) {
  // Negative sizes are clamped to 0.
  FMapImgWidth = std::max(width, 0);
  FMapImgHeight = std::max(height, 0);
}

void TMapCalibration::SetCalibModel(TCalibModel model) {
  // An enum value at or beyond CalibModelCount becomes cmUndefined. Every change of model also
  // rebuilds the graticule matrix, refits and repaints.
  FCalibModel = static_cast<int>(model) < CalibModelCount ? model : TCalibModel::cmUndefined;
  RecalcCalibration();
}

void TMapCalibration::SetUTMZone(std::int32_t zone) {
  // A zone outside 1..60 leaves the stored zone unchanged. Nothing is refitted here.
  if (zone >= 1 && zone <= 60) FCalibData.UTMZone = zone;
}

void TMapCalibration::ClearCalibData() {
  FCalibData.NumCalLines = 0;
  for (TCalibLine& line : FCalibData.CalLines) line.NumPoints = 0;
  FCalibData.Corners = TCornerArray{};
  FCalibData.Resolution = 0;
  // -1 marks "no zone"; the writer emits zone and hemisphere elements only for zones 1..60.
  FCalibData.UTMZone = -1;
  FCalibData.UTMSouth = false;
  FCalibData.Ellipsoid = TGeoEllipsoid::gelWGS84;
  FGratMat.Resize(5, 1);
  FGratMat.Fill(0);
  FCalibData.CalQuads.fill(TCalQuad{});
  FCalibData.NumCalQuads = 0;
  FEquRectSPPL = {};
  FEquRectPLSP = {};
  FCalParsPLSP = {};
  FCalParsSPPL = {};
  FLink.Repaint();
}

void TMapCalibration::FitCurrentModel() {
  switch (FCalibModel) {
    case TCalibModel::cmBiquadraticPn:
      CalcBiquadraticCalibration();
      break;
    case TCalibModel::cmConicConformal:
      CalcConicCalibration();
      break;
    case TCalibModel::cmMillerCylindrical:
      CalcMillerCylCalibration();
      break;
    case TCalibModel::cmEquiRect:
    case TCalibModel::cmUTM:
      CalcEquiRectCalibration();
      break;
    // cmParabolicIp has no point fit here; its parameters are the per-line parabolas that
    // RecalcGratMat puts into FGratMat.
    case TCalibModel::cmParabolicIp:
    case TCalibModel::cmUndefined:
      break;
  }
}

void TMapCalibration::Refit() {
  FitCurrentModel();
  CalcExtentsAndResolution();
}

void TMapCalibration::RecalcCalibration() {
  RecalcGratMat();
  Refit();
  FLink.Repaint();
}

// Wraps text with the owner's context through FLink.Message and throws, so callers of Raise never
// continue past it.
void TMapCalibration::Raise(std::string_view text) const { throw EVEKDodUduError(FLink.Message(text)); }

void TMapCalibration::CalibQuality(double& QualX, double& QualY) const {
  TCurveFit fitX, fitY;
  fitX.Init();
  fitY.Init();
  // For cmParabolicIp and cmUndefined no values are entered, and both results come from empty
  // fits.
  if (FCalibModel != TCalibModel::cmParabolicIp && FCalibModel != TCalibModel::cmUndefined) {
    const bool utm = FCalibModel == TCalibModel::cmUTM;
    for (std::int32_t i = 0; i < ValidCalQuads(FCalibData); ++i) {
      const TCalQuad& q = FCalibData.CalQuads[static_cast<std::size_t>(i)];
      std::int32_t px = 0, py = 0;
      const bool valid =
          utm ? CalcPixelCoordsUTM(q.Latitude, q.Longitude, px, py) : CalcPixelCoords(q.Latitude, q.Longitude, px, py);
      const double nan = std::numeric_limits<double>::quiet_NaN();
      fitX.EnterStatValue(q.MapX, valid ? px : nan);
      fitY.EnterStatValue(q.MapY, valid ? py : nan);
    }
  }
  // Only the quality outputs are kept; count, means, deviations and correlation are discarded.
  std::int32_t count;
  double meanX, meanY, stdDevX, stdDevY, meanDiff, correlation;
  fitX.CalcStatistics(count, meanX, meanY, stdDevX, stdDevY, meanDiff, QualX, correlation);
  fitY.CalcStatistics(count, meanX, meanY, stdDevX, stdDevY, meanDiff, QualY, correlation);
}

}  // namespace vek
