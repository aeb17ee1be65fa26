/*
 * Works out UTM zones and converts between geographic positions and transverse Mercator or UTM
 * grid coordinates with truncated series. Series builds the coefficients of each catalogue
 * ellipsoid once, on first use, into a static table that every later call reads. LatLongToTM gives
 * x as odd powers of the longitude difference, and y as the meridian arc plus even powers.
 * TMToLatLong first finds the footpoint latitude from y and then corrects it and the longitude by
 * powers of x. The UTM functions wrap both with the 0.9996 scale, the false easting and the
 * southern false northing.
 */
#include <vek/geobasics/utm.h>

#include <vek/support/errors.h>
#include <array>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Reciprocal factorials of the series terms (a product is cheaper than a division).
constexpr double kInv6 = 1.0 / 6, kInv24 = 1.0 / 24, kInv120 = 1.0 / 120, kInv720 = 1.0 / 720;
constexpr double kInv5040 = 1.0 / 5040, kInv40320 = 1.0 / 40320;

// Per-ellipsoid constants of the series, computed once from the catalogue's axes.
struct TMSeries {
  double aSquaredOverB;                // a²/b: radius of curvature numerator
  double ep2;                          // second eccentricity squared
  double alpha;                        // meridian arc: (a + b)/2 · (1 + n²/4 + n⁴/64)
  double beta, gamma, delta, epsilon;  // meridian arc, coefficients of sin 2φ .. sin 8φ
  double fBeta, fGamma, fDelta, fEps;  // footpoint latitude, coefficients of sin 2y' .. sin 8y'
};

TMSeries MakeSeries(const TEllipsoidAxes& e) {
  const double a = e.a, b = e.b;
  // Every series coefficient below is a polynomial in this n up to n⁵, so only the axes a and b of
  // the ellipsoid enter.
  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  TMSeries s{};
  // Divided by √(1 + ep2·cos²φ) this is the prime-vertical radius N = a/√(1 − e²·sin²φ), because
  // both equal a²/√(a²cos²φ + b²sin²φ).
  s.aSquaredOverB = a * a / b;
  s.ep2 = (a * a - b * b) / (b * b);
  s.alpha = (a + b) / 2 * (1 + n2 / 4 + n4 / 64);
  s.beta = -3 * n / 2 + 9 * n3 / 16 - 3 * n5 / 32;
  s.gamma = 15 * n2 / 16 - 15 * n4 / 32;
  s.delta = -35 * n3 / 48 + 105 * n5 / 256;
  s.epsilon = 315 * n4 / 512;
  s.fBeta = 3 * n / 2 - 27 * n3 / 32 + 269 * n5 / 512;
  s.fGamma = 21 * n2 / 16 - 55 * n4 / 32;
  s.fDelta = 151 * n3 / 96 - 417 * n5 / 128;
  s.fEps = 1097 * n4 / 512;
  return s;
}

const TMSeries& Series(TGeoEllipsoid ellipsoid) {
  // A function-local static, so the table is filled once, on the first call from any thread, and
  // each later call only indexes it.
  static const std::array<TMSeries, GeoEllipsoidCount> table = [] {
    std::array<TMSeries, GeoEllipsoidCount> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = MakeSeries(GeoEllipsoidData[i]);
    return t;
  }();
  const auto i = static_cast<std::size_t>(ellipsoid);
  // An enumerator value outside the catalogue throws instead of reading past the table.
  if (i >= table.size()) throw EVEKGeoBasicsError("invalid ellipsoid");
  return table[i];
}

// sin 2θ, sin 4θ, sin 6θ, sin 8θ from one sine and cosine of 2θ.
struct MultipleSines {
  double s2, s4, s6, s8;
};
// Uses sin 4θ = 2·sin 2θ·cos 2θ, cos 4θ = 1 − 2·sin² 2θ, sin 6θ = sin(4θ + 2θ) and sin 8θ = 2·sin
// 4θ·cos 4θ, so one sine and cosine pair serves all four terms.
inline MultipleSines SinesOfMultiples(double sin2, double cos2) {
  const double s4 = 2 * sin2 * cos2;
  const double c4 = 1 - 2 * sin2 * sin2;
  return {sin2, s4, s4 * cos2 + c4 * sin2, 2 * s4 * c4};
}

inline double MeridianArc(const TMSeries& s, double phi, double sinPhi, double cosPhi) {
  // The caller's sin φ and cos φ give sin 2φ = 2·sin φ·cos φ and cos 2φ = cos²φ − sin²φ with no
  // further trigonometric call.
  const MultipleSines m = SinesOfMultiples(2 * sinPhi * cosPhi, cosPhi * cosPhi - sinPhi * sinPhi);
  return s.alpha * (phi + s.beta * m.s2 + s.gamma * m.s4 + s.delta * m.s6 + s.epsilon * m.s8);
}

}  // namespace

void GeoToUTMZone(double Lat, double Long, std::int32_t& zone, char& letter) {
  zone = 0;
  letter = ' ';
  // The range test is negated so that a NaN latitude or longitude also gives zone 0 and a blank.
  if (!(Lat >= -80 && Lat <= 84 && Long >= -180 && Long < 180)) return;
  // Both offsets below are non-negative here, so truncation is the floor.
  int k = static_cast<int>(Lat + 80) / 8;
  if (k >= 6) ++k;   // no band I
  if (k >= 12) ++k;  // no band O
  // Latitudes from 80 to 84 would give 22; the cap puts them into band X, which so spans 72 to 84.
  if (k >= 21) k = 21;
  letter = static_cast<char>(67 + k);
  // Example: Long 15 gives 195/6 = 32.5, truncated to 32, so zone 33; Long −180 gives zone 1 and a
  // Long just below 180 gives zone 60.
  zone = static_cast<std::int32_t>((Long + 180) / 6) + 1;
  if (letter == 'V' && Long >= 3 && Long < 12) zone = 32;
  // Long 0 to below 9 gives 31, 9 to below 21 gives 33, 21 to below 33 gives 35, and 33 to below
  // 42 gives 37.
  if (letter == 'X' && Long >= 0 && Long < 42) zone = 2 * static_cast<std::int32_t>((Long + 3) / 12) + 31;
}

std::string GeoToUTMZone(double Lat, double Long) {
  std::int32_t zone;
  char letter;
  GeoToUTMZone(Lat, Long, zone, letter);
  if (zone == 0) return {};
  return std::to_string(zone) + letter;
}

double ArcLengthOfMeridian(double phi, TGeoEllipsoid ellipsoid) {
  return MeridianArc(Series(ellipsoid), phi, std::sin(phi), std::cos(phi));
}

double UTMCentralMeridian(std::int32_t zone) {
  if (zone < 1 || zone > 60) return 0;
  // Example: zone 33 gives 6·33 − 183 = 15°, and zone 1 gives −177°.
  return (6.0 * zone - 183.0) * kDegToRad;
}

void LatLongToTM(double phi, double lambda, double lambda0, TGeoEllipsoid ellipsoid, double& x, double& y) {
  const TMSeries& s = Series(ellipsoid);
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double c2 = cosPhi * cosPhi;
  const double nu2 = s.ep2 * c2;
  const double N = s.aSquaredOverB / std::sqrt(1 + nu2);
  const double t = sinPhi / cosPhi;
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  // The difference is used as given, in radians, and is not wrapped into ±π.
  const double l = lambda - lambda0;
  const double u = c2 * l * l;  // (cos φ · l)²

  // The series in powers of l, nested (Horner) in u = cos²φ·l².
  const double x3 = (1 - t2 + nu2) * kInv6;
  const double x5 = (5 - 18 * t2 + t4 + 14 * nu2 - 58 * t2 * nu2) * kInv120;
  const double x7 = (61 - 479 * t2 + 179 * t4 - t6) * kInv5040;
  // Because u carries l², x holds odd powers of l up to l⁷ and y even powers up to l⁸; on the
  // central meridian x is 0 and y is the meridian arc.
  x = N * cosPhi * l * (1 + u * (x3 + u * (x5 + u * x7)));

  const double y4 = (5 - t2 + 9 * nu2 + 4 * nu2 * nu2) * kInv24;
  const double y6 = (61 - 58 * t2 + t4 + 270 * nu2 - 330 * t2 * nu2) * kInv720;
  const double y8 = (1385 - 3111 * t2 + 543 * t4 - t6) * kInv40320;
  y = MeridianArc(s, phi, sinPhi, cosPhi) + t * N * u * (0.5 + u * (y4 + u * (y6 + u * y8)));
}

void TMToLatLong(double x, double y, double lambda0, TGeoEllipsoid ellipsoid, double& phi, double& lambda) {
  const TMSeries& s = Series(ellipsoid);
  // y/alpha is the rectifying latitude; the fBeta..fEps terms turn it into the footpoint latitude,
  // the latitude whose meridian arc equals y, which is the answer at x = 0.
  const double yp = y / s.alpha;
  const MultipleSines m = SinesOfMultiples(std::sin(2 * yp), std::cos(2 * yp));
  const double phiF = yp + s.fBeta * m.s2 + s.fGamma * m.s4 + s.fDelta * m.s6 + s.fEps * m.s8;

  const double sf = std::sin(phiF), cf = std::cos(phiF);
  const double nu2 = s.ep2 * cf * cf;
  const double Nf = s.aSquaredOverB / std::sqrt(1 + nu2);
  const double tf = sf / cf;
  const double T = tf * tf, T2 = T * T;
  const double q = x / Nf;  // x in units of the footpoint's radius of curvature
  const double q2 = q * q;

  // The series in powers of x, nested (Horner) in q² = (x/Nf)².
  const double p2 = (-1 - nu2) * 0.5;
  const double p4 = (5 + 3 * T + 6 * nu2 - 6 * T * nu2 - 3 * nu2 * nu2 - 9 * T * nu2 * nu2) * kInv24;
  const double p6 = (-61 - 90 * T - 45 * T2 - 107 * nu2 + 162 * T * nu2) * kInv720;
  const double p8 = (1385 + 3633 * T + 4095 * T2 + 1575 * T2 * T) * kInv40320;
  // Both corrections vanish at x = 0, where phi is the footpoint latitude and lambda is the
  // central meridian.
  phi = phiF + tf * q2 * (p2 + q2 * (p4 + q2 * (p6 + q2 * p8)));

  const double l3 = (-1 - 2 * T - nu2) * kInv6;
  const double l5 = (5 + 28 * T + 24 * T2 + 6 * nu2 + 8 * T * nu2) * kInv120;
  const double l7 = (-61 - 662 * T - 1320 * T2 - 720 * T2 * T) * kInv5040;
  lambda = lambda0 + q / cf * (1 + q2 * (l3 + q2 * (l5 + q2 * l7)));
}

void UTMToLatLong(double x, double y, std::int32_t zone, bool south, TGeoEllipsoid ellipsoid, double& Lat,
                  double& Long) {
  const double xp = (x - UTMFalseEasting) / UTMScaleFactor;
  // The southern false northing is removed only when south is set; a northing below it then turns
  // negative, which is south of the equator.
  const double yp = (south ? y - UTMFalseNorthingSouth : y) / UTMScaleFactor;
  double phi, lambda;
  // A zone outside 1..60 gives central meridian 0, so the position is worked out about Greenwich.
  TMToLatLong(xp, yp, UTMCentralMeridian(zone), ellipsoid, phi, lambda);
  Lat = phi * kRadToDeg;
  Long = lambda * kRadToDeg;
}

void LatLongToUTM(double Lat, double Long, TGeoEllipsoid ellipsoid, std::int32_t& zone, double& x, double& y) {
  char letter;
  GeoToUTMZone(Lat, Long, zone, letter);
  // Outside the UTM area, which includes Long ≥ 180 and NaN, zone is 0 and the projection is about
  // meridian 0. Example: Lat 50, Long 15 lies on the central meridian of zone 33, so x comes out
  // as exactly 500000.
  LatLongToTM(Lat * kDegToRad, Long * kDegToRad, UTMCentralMeridian(zone), ellipsoid, x, y);
  x = x * UTMScaleFactor + UTMFalseEasting;
  y = y * UTMScaleFactor;
  // Only a strictly negative northing gets the false northing: −1000 m becomes 9999000, while a
  // point on the equator stays at 0.
  if (y < 0) y += UTMFalseNorthingSouth;
}

}  // namespace vek
