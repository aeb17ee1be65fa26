#pragma once
// Universal Polar Stereographic (UPS) grid of the polar caps.
//
// The projection is the ellipsoidal polar stereographic projection with scale factor 0.994 at
// the pole and a false origin of 2000000 m in both coordinates; the inverse solves for the
// colatitude by Newton's method (six steps). Coordinates are metres, angles degrees; the cap is
// chosen by the sign of the latitude on the way there and by a south flag on the way back.
// Neither function raises an error or checks its arguments. Pure; callable from any thread.

#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/export.h>

namespace vek {

/// Scale factor of UPS at the pole.
inline constexpr double UPSScaleFactor = 0.994;
/// False easting of UPS, metres.
inline constexpr double UPSFalseEasting = 2000000.0;
/// False northing of UPS, metres.
inline constexpr double UPSFalseNorthing = 2000000.0;

/// Latitude and longitude (degrees) to UPS easting x and northing y (metres) on an ellipsoid.
/// Lat ≥ 0 projects onto the northern cap (grid north towards longitude 180°), Lat < 0 onto the
/// southern cap (grid north towards longitude 0°). Long is brought into −180 ≤ Long < 180 by one
/// turn (so 180 and −180 are the same meridian, x = 2000000 exactly); Long = ±90 gives
/// y = 2000000 exactly and the pole gives x = y = 2000000. The projection is meant for the caps
/// (|Lat| ≥ 80 or so); it computes for any latitude in −90..90 but distorts strongly towards the
/// equator. Latitudes outside −90..90 give meaningless results.
VEK_GEOBASICS_EXPORT void LatLongToUPS(double Lat, double Long, TGeoEllipsoid ellipsoid, double& x, double& y);

/// UPS easting x and northing y (metres) of the cap given by `south` to latitude and longitude
/// in degrees (−90 ≤ Lat ≤ 90, −180 ≤ Long ≤ 180). Six Newton steps on the colatitude reproduce
/// LatLongToUPS to double precision across the caps. At the pole itself (x = y = 2000000),
/// where every meridian meets, the longitude is returned as 0.
VEK_GEOBASICS_EXPORT void UPSToLatLong(double x, double y, bool south, TGeoEllipsoid ellipsoid, double& Lat,
                                       double& Long);

}  // namespace vek
