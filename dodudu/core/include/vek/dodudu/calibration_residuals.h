#pragma once
// Residuals of a point-based calibration: for every calibration point, how far the fitted model
// places it from where it was entered, in map pixels and on the ground, and how far a model
// fitted without that point places it (the leave-one-out residual). A mistyped point pulls an
// over-determined fit towards itself, which hides most of its ordinary residual; the model fitted
// without it does not, so the leave-one-out residual shows the mistake in full.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>

#include <cstdint>
#include <vector>

namespace vek {

/// The residuals of one calibration point. Pixel figures are the pixel at which the model puts
/// the point's geographic position (unrounded, CalcPixelPosition) minus the pixel entered for it.
/// A figure that cannot be computed is NaN.
struct VEK_DODUDU_CORE_EXPORT TPointResidual {
  std::int32_t Number = 0;  ///< the point's number, 1..NumCalQuads
  double Dx = 0;            ///< column difference, pixels
  double Dy = 0;            ///< row difference, pixels
  double Length = 0;        ///< hypot(Dx, Dy), pixels
  /// Geodesic distance in metres between the point's entered position and the position the model
  /// gives its entered pixel (on the calibration's ellipsoid under cmUTM, else on WGS 84).
  double GroundMetres = 0;
  /// Dx, Dy and Length of the model fitted to all other points. NaN when the other points do not
  /// determine the model (fewer than MinimumCalQuads, or all on one line): a fit without
  /// redundancy has no leave-one-out residual, and its ordinary residuals are 0 up to rounding.
  double LeaveOneOutDx = 0;
  double LeaveOneOutDy = 0;
  double LeaveOneOutLength = 0;
};

/// The residual table of a calibration.
struct TCalibrationResiduals {
  std::vector<TPointResidual> Points;  ///< one record per calibration point, in point order
  double RmsPixels = 0;                ///< root mean square of Length; NaN if any Length is NaN
  double RmsMetres = 0;                ///< root mean square of GroundMetres; NaN if any is NaN
};

/// The number of calibration points the fit of a model needs: 6 for cmBiquadraticPn, 3 for
/// cmConicConformal, cmMillerCylindrical, cmEquiRect and cmUTM, 0 for cmParabolicIp and
/// cmUndefined (which use no calibration points).
VEK_DODUDU_CORE_EXPORT std::int32_t MinimumCalQuads(TCalibModel model);

/// The residuals of every calibration point under the calibration's current model and fit.
/// Under cmParabolicIp and cmUndefined the table is empty (RMS 0). When the points do not
/// determine the model (fewer than it needs; all on one line of latitude/longitude, or of
/// northing/easting, for the affine models; one latitude or one longitude for the Miller model;
/// for the second-order model six points on one conic) every figure is NaN. Points that
/// determine a model only barely (nearly on one line) give large leave-one-out residuals: the
/// point is then needed, not necessarily wrong. The leave-one-out residuals refit the model once per point on
/// a copy (for the conic model 500 trial fits each); the calibration itself is not changed.
VEK_DODUDU_CORE_EXPORT TCalibrationResiduals CalcCalibrationResiduals(const TMapCalibration& calibration);

/// Orders records worst first: by LeaveOneOutLength, then by Length, both descending (compared
/// to a millionth of a pixel, so that rounding noise does not order them) with NaN after every
/// number, then by Number ascending.
VEK_DODUDU_CORE_EXPORT void SortWorstFirst(std::vector<TPointResidual>& points);

}  // namespace vek
