#include <vek/geobasics/ups.h>

#include <vek/support/errors.h>
#include <vek/support/numeric.h>
#include <array>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr double kPi = std::numbers::pi;
// The Newton iteration stops after a step smaller than this, or after six steps.
const double kNewtonTolerance = 0.1 * std::sqrt(uc_MinDouble);
constexpr int kNewtonSteps = 6;

// Per-ellipsoid constants of the projection.
struct UPSConstants {
  double a;
  double e2;        // 1 − (b/a)²
  double e;         // √|e2|
  double rhoScale;  // a·k0 / (√(1 − e2)·exp(e·artanh e)): ρ = rhoScale·t2
};

const UPSConstants& Constants(TGeoEllipsoid ellipsoid) {
  static const std::array<UPSConstants, GeoEllipsoidCount> table = [] {
    std::array<UPSConstants, GeoEllipsoidCount> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const TEllipsoidAxes& axes = GeoEllipsoidData[i];
      UPSConstants& c = t[i];
      c.a = axes.a;
      const double ratio = axes.b / axes.a;
      c.e2 = 1 - ratio * ratio;
      c.e = std::sqrt(std::abs(c.e2));
      c.rhoScale = c.a * UPSScaleFactor / (std::sqrt(1 - c.e2) * std::exp(c.e * std::atanh(c.e)));
    }
    return t;
  }();
  const auto i = static_cast<std::size_t>(ellipsoid);
  if (i >= table.size()) throw EVEKGeoBasicsError("invalid ellipsoid");
  return table[i];
}

}  // namespace

void LatLongToUPS(double Lat, double Long, TGeoEllipsoid ellipsoid, double& x, double& y) {
  const UPSConstants& c = Constants(ellipsoid);
  const double chi = (Lat < 0 ? Lat + 90 : 90 - Lat) * kPi / 180;  // colatitude from the nearer pole
  const double w = std::exp(c.e * std::atanh(c.e * std::cos(chi)));
  const double t2 = 2 * std::tan(chi / 2) * w;
  const double rho = c.rhoScale * t2;

  if (Long >= 180)
    Long -= 360;
  else if (Long < -180)
    Long += 360;
  const double lambda = Long * kPi / 180;
  // The exact zeros keep the grid axes free of the rounding of sin π and cos π/2.
  x = Long == -180 ? 0 : rho * std::sin(lambda);
  y = std::abs(Long) == 90 ? 0 : rho * std::cos(lambda);
  if (Lat >= 0) y = -y;
  x += UPSFalseEasting;
  y += UPSFalseNorthing;
}

void UPSToLatLong(double x, double y, bool south, TGeoEllipsoid ellipsoid, double& Lat, double& Long) {
  const UPSConstants& c = Constants(ellipsoid);
  const double dx = x - UPSFalseEasting;
  const double dy = y - UPSFalseNorthing;
  const double rho = std::hypot(dx, dy);
  const double g = rho / c.rhoScale;  // = 2·tan(χ/2)·w at the solution

  double chi = 2 * std::atan(g / 2);  // the spherical solution as start value
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double cosChi = std::cos(chi);
    const double w = std::exp(c.e * std::atanh(c.e * cosChi));
    const double cosHalf = std::cos(chi / 2);
    const double F = 2 * std::tan(chi / 2) * w - g;
    const double D = (1 - c.e2) * w / ((1 - c.e2 * cosChi * cosChi) * cosHalf * cosHalf);
    const double delta = -F / D;
    chi += delta;
    if (std::abs(delta) < kNewtonTolerance) break;
  }
  Lat = 90 - (chi / kPi) * 180;
  if (south) Lat = -Lat;
  // Every meridian meets at the pole; report it as longitude 0 rather than the sign-dependent
  // arctangent of two zeros.
  if (rho == 0) {
    Long = 0;
    return;
  }
  const double s = south ? dy : -dy;
  Long = -std::atan2(-dx, s) * 180 / kPi;
}

}  // namespace vek
