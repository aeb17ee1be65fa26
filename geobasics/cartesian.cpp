#include <vek/geobasics/cartesian.h>

#include <vek/support/errors.h>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vek {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180;
constexpr double kRadToDeg = 180 / kPi;

// Per-ellipsoid constants, computed once from the catalogue's axes.
struct CartesianConstants {
  double a, b;
  double e2;          // GeoEllEccSquared(ellipsoid)
  double oneMinusF;   // 1 − f with f = 1/RecipFlattening(ellipsoid), or 1 on a sphere
  double oneMinusE2;  // 1 − e2
  double e2a;         // e2·a
};

std::array<CartesianConstants, GeoEllipsoidCount> MakeConstants() {
  std::array<CartesianConstants, GeoEllipsoidCount> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto e = static_cast<TGeoEllipsoid>(i);
    CartesianConstants& c = t[i];
    c.a = GeoEllipsoidData[i].a;
    c.b = GeoEllipsoidData[i].b;
    c.e2 = GeoEllEccSquared(e);
    const double rf = RecipFlattening(e);
    c.oneMinusF = rf == 0 ? 1 : 1 - 1 / rf;  // a reciprocal flattening 0 stands for a sphere
    c.oneMinusE2 = 1 - c.e2;
    c.e2a = c.e2 * c.a;
  }
  return t;
}

// Built during static initialisation from the catalogue's axes (constant-initialised data), so
// that a call needs no guard of a function-local static.
const std::array<CartesianConstants, GeoEllipsoidCount> kConstants = MakeConstants();

inline const CartesianConstants& Constants(TGeoEllipsoid ellipsoid) {
  const auto i = static_cast<std::size_t>(ellipsoid);
  if (i >= kConstants.size()) throw EVEKGeoBasicsError("invalid ellipsoid");
  return kConstants[i];
}

// Sine and cosine on |x| ≤ π/4, with z = x²: sin x = x + x³·S(z), cos x = 1 − z/2 + z²·C(z).
// S and C are polynomials of degree 5 fitted to (sin x − x)/x³ and (cos x − 1 + z/2)/z² on that
// interval by scripts/sincos_coefficients.py, which prints these lines (lowest power first) and
// their largest errors, 2e-17 and 1.3e-18: well below a unit in the last place of the results.
constexpr std::array<double, 6> kSinRest = {-0.16666666666666666,  0.008333333333330948,    -0.00019841269836758574,
                                            2.755731610255244e-06, -2.5051131845003624e-08, 1.5918129294866608e-10};
constexpr std::array<double, 6> kCosRest = {0.041666666666666664,    -0.0013888888888887398, 2.480158729876569e-05,
                                            -2.7557317271729793e-07, 2.08761462684032e-09,   -1.1382632425521717e-11};

// Σ c[k]·zᵏ by Horner's rule.
template <std::size_t n>
inline double Polynomial(const std::array<double, n>& c, double z) {
  double sum = c[n - 1];
  for (std::size_t k = n - 1; k-- > 0;) sum = sum * z + c[k];
  return sum;
}

inline double KernelSin(double x) {
  const double z = x * x;
  return x + x * z * Polynomial(kSinRest, z);
}
inline double KernelCos(double x) {
  const double z = x * x;
  return (1 - 0.5 * z) + z * z * Polynomial(kCosRest, z);
}

// Sine and cosine of an angle in degrees. The angle is first reduced exactly to −45..45 degrees
// about the nearest multiple of 90 (Sterbenz: the subtraction is exact), so that multiples of
// 90° give exact zeros and ones and the polynomials apply.
inline void SinCosDegrees(double degrees, double& s, double& c) {
  if (!(std::abs(degrees) < 1e9)) {  // huge or not finite: no reduction
    s = std::sin(degrees * kDegToRad);
    c = std::cos(degrees * kDegToRad);
    return;
  }
  const auto quarter = static_cast<std::int64_t>(degrees * (1.0 / 90) + (degrees >= 0 ? 0.5 : -0.5));
  const double r = (degrees - static_cast<double>(quarter) * 90) * kDegToRad;
  // Quarter q turns (sin r, cos r) by q·90°: q odd swaps the two, q = 2, 3 negate the sine and
  // q = 1, 2 the cosine. Selected without branches: the quarter of random angles is random.
  const std::array<double, 2> kernel = {KernelSin(r), KernelCos(r)};
  const auto odd = static_cast<std::size_t>(quarter & 1);
  const auto signBit = [](std::int64_t negate) { return static_cast<std::uint64_t>(negate & 2) << 62; };
  s = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kernel[odd]) ^ signBit(quarter));
  c = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kernel[odd ^ 1]) ^ signBit(quarter + 1));
}

}  // namespace

void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid ellipsoid, double& X, double& Y, double& Z) {
  const CartesianConstants& c = Constants(ellipsoid);
  double sinPhi, cosPhi, sinLambda, cosLambda;
  SinCosDegrees(Lat, sinPhi, cosPhi);
  SinCosDegrees(Long, sinLambda, cosLambda);
  const double N = c.a / std::sqrt(1 - c.e2 * sinPhi * sinPhi);
  const double horizontal = (N + Height) * cosPhi;
  X = horizontal * cosLambda;
  Y = horizontal * sinLambda;
  Z = (N * c.oneMinusE2 + Height) * sinPhi;
}

void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid ellipsoid, double& Lat, double& Long, double& Height) {
  const CartesianConstants& c = Constants(ellipsoid);
  const double p = std::sqrt(X * X + Y * Y);
  if (p == 0) {  // on the polar axis the formula divides by zero; the answer is plain
    Lat = Z >= 0 ? 90 : -90;
    Long = 0;
    Height = std::abs(Z) - c.b;
    return;
  }
  const double r = std::sqrt(p * p + Z * Z);

  // Parametric latitude u: tan u = (Z/p)·((1 − f) + e2·a/r). Its sine and cosine are formed
  // from the numerator and denominator of the tangent, which needs no trigonometric call.
  const double uNum = Z * (c.oneMinusF + c.e2a / r);
  const double uInv = 1 / std::sqrt(uNum * uNum + p * p);
  const double sinU = uNum * uInv, cosU = p * uInv;

  // Geodetic latitude: tan φ = (Z·(1 − f) + e2·a·sin³u) / ((1 − f)·(p − e2·a·cos³u)).
  const double num = Z * c.oneMinusF + c.e2a * sinU * sinU * sinU;
  const double den = c.oneMinusF * (p - c.e2a * cosU * cosU * cosU);
  const double inv = 1 / std::sqrt(num * num + den * den);
  // φ = arctan(num/den) lies in (−90°, 90°): cos φ = |den|/len, sin φ = num·sign(den)/len.
  const double cosPhi = std::abs(den) * inv;
  const double sinPhi = (den < 0 ? -num : num) * inv;
  const double phi = den != 0 ? std::atan(num / den) : std::copysign(kPi / 2, num);

  double lambda = std::atan2(Y, X);
  if (lambda == -kPi) lambda = kPi;  // the meridian 180° is reported as +180

  Lat = phi * kRadToDeg;
  Long = lambda * kRadToDeg;
  Height = p * cosPhi + Z * sinPhi - c.a * std::sqrt(1 - c.e2 * sinPhi * sinPhi);
}

}  // namespace vek
