#pragma once
// Seven-parameter Helmert datum shifts between the tabulated geodetic datums.
//
// Each datum row holds the parameters that take earth-centred coordinates of that datum to
// WGS 84 (row 269, all parameters 0), in the position-vector convention:
//   X1 = DX + k·( X − Y·rz + Z·ry)
//   Y1 = DY + k·( X·rz + Y − Z·rx)
//   Z1 = DZ + k·(−X·ry + Y·rx + Z)      with k = 1 + Scale·1e−6, rx, ry, rz in radians.
// A transformation from datum i to datum j applies row i, then row j with every parameter
// negated (the linearised inverse), so i → i returns the input only to within the second-order
// effect of row i's rotations and scale: exactly (to rounding) for the three-parameter rows, by
// up to 0.22 m for row 33, whose rotations reach 27 arc seconds.
// Pure functions over a constant table; callable from any thread.

#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/export.h>
#include <cstdint>
#include <string_view>

namespace vek {

/// One geodetic datum with the parameters that take it to WGS 84.
///  - Name: the datum's name, at most 33 characters (string[33]);
///  - Area: the region the parameter set applies to, at most 35 characters (string[35]);
///  - Ellipsoid: the datum's ellipsoid;
///  - DX, DY, DZ: translations, metres;
///  - Scale: scale difference, parts per million;
///  - RX, RY, RZ: rotations, arc seconds, position-vector convention (see above).
/// Names and areas are ASCII (one byte each in Windows-1252). Several names occur in many rows
/// with different areas; the number, not the name, identifies a row.
struct TGeoDatum {
  std::string_view Name;
  std::string_view Area;
  TGeoEllipsoid Ellipsoid;
  double DX, DY, DZ;
  double Scale;
  double RX, RY, RZ;
};

/// Number of datums in the table; valid datum numbers are 1..GeoDatumCount.
inline constexpr std::int32_t GeoDatumCount = 271;
/// Number of the datum "WORLD GEODETIC SYSTEM 1984", the frame every row transforms to.
inline constexpr std::int32_t GeoDatumWGS84 = 269;

/// The datum table, indexed by datum number 1..271 (the numbers stored files and callers use).
class VEK_GEOBASICS_EXPORT TGeoDatumTable {
 public:
  /// The datum with the given number (1..271). Raises EVEKGeoBasicsError "invalid datum number"
  /// for any other number.
  const TGeoDatum& operator[](std::int32_t number) const;
  /// Number of rows (271).
  static constexpr std::int32_t size() { return GeoDatumCount; }
  /// The rows in number order (the first is datum 1), for iteration.
  const TGeoDatum* begin() const;
  const TGeoDatum* end() const;
};

/// The 271 datums, numbered 1..271.
extern VEK_GEOBASICS_EXPORT const TGeoDatumTable GeoDatumData;

/// Status codes of HelmertTransform.
inline constexpr std::int32_t HelmertOK = 0;
inline constexpr std::int32_t HelmertInvalidSource = -1;
inline constexpr std::int32_t HelmertInvalidTarget = -2;
inline constexpr std::int32_t HelmertInvalidLatitude = -3;
inline constexpr std::int32_t HelmertInvalidLongitude = -4;

/// Transforms a position (latitude, longitude in degrees, ellipsoidal height in metres) from datum
/// `source` to datum `target` (numbers 1..271) through earth-centred coordinates. Returns
///   0 success;
///  −1 source outside 1..271;  −2 target outside 1..271;
///  −3 Lat not within −90..90 (NaN included);  −4 Long not within −180..180 (NaN included).
/// The checks run in this order and a later failing check replaces an earlier code. When either
/// datum number is invalid nothing is computed and the outputs are left untouched; with valid
/// datums the outputs are always written, also when the status is −3 or −4.
VEK_GEOBASICS_EXPORT std::int32_t HelmertTransform(std::int32_t source, double Lat, double Long, double Height,
                                                   std::int32_t target, double& outLat, double& outLong,
                                                   double& outHeight);

/// English meaning of a HelmertTransform status ("success", "invalid source datum number", ...).
VEK_GEOBASICS_EXPORT std::string_view HelmertStatusText(std::int32_t status);

}  // namespace vek
