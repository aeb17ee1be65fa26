#pragma once
// Least-squares line and parabola through pairs (x, y), and statistics of the pairs.

#include <vek/support/export.h>
#include <cstdint>
#include <vector>

namespace vek {

/// Collects pairs (x, y) and fits a least-squares line or parabola to them, or describes
/// them statistically. The fits are computed in a centred and scaled copy of x with an
/// orthogonal (Householder QR) factorisation in extended precision, so that data far from
/// the origin (pixel coordinates of 100000 and more) keep their accuracy.
///
/// A fit that the data do not determine returns false and sets all its outputs to 0:
/// fewer distinct x values than coefficients (so also fewer pairs), or a result that is
/// not finite (a non-finite value among the data, or coefficients beyond the Double range).
class VEK_SUPPORT_EXPORT TCurveFit {
 public:
  /// Removes all pairs.
  void Init();

  /// Adds the pair (x, y). Any Double is accepted; non-finite values make the fits fail and
  /// pass into the statistics as IEEE arithmetic does. Raises EVEKError when the set already
  /// holds the largest Integer number of pairs, std::bad_alloc when memory runs out.
  void EnterStatValue(double x, double y);

  /// Number of pairs entered since creation or the last Init.
  std::int32_t NumData() const { return static_cast<std::int32_t>(FX.size()); }

  /// Least-squares line y = k·x + d, minimising the sum of squared differences in y.
  /// quality is the root mean square of the residuals y − (k·x + d), in the unit of y
  /// (0 for data on the line). Needs at least two distinct x values; otherwise returns false
  /// with k, d and quality 0.
  bool CalcLinFit(double& k, double& d, double& quality) const;

  /// Least-squares parabola y = k0 + k1·x + k2·x², minimising the sum of squared differences
  /// in y. quality is the root mean square of the residuals in the unit of y. Needs at least
  /// three distinct x values; otherwise returns false with all outputs 0. For x far from 0 the
  /// monomial coefficients are large and cancel: evaluate them in Double as k0 + k1·x + k2·x²
  /// (or in Horner form) and expect the rounding of those terms, not more.
  bool CalcParabolFit(double& k0, double& k1, double& k2, double& quality) const;

  /// Statistics of the pairs, n = count:
  ///  - meanX, meanY: the means of x and of y;
  ///  - stdDevX, stdDevY: population standard deviations (sum of squared deviations / n);
  ///  - meanDiff: the mean of y − x;
  ///  - rmsDiff: the root mean square of y − x. Entering (predicted, measured) pairs makes it
  ///    the RMS residual of a prediction in the unit of the data;
  ///  - correlation: Pearson's correlation coefficient of x and y, in −1..1; 0 when x or y
  ///    does not vary.
  /// With no pairs count is 0 and every Double is 0.
  void CalcStatistics(std::int32_t& count, double& meanX, double& meanY, double& stdDevX, double& stdDevY,
                      double& meanDiff, double& rmsDiff, double& correlation) const;

 private:
  std::vector<double> FX;
  std::vector<double> FY;
};

}  // namespace vek
