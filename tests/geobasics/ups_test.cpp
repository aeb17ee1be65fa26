// UPS: the fixed points of the grid, round trips across both caps, and a cross-check against
// GeographicLib's polar stereographic projection on several ellipsoids.

#include <gtest/gtest.h>
#include <GeographicLib/PolarStereographic.hpp>

#include <vek/geobasics/ups.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vek {
namespace {

using enum TGeoEllipsoid;
constexpr double kDeg = std::numbers::pi / 180;

// Ground distance in metres between two positions near each other (degrees); longitudes are
// compared modulo 360 and weighted by the cosine of the latitude, so the pole itself is exact.
double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
  // std::remainder folds the difference into −180..180, so longitudes 179 and −179 are 2° apart,
  // not 358°.
  double dlon = std::remainder(lon2 - lon1, 360.0);
  // At a pole the cosine is about 0, so the longitude difference drops out and any longitude there
  // counts as the same point.
  return 6371000 * kDeg * std::hypot(lat2 - lat1, dlon * std::cos(lat1 * kDeg));
}

TEST(UPS, FixedPointsOfTheGrid) {
  double x, y;
  // Both poles land on the grid origin whatever their longitude.
  LatLongToUPS(90, 0, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000);
  EXPECT_EQ(y, 2000000);
  LatLongToUPS(-90, 123, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000);
  EXPECT_EQ(y, 2000000);

  // On the northern cap longitude 0 runs down the grid (y falls), 90 to +x, −90 to −x, and ±180
  // up; the southern cap turns longitude 0 upward instead.
  LatLongToUPS(85, 0, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000);
  EXPECT_LT(y, 2000000);
  LatLongToUPS(85, 90, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000);
  EXPECT_GT(x, 2000000);
  LatLongToUPS(-85, 0, gelWGS84, x, y);  // the southern grid's north points to longitude 0
  EXPECT_EQ(x, 2000000);
  EXPECT_GT(y, 2000000);
  LatLongToUPS(85, -90, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000);
  EXPECT_LT(x, 2000000);

  for (double lon : {180.0, -180.0}) {
    LatLongToUPS(85, lon, gelWGS84, x, y);
    EXPECT_EQ(x, 2000000) << lon;
    EXPECT_GT(y, 2000000) << lon;
  }
  // 270 is brought to -90 by one turn.
  LatLongToUPS(85, 270, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000);
  EXPECT_LT(x, 2000000);
}

TEST(UPS, KnownPointAndItsWayBack) {
  double x, y;
  // Longitude −45 lies on the grid diagonal here, so x and y come out equal, both below 2,000,000.
  LatLongToUPS(87, -45, gelWGS84, x, y);
  EXPECT_NEAR(x, 1764431.275, 0.0005);
  EXPECT_NEAR(y, 1764431.275, 0.0005);
  double lat, lon;
  // The grid coordinates alone do not say which cap they belong to, so the hemisphere is passed:
  // false is the north.
  UPSToLatLong(x, y, false, gelWGS84, lat, lon);
  EXPECT_NEAR(lat, 87, 1e-12);
  EXPECT_NEAR(lon, -45, 1e-12);
}

TEST(UPS, PolesGiveLongitudeZero) {
  double lat, lon;
  // Longitude has no value at a pole; the inverse reports 0 on both caps.
  UPSToLatLong(2000000, 2000000, false, gelWGS84, lat, lon);
  EXPECT_EQ(lat, 90);
  EXPECT_EQ(lon, 0);
  UPSToLatLong(2000000, 2000000, true, gelWGS84, lat, lon);
  EXPECT_EQ(lat, -90);
  EXPECT_EQ(lon, 0);
}

TEST(UPS, RoundTripAcrossBothCapsOnEveryEllipsoid) {
  double worst = 0;
  for (int e = 0; e < GeoEllipsoidCount; ++e) {
    const auto ell = static_cast<TGeoEllipsoid>(e);
    // 60° to 90° in 0.75° steps reaches the pole itself, with longitudes every 7.5°, on both caps.
    for (double lat = 60; lat <= 90; lat += 0.75)
      for (double lon = -180; lon < 180; lon += 7.5)
        for (const bool south : {false, true}) {
          const double la = south ? -lat : lat;
          double x, y, lat2, lon2;
          LatLongToUPS(la, lon, ell, x, y);
          UPSToLatLong(x, y, south, ell, lat2, lon2);
          worst = std::max(worst, GroundDistance(la, lon, lat2, lon2));
        }
  }
  std::printf("UPS round trip, 60..90 on all ellipsoids: %.3g m\n", worst);
  // 5e-9 m, i.e. five nanometres over the whole grid.
  EXPECT_LT(worst, 5e-9);
}

TEST(UPSReference, AgreesWithPolarStereographic) {
  double worstGrid = 0, worstInverse = 0;
  for (TGeoEllipsoid ell : {gelWGS84, gelInt24, gelClrk66, gelKrass40, gelBess41, gelSphere}) {
    const TEllipsoidAxes& ax = EllipsoidAxes(ell);
    // GeographicLib takes the flattening (a − b)/a, not its reciprocal, with the same UPS scale
    // factor, and works without a false origin, so the false easting and northing are added to its
    // output.
    const GeographicLib::PolarStereographic ps(ax.a, (ax.a - ax.b) / ax.a, UPSScaleFactor);
    for (double lat = 60; lat <= 90; lat += 0.5)
      for (double lon = -180; lon < 180; lon += 5)
        for (const bool south : {false, true}) {
          const double la = south ? -lat : lat;
          double x, y, xr, yr;
          LatLongToUPS(la, lon, ell, x, y);
          // Its first argument is true for the northern hemisphere, hence !south.
          ps.Forward(!south, la, lon, xr, yr);
          xr += UPSFalseEasting;
          yr += UPSFalseNorthing;
          worstGrid = std::max(worstGrid, std::hypot(x - xr, y - yr));
          double lat2, lon2;
          // The inverse is fed the reference grid values, so it is checked apart from this code's
          // forward projection.
          UPSToLatLong(xr, yr, south, ell, lat2, lon2);
          worstInverse = std::max(worstInverse, GroundDistance(la, lon, lat2, lon2));
        }
  }
  std::printf("UPS vs GeographicLib PolarStereographic: forward %.3g m, inverse %.3g m\n", worstGrid, worstInverse);
  EXPECT_LT(worstGrid, 5e-9);
  EXPECT_LT(worstInverse, 5e-9);
}

}  // namespace
}  // namespace vek
