#include <vek/support/numeric.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <system_error>

namespace vek {

namespace {

// digits·10ⁿ as the Double nearest to that decimal value (correctly rounded by from_chars);
// +∞ above the Double range, 0 below it.
double DecimalValue(int digits, int n) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(n);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc()) return value;
  return n > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The generator behind BRandom; default-constructed, it starts from the standard's fixed seed.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator;
  return generator;
}

}  // namespace

double Round125(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  if (x < 0) return -Round125(-x);
  // n with 10ⁿ ≤ x < 10ⁿ⁺¹: the logarithm guesses, comparing with the decimal powers decides.
  auto n = static_cast<int>(std::floor(std::log10(x)));
  if (x < DecimalValue(1, n))
    --n;
  else if (x >= DecimalValue(1, n + 1))
    ++n;
  // The midpoints between neighbours of the series are 1.5, 3.5 and 7.5 × 10ⁿ, compared as the
  // Doubles of those decimals, so that a decimal tie such as 0.015 goes up like 1.5 does.
  constexpr double kLargest = 1e308;  // the largest member of the series that is a Double
  if (x >= DecimalValue(75, n - 1)) return std::min(DecimalValue(1, n + 1), kLargest);
  if (x >= DecimalValue(35, n - 1)) return std::min(DecimalValue(5, n), kLargest);
  if (x >= DecimalValue(15, n - 1)) return std::min(DecimalValue(2, n), kLargest);
  return DecimalValue(1, n);
}

bool BRandom(double p) {
  if (!(p > 0)) return false;
  if (p >= 1) return true;
  // The top 53 bits as a multiple of 2⁻⁵³ in [0, 1): the same on every platform, unlike
  // the standard distributions.
  const double u = static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
  return u < p;
}

void BRandomSeed(std::uint64_t seed) { Generator().seed(seed); }

double SphereGreatCircleDist(double radius, double lat1, double long1, double lat2, double long2) {
  constexpr double kRadPerDeg = std::numbers::pi / 180;
  const double phi1 = lat1 * kRadPerDeg, phi2 = lat2 * kRadPerDeg;
  // Reducing the difference to −180..180 first keeps its digits when longitudes are large.
  const double dLambda = std::remainder(long2 - long1, 360.0) * kRadPerDeg;
  const double s1 = std::sin(phi1), c1 = std::cos(phi1), s2 = std::sin(phi2), c2 = std::cos(phi2);
  const double sd = std::sin(dLambda), cd = std::cos(dLambda);
  const double sinSigma = std::hypot(c2 * sd, c1 * s2 - s1 * c2 * cd);
  const double cosSigma = s1 * s2 + c1 * c2 * cd;
  return radius * std::atan2(sinSigma, cosSigma);
}

}  // namespace vek
