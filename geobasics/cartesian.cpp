#include <vek/geobasics/cartesian.h>

#include <vek/support/errors.h>
#include <array>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr double kPi = std::numbers::pi;

// Per-ellipsoid constants, computed once from the catalogue's axes.
struct CartesianConstants {
  double a, b;
  double e2;          // GeoEllEccSquared(ellipsoid)
  double oneMinusF;   // 1 − f with f = 1/RecipFlattening(ellipsoid), or 1 on a sphere
  double oneMinusE2;  // 1 − e2
  double e2a;         // e2·a
};

const CartesianConstants& Constants(TGeoEllipsoid ellipsoid) {
  static const std::array<CartesianConstants, GeoEllipsoidCount> table = [] {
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
  }();
  const auto i = static_cast<std::size_t>(ellipsoid);
  if (i >= table.size()) throw EVEKGeoBasicsError("invalid ellipsoid");
  return table[i];
}

}  // namespace

void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid ellipsoid, double& X, double& Y, double& Z) {
  const CartesianConstants& c = Constants(ellipsoid);
  const double phi = (Lat / 180) * kPi;
  const double lambda = (Long / 180) * kPi;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double N = c.a / std::sqrt(1 - c.e2 * sinPhi * sinPhi);
  const double horizontal = (N + Height) * cosPhi;
  X = horizontal * std::cos(lambda);
  Y = horizontal * std::sin(lambda);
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
  const double uLen = std::sqrt(uNum * uNum + p * p);
  const double sinU = uNum / uLen, cosU = p / uLen;

  // Geodetic latitude: tan φ = (Z·(1 − f) + e2·a·sin³u) / ((1 − f)·(p − e2·a·cos³u)).
  const double num = Z * c.oneMinusF + c.e2a * sinU * sinU * sinU;
  const double den = c.oneMinusF * (p - c.e2a * cosU * cosU * cosU);
  const double len = std::sqrt(num * num + den * den);
  // φ = arctan(num/den) lies in (−90°, 90°): cos φ = |den|/len, sin φ = num·sign(den)/len.
  const double cosPhi = std::abs(den) / len;
  const double sinPhi = (den < 0 ? -num : num) / len;
  const double phi = den != 0 ? std::atan(num / den) : std::copysign(kPi / 2, num);

  double lambda = std::atan2(Y, X);
  if (lambda == -kPi) lambda = kPi;  // the meridian 180° is reported as +180

  Lat = (phi * 180) / kPi;
  Long = (lambda * 180) / kPi;
  Height = p * cosPhi + Z * sinPhi - c.a * std::sqrt(1 - c.e2 * sinPhi * sinPhi);
}

}  // namespace vek
