#include <vek/support/numeric.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <system_error>

namespace vek {

namespace {

// v × 10^e to within a few roundings; exponents beyond ±300 go in steps of 10^300 so that
// no intermediate value leaves the Double range.
double Scale10(double v, int e) {
  for (; e > 300; e -= 300) v *= 1e300;
  for (; e < -300; e += 300) v /= 1e300;
  return e >= 0 ? v * std::pow(10.0, e) : v / std::pow(10.0, -e);
}

// digit·10ⁿ as the Double nearest to that decimal value (correctly rounded by from_chars),
// or 10³⁰⁸ when it exceeds the Double range.
double SeriesValue(int digit, int n) {
  const std::string text = std::to_string(digit) + "e" + std::to_string(n);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 1e308;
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
  // x = m·10ⁿ with 1 ≤ m < 10; the logarithm only guesses n, the scaled mantissa decides.
  auto n = static_cast<int>(std::floor(std::log10(x)));
  double m = Scale10(x, -n);
  if (m >= 10) {
    ++n;
    m = Scale10(x, -n);
  } else if (m < 1) {
    --n;
    m = Scale10(x, -n);
  }
  // Bounds between neighbours of the series are their geometric means.
  static const double kBound12 = std::sqrt(2.0), kBound25 = std::sqrt(10.0), kBound510 = std::sqrt(50.0);
  int digit = 1;
  if (m >= kBound510)
    ++n;
  else if (m >= kBound25)
    digit = 5;
  else if (m >= kBound12)
    digit = 2;
  return SeriesValue(digit, n);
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
