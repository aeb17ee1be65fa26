#pragma once
// Geographic coordinates with ellipsoidal height and earth-centred Cartesian coordinates.
//
// X, Y and Z are metres in an earth-centred frame: Z towards the north pole, X towards latitude
// 0, longitude 0, Y towards latitude 0, longitude 90° east. Latitude and longitude are degrees,
// heights ellipsoidal heights in metres. The way back is a closed formula (Bowring's, with one
// evaluation of the parametric latitude) and needs no iteration: from the earth's surface up to
// geostationary height it reproduces the exact inverse to 2e-6 m horizontally (about 1.5e-11
// degrees) and 3e-8 m in height (measured against GeographicLib on all 61 ellipsoids; see the
// README). Neither function checks its arguments or raises an error (except "invalid ellipsoid"
// for a value outside the enumeration). Pure; callable from any thread.

#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/export.h>

namespace vek {

/// Latitude, longitude (degrees) and ellipsoidal height (metres) to earth-centred X, Y, Z
/// (metres) on an ellipsoid. Any latitude and longitude are accepted; −90 ≤ Lat ≤ 90 is the
/// meaningful range. Angles are reduced
/// exactly in degrees before the sine and cosine, so multiples of 90° give exact axes (Lat ±90
/// gives X = Y = 0; Long 90 gives X = 0).
VEK_GEOBASICS_EXPORT void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid ellipsoid, double& X,
                                         double& Y, double& Z);

/// Earth-centred X, Y, Z (metres) to latitude, longitude (degrees) and ellipsoidal height
/// (metres) on an ellipsoid. Long is in (−180, 180]. Cases the closed formula leaves open:
///  - on the four spheres (gelSphere, gelAuthSph, gelInt24AuthSph, gelPopVisSphere) the
///    flattening is 0 and the result is the spherical one: Lat = atan(Z/p), Height = r − a;
///  - on the polar axis (X = Y = 0) Lat is 90 for Z ≥ 0 and −90 for Z < 0, Long is 0 and
///    Height is |Z| − b (b the semi-minor axis); the centre of the earth gives Lat 90,
///    Height −b.
/// Within about 43 km of the axis deep inside the earth (p < e²·a) the geodetic latitude is not
/// unique and the result is one of the candidates. Non-finite input gives non-finite output.
VEK_GEOBASICS_EXPORT void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid ellipsoid, double& Lat,
                                         double& Long, double& Height);

}  // namespace vek
