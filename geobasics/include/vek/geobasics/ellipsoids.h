#pragma once
// The catalogue of reference ellipsoids and the conversions between ellipsoid parameters.

#include <vek/geobasics/export.h>
#include <array>
#include <cstdint>
#include <string>

namespace vek {

/// The 61 reference ellipsoids, ordinals 0..60, one byte wherever a record stores one.
enum class TGeoEllipsoid : std::uint8_t {
  gelWGS84 = 0,
  gelWGS72 = 1,
  gelWGS66 = 2,
  gelWGS60 = 3,
  gelClrk80RGS = 4,
  gelClrk66 = 5,
  gelBess41 = 6,
  gelBess41Jap = 7,
  gelBess41Nam = 8,
  gelNewInt67 = 9,
  gelInt24 = 10,
  gelEver69 = 11,
  gelEver56 = 12,
  gelEver48 = 13,
  gelEver30Ind = 14,
  gelEverPak = 15,
  gelEverest = 16,
  gelGRS80 = 17,
  gelAiry30 = 18,
  gelModifAiry = 19,
  gelFish68 = 20,
  gelFish60 = 21,
  gelModifFish60 = 22,
  gelAuNat65 = 23,
  gelKrass40 = 24,
  gelHough60 = 25,
  gelSphere = 26,
  gelIndo74 = 27,
  gelHelm06 = 28,
  gelSGS85 = 29,
  gelSAm69 = 30,
  gelATS77 = 31,
  gelAuthSph = 32,
  gelBesselMod = 33,
  gelCGCS2000 = 34,
  gelClrk58 = 35,
  gelClrk66Mich = 36,
  gelClrk80 = 37,
  gelClrk80Arc = 38,
  gelClrk80Benoit = 39,
  gelClrk80IGN = 40,
  gelClrk80intfoot = 41,
  gelClrk80SGA22 = 42,
  gelDan76 = 43,
  gelEver30 = 44,
  gelEver75 = 45,
  gelGEM10C = 46,
  gelGRS67 = 47,
  gelGRS67Mod = 48,
  gelHughes80 = 49,
  gelIAG75 = 50,
  gelInt24AuthSph = 51,
  gelOSU86F = 52,
  gelOSU91A = 53,
  gelPlessis17 = 54,
  gelPopVisSphere = 55,
  gelPZ90 = 56,
  gelStruve60 = 57,
  gelWarOffice = 58,
  gelHongKong63 = 59,
  gelNahrwan29 = 60
};

/// Number of ellipsoids in the catalogue.
inline constexpr int GeoEllipsoidCount = 61;

/// Hemisphere of a UTM position (one byte). The UTM and UPS functions take it as a Boolean
/// south flag instead (true for hemiSouth).
enum class THemisphere : std::uint8_t { hemiNorth = 0, hemiSouth = 1 };

/// Semi-major axis a and semi-minor axis b of an ellipsoid, metres.
struct TEllipsoidAxes {
  double a;
  double b;
};

/// Identifier of each ellipsoid: the enumerator's own name, e.g. "gelWGS84". Calibration files
/// store an ellipsoid as this text.
extern VEK_GEOBASICS_EXPORT const std::array<std::string, GeoEllipsoidCount> GeoEllipsoidId;
/// Display name of each ellipsoid, e.g. "WGS 1984".
extern VEK_GEOBASICS_EXPORT const std::array<std::string, GeoEllipsoidCount> GeoEllipsoidName;
/// Axes of each ellipsoid, exactly as published; flattening and eccentricity are derived.
extern VEK_GEOBASICS_EXPORT const std::array<TEllipsoidAxes, GeoEllipsoidCount> GeoEllipsoidData;

/// The axes of an ellipsoid.
inline const TEllipsoidAxes& EllipsoidAxes(TGeoEllipsoid e) { return GeoEllipsoidData[static_cast<std::size_t>(e)]; }

/// Semi-minor axis from semi-major axis a (m) and reciprocal flattening rf (0 = sphere: returns a).
/// Raises EVEKGeoBasicsError "invalid reciprocal flattening" when rf < 0.
VEK_GEOBASICS_EXPORT double EllipsoidMinAxFlat(double a, double rf);

/// Semi-minor axis a·√(1 − e2) from semi-major axis a (m) and squared eccentricity e2.
/// Raises EVEKGeoBasicsError "invalid eccentricity" when e2 < 0 or e2 > 1 (a semi-minor axis
/// needs 0 ≤ e2 ≤ 1; the square root of a negative number has no meaning here).
VEK_GEOBASICS_EXPORT double EllipsoidMinAxEcc(double a, double e2);

/// Squared first eccentricity 1 − b²/a² of a catalogue ellipsoid (0 for the spheres).
VEK_GEOBASICS_EXPORT double GeoEllEccSquared(TGeoEllipsoid ellipsoid);
/// Squared first eccentricity from two axes in either order (symmetric in its arguments).
VEK_GEOBASICS_EXPORT double GeoEllEccSquared(double axis1, double axis2);
/// Squared first eccentricity 2f − f² from a reciprocal flattening rf (rf = 0: sphere, 0).
VEK_GEOBASICS_EXPORT double GeoEllEccSquared(double rf);

/// Reciprocal flattening 1/(1 − b/a) of a catalogue ellipsoid; 0 for a sphere.
VEK_GEOBASICS_EXPORT double RecipFlattening(TGeoEllipsoid ellipsoid);
/// Reciprocal flattening from semi-major axis a and semi-minor axis b (not symmetric); 0 when b = a.
VEK_GEOBASICS_EXPORT double RecipFlattening(double a, double b);
/// Reciprocal flattening 1/(1 − √(1 − e2)) from a squared eccentricity; 0 when e2 = 0.
/// Raises EVEKGeoBasicsError "invalid eccentricity" when e2 < 0 or e2 > 1.
VEK_GEOBASICS_EXPORT double RecipFlattening(double e2);

}  // namespace vek
