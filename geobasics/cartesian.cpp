#include <vek/geobasics/cartesian.h>

#include <vek/support/errors.h>
#include <array>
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

// Sine and cosine on |x| ≤ π/4 by the minimax polynomials of fdlibm's __kernel_sin and
// __kernel_cos (within one unit in the last place there). fdlibm: Copyright (C) 1993 by Sun
// Microsystems, Inc. Permission to use, copy, modify, and distribute this software is freely
// granted, provided that this notice is preserved.
inline double KernelSin(double x) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03, S3 = -1.98412698298579493134e-04,
                   S4 = 2.75573137070700676789e-06, S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x, v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x + v * (S1 + z * r);
}
inline double KernelCos(double x) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03, C3 = 2.48015872894767294178e-05,
                   C4 = -2.75573143513906633035e-07, C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double hz = 0.5 * z, w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + z * r);
}

// Sine and cosine of an angle in degrees. The angle is first reduced exactly to −45..45 degrees
// about the nearest multiple of 90 (Sterbenz: the subtraction is exact), so that multiples of
// 90° give exact zeros and ones and the kernel polynomials apply.
inline void SinCosDegrees(double degrees, double& s, double& c) {
  if (!(std::abs(degrees) < 1e9)) {  // huge or not finite: no reduction
    s = std::sin(degrees * kDegToRad);
    c = std::cos(degrees * kDegToRad);
    return;
  }
  const auto quarter = static_cast<std::int64_t>(degrees * (1.0 / 90) + (degrees >= 0 ? 0.5 : -0.5));
  const double r = (degrees - static_cast<double>(quarter) * 90) * kDegToRad;
  const double sr = KernelSin(r), cr = KernelCos(r);
  switch (quarter & 3) {
    case 0:
      s = sr, c = cr;
      break;
    case 1:
      s = cr, c = -sr;
      break;
    case 2:
      s = -sr, c = -cr;
      break;
    default:
      s = -cr, c = sr;
      break;
  }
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
