#pragma once
// Transverse Mercator and the Universal Transverse Mercator grid.
//
// The projection is the classical series in the third flattening n = (a − b)/(a + b), carried to
// the eighth power of the longitude difference. Within a standard 6° zone it agrees with an exact
// transverse Mercator to a few hundredths of a millimetre; the error grows quickly beyond ±3° from
// the central meridian (the widened zones of Norway and Svalbard reach 6°). None of these
// functions raises an error or returns a status; out-of-range input is described per function.
// All functions are pure and may be called from any thread.

#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/export.h>
#include <cstdint>
#include <string>

namespace vek {

/// Scale factor of UTM on the central meridian.
inline constexpr double UTMScaleFactor = 0.9996;
/// False easting of UTM, metres.
inline constexpr double UTMFalseEasting = 500000.0;
/// False northing of UTM in the southern hemisphere, metres.
inline constexpr double UTMFalseNorthingSouth = 10000000.0;

/// UTM zone (1..60) and latitude band letter ('C'..'X', without 'I' and 'O') of a position in
/// degrees. Outside −80 ≤ Lat ≤ 84 and −180 ≤ Long < 180 the zone is 0 and the letter a blank.
/// The widened zones apply: 32 in band V for 3 ≤ Long < 12, and 31/33/35/37 in band X for 0 ≤ Long < 42.
VEK_GEOBASICS_EXPORT void GeoToUTMZone(double Lat, double Long, std::int32_t& zone, char& letter);

/// The zone number followed by the band letter ("33U"), or the empty string outside the UTM area.
VEK_GEOBASICS_EXPORT std::string GeoToUTMZone(double Lat, double Long);

/// Length of the meridian arc from the equator to latitude phi (radians), metres.
VEK_GEOBASICS_EXPORT double ArcLengthOfMeridian(double phi, TGeoEllipsoid ellipsoid);

/// Central meridian of a UTM zone in radians (6·zone − 183 degrees); 0 for a zone outside 1..60.
VEK_GEOBASICS_EXPORT double UTMCentralMeridian(std::int32_t zone);

/// Geographic position (phi, lambda, radians) to unscaled transverse Mercator coordinates about
/// the central meridian lambda0 (radians): x east of the meridian, y north of the equator, metres.
VEK_GEOBASICS_EXPORT void LatLongToTM(double phi, double lambda, double lambda0, TGeoEllipsoid ellipsoid, double& x,
                                      double& y);

/// Unscaled transverse Mercator coordinates (metres) about lambda0 (radians) to latitude phi and
/// longitude lambda in radians.
VEK_GEOBASICS_EXPORT void TMToLatLong(double x, double y, double lambda0, TGeoEllipsoid ellipsoid, double& phi,
                                      double& lambda);

/// UTM easting x and northing y (metres) in a zone and hemisphere to latitude and longitude in
/// degrees. A zone outside 1..60 computes about the Greenwich meridian.
VEK_GEOBASICS_EXPORT void UTMToLatLong(double x, double y, std::int32_t zone, bool south, TGeoEllipsoid ellipsoid,
                                       double& Lat, double& Long);

/// Latitude and longitude (degrees) to UTM zone, easting x and northing y (metres). The zone is
/// chosen by GeoToUTMZone; outside the UTM area the zone is 0 and the position is projected about
/// the Greenwich meridian. Negative northings get the southern false northing; the hemisphere is
/// not an output (take it from the sign of the latitude).
VEK_GEOBASICS_EXPORT void LatLongToUTM(double Lat, double Long, TGeoEllipsoid ellipsoid, std::int32_t& zone, double& x,
                                       double& y);

}  // namespace vek
