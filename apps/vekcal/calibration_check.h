#pragma once
// What makes a calibration unusable, checked before vekcal writes one or converts with one.

#include <vek/dodudu/calibration.h>

#include <string>

namespace vek {

/// Why `cal`, fitted to its current model, cannot relate pixels and positions; empty when it can.
/// The reasons: no model; graticule lines that give no fit (cmParabolicIp); fewer points than
/// MinimumCalQuads (calibration_residuals.h); points that do not determine the fit because their
/// pixels or their coordinates lie on one line (on one line or conic for cmBiquadraticPn; for
/// cmMillerCylindrical all share one x, y, latitude or longitude); a fit whose RMS residual is not finite, or exceeds
/// the diagonal of the map image when its size is known.
std::string UnusableCalibrationReason(const TMapCalibration& cal);

}  // namespace vek
