#include <vek/support/curve_fit.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace vek {

namespace {

using Real = long double;

// Up to three polynomial coefficients, constant term first.
using Coefficients = std::array<double, 3>;

// Number of distinct values among xs, counting no further than limit (≤ 3).
int CountDistinct(const std::vector<double>& xs, int limit) {
  std::array<double, 3> seen{};
  int found = 0;
  for (const double x : xs) {
    if (std::find(seen.begin(), seen.begin() + found, x) == seen.begin() + found) {
      seen[static_cast<std::size_t>(found++)] = x;
      if (found == limit) break;
    }
  }
  return found;
}

// Least-squares polynomial with m coefficients (m = 2: line, m = 3: parabola) in powers of x.
// Works in t = (x − centre) / scale, where the columns 1, t, t² are well conditioned, solves
// by Householder QR in extended precision and converts back to powers of x at the end.
// Returns false when the data do not determine the polynomial or the result is not finite.
bool PolyFit(const std::vector<double>& xs, const std::vector<double>& ys, int m, Coefficients& k, double& quality) {
  k = {};
  quality = 0;
  if (CountDistinct(xs, m) < m) return false;
  const std::size_t n = xs.size();
  const auto cols = static_cast<std::size_t>(m);

  Real centre = 0;
  for (const double x : xs) centre += x;
  centre /= static_cast<Real>(n);
  Real scale = 0;
  for (const double x : xs) scale = std::max(scale, std::fabs(x - centre));
  if (!(scale > 0) || !std::isfinite(scale)) return false;

  // Rows (1, t, t², y) of the augmented system, row after row.
  const std::size_t stride = cols + 1;
  std::vector<Real> a(n * stride);
  for (std::size_t i = 0; i < n; ++i) {
    const Real t = (xs[i] - centre) / scale;
    Real power = 1;
    for (std::size_t j = 0; j < cols; ++j, power *= t) a[i * stride + j] = power;
    a[i * stride + cols] = ys[i];
  }

  // Householder reflections bring the first m columns to upper triangular form R and apply
  // the same reflections to y.
  std::vector<Real> v(n);
  for (std::size_t j = 0; j < cols; ++j) {
    Real norm = 0;
    for (std::size_t i = j; i < n; ++i) norm += a[i * stride + j] * a[i * stride + j];
    norm = std::sqrt(norm);
    if (!(norm > 0)) return false;
    const Real diagonal = a[j * stride + j];
    const Real alpha = diagonal > 0 ? -norm : norm;
    v[j] = diagonal - alpha;
    for (std::size_t i = j + 1; i < n; ++i) v[i] = a[i * stride + j];
    Real vv = 0;
    for (std::size_t i = j; i < n; ++i) vv += v[i] * v[i];
    for (std::size_t c = j + 1; c < stride; ++c) {
      Real s = 0;
      for (std::size_t i = j; i < n; ++i) s += v[i] * a[i * stride + c];
      const Real f = 2 * s / vv;
      for (std::size_t i = j; i < n; ++i) a[i * stride + c] -= f * v[i];
    }
    a[j * stride + j] = alpha;
  }

  // Back substitution R·c = Qᵀ·y.
  std::array<Real, 3> c{};
  for (std::size_t j = cols; j-- > 0;) {
    Real s = a[j * stride + cols];
    for (std::size_t l = j + 1; l < cols; ++l) s -= a[j * stride + l] * c[l];
    c[j] = s / a[j * stride + j];
  }

  Real squares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Real t = (xs[i] - centre) / scale;
    const Real r = ys[i] - (c[0] + t * (c[1] + t * c[2]));
    squares += r * r;
  }

  // c0 + c1·t + c2·t² with t = u·x + w.
  const Real u = 1 / scale;
  const Real w = -centre / scale;
  const Coefficients result = {static_cast<double>(c[0] + c[1] * w + c[2] * w * w),
                               static_cast<double>(c[1] * u + 2 * c[2] * u * w), static_cast<double>(c[2] * u * u)};
  const auto rms = static_cast<double>(std::sqrt(squares / static_cast<Real>(n)));
  if (!std::isfinite(rms) || !std::all_of(result.begin(), result.end(), [](double x) { return std::isfinite(x); }))
    return false;
  k = result;
  quality = rms;
  return true;
}

}  // namespace

void TCurveFit::Init() {
  FX.clear();
  FY.clear();
}

void TCurveFit::EnterStatValue(double x, double y) {
  if (FX.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EVEKError("TCurveFit: too many data pairs");
  FX.push_back(x);
  FY.push_back(y);
}

bool TCurveFit::CalcLinFit(double& k, double& d, double& quality) const {
  Coefficients c;
  const bool ok = PolyFit(FX, FY, 2, c, quality);
  d = c[0];
  k = c[1];
  return ok;
}

bool TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& quality) const {
  Coefficients c;
  const bool ok = PolyFit(FX, FY, 3, c, quality);
  k0 = c[0];
  k1 = c[1];
  k2 = c[2];
  return ok;
}

void TCurveFit::CalcStatistics(std::int32_t& count, double& meanX, double& meanY, double& stdDevX, double& stdDevY,
                               double& meanDiff, double& rmsDiff, double& correlation) const {
  count = NumData();
  meanX = meanY = stdDevX = stdDevY = meanDiff = rmsDiff = correlation = 0;
  if (count == 0) return;
  const std::size_t n = FX.size();
  const auto size = static_cast<Real>(n);

  Real sumX = 0, sumY = 0, sumD = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sumX += FX[i];
    sumY += FY[i];
    sumD += static_cast<Real>(FY[i]) - FX[i];
  }
  const Real mx = sumX / size, my = sumY / size, md = sumD / size;

  Real sxx = 0, syy = 0, sxy = 0, sdd = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Real dx = FX[i] - mx, dy = FY[i] - my, diff = static_cast<Real>(FY[i]) - FX[i];
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
    sdd += diff * diff;
  }

  meanX = static_cast<double>(mx);
  meanY = static_cast<double>(my);
  meanDiff = static_cast<double>(md);
  stdDevX = static_cast<double>(std::sqrt(sxx / size));
  stdDevY = static_cast<double>(std::sqrt(syy / size));
  rmsDiff = static_cast<double>(std::sqrt(sdd / size));
  if (sxx > 0 && syy > 0)
    correlation = static_cast<double>(std::clamp(sxy / (std::sqrt(sxx) * std::sqrt(syy)), Real(-1), Real(1)));
}

}  // namespace vek
