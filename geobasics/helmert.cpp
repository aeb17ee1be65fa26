/*
 * Moves a position between tabulated datums through earth-centred coordinates. It converts on the
 * source ellipsoid, applies the source row towards WGS 84, then applies the target row with every
 * parameter negated, and converts back on the target ellipsoid. HelmertStatusText turns the
 * returned codes into text.
 */
#include <vek/geobasics/helmert.h>

#include <vek/geobasics/cartesian.h>
#include <vek/support/errors.h>
#include <numbers>

namespace vek {
namespace {

// A half turn, π radians, is 180 · 3600 = 648000 arc seconds.
constexpr double kArcSecond = std::numbers::pi / 648000;  // radians per arc second

// The shift of one row, applied with every parameter multiplied by `sign` (+1 forward, −1 back).
inline void Shift(const TGeoDatum& d, double sign, double& X, double& Y, double& Z) {
  const double k = 1 + sign * d.Scale * 1e-6;
  const double rx = sign * d.RX * kArcSecond, ry = sign * d.RY * kArcSecond, rz = sign * d.RZ * kArcSecond;
  // These copies are needed because X is overwritten before Y and Z read the old X.
  const double x = X, y = Y, z = Z;
  X = sign * d.DX + k * (x - y * rz + z * ry);
  Y = sign * d.DY + k * (x * rz + y - z * rx);
  Z = sign * d.DZ + k * (-x * ry + y * rx + z);
}

bool ValidDatum(std::int32_t number) { return number >= 1 && number <= GeoDatumCount; }

}  // namespace

std::int32_t HelmertTransform(std::int32_t source, double Lat, double Long, double Height, std::int32_t target,
                              double& outLat, double& outLong, double& outHeight) {
  std::int32_t status = HelmertOK;
  if (!ValidDatum(source)) status = HelmertInvalidSource;
  if (!ValidDatum(target)) status = HelmertInvalidTarget;
  // Written as "not inside" so that NaN is reported instead of passing as a valid position.
  if (!(Lat >= -90 && Lat <= 90)) status = HelmertInvalidLatitude;
  if (!(Long >= -180 && Long <= 180)) status = HelmertInvalidLongitude;
  // Validity is tested again because status may by now hold a latitude or longitude code. For
  // example, source 0 with Lat 100 returns −3, yet nothing is computed.
  if (!ValidDatum(source) || !ValidDatum(target)) return status;

  const TGeoDatum& from = GeoDatumData[source];
  const TGeoDatum& to = GeoDatumData[target];
  double X, Y, Z;
  GeoToCartesian(Lat, Long, Height, from.Ellipsoid, X, Y, Z);
  Shift(from, +1, X, Y, Z);
  Shift(to, -1, X, Y, Z);
  CartesianToGeo(X, Y, Z, to.Ellipsoid, outLat, outLong, outHeight);
  return status;
}

std::string_view HelmertStatusText(std::int32_t status) {
  switch (status) {
    case HelmertOK:
      return "success";
    case HelmertInvalidSource:
      return "invalid source datum number (valid: 1..271)";
    case HelmertInvalidTarget:
      return "invalid target datum number (valid: 1..271)";
    case HelmertInvalidLatitude:
      return "latitude outside -90..90";
    case HelmertInvalidLongitude:
      return "longitude outside -180..180";
    default:
      return "unknown status";
  }
}

}  // namespace vek
