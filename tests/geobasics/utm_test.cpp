/*
 * Tests UTM zone selection, including the latitude bands and the widened zones of Norway and
 * Svalbard, the central meridian of each zone, the forward projection at a known point and at both
 * false origins, the meridian arc length, and round trips within a zone on every ellipsoid.
 */
#include <gtest/gtest.h>

#include <vek/geobasics/utm.h>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

TEST(UTMZone, BandsAndWidenedZones) {
  struct Case {
    double lat, lon;
    int zone;
    char letter;
  };
  // Bands are 8° from C at −80, with X stretched to 84; −8 is still M and −8.01 is L. At 78° zones
  // 32, 34 and 36 do not exist: 8.9 is 31X, 9.0 is 33X, 42.0 is 38X. Longitude 180, latitudes
  // outside −80..84 and NaN give zone 0 with letter ' '.
  const Case cases[] = {
      {56.5, 5.0, 32, 'V'},  {56.5, 2.9, 31, 'V'},  {56.5, 12.0, 33, 'V'}, {78.0, 8.9, 31, 'X'},
      {78.0, 9.0, 33, 'X'},  {78.0, 21.0, 35, 'X'}, {78.0, 33.0, 37, 'X'}, {78.0, 41.9, 37, 'X'},
      {78.0, 42.0, 38, 'X'}, {78.0, -0.1, 30, 'X'}, {84.0, 0.0, 31, 'X'},  {84.01, 0.0, 0, ' '},
      {-80.0, 0.0, 31, 'C'}, {-80.01, 0.0, 0, ' '}, {0.0, 0.0, 31, 'N'},   {-0.1, 0.0, 31, 'M'},
      {8.0, 0.0, 31, 'P'},   {71.9, 0.0, 31, 'W'},  {72.0, 0.0, 31, 'X'},  {-8.0, 0.0, 31, 'M'},
      {-8.01, 0.0, 31, 'L'}, {0.0, 180.0, 0, ' '},  {0.0, -180.0, 1, 'N'}, {0.0, 179.999, 60, 'N'},
      {NAN, 0.0, 0, ' '},
  };
  for (const Case& c : cases) {
    // Preset to values that no case expects, so an output left unwritten fails.
    std::int32_t zone = -1;
    char letter = '?';
    GeoToUTMZone(c.lat, c.lon, zone, letter);
    EXPECT_EQ(zone, c.zone) << c.lat << ' ' << c.lon;
    EXPECT_EQ(letter, c.letter) << c.lat << ' ' << c.lon;
  }
  // The string overload joins the zone and its letter, and gives an empty string outside the UTM
  // area.
  EXPECT_EQ(GeoToUTMZone(48.2, 16.37), "33U");
  EXPECT_EQ(GeoToUTMZone(84.01, 0.0), "");
}

TEST(UTMZone, CentralMeridian) {
  // The result is in radians: zone 31 gives 6·31 − 183 = 3°.
  EXPECT_DOUBLE_EQ(UTMCentralMeridian(31), 3 * kDeg);
  EXPECT_DOUBLE_EQ(UTMCentralMeridian(1), -177 * kDeg);
  // Zones outside 1..60 give 0.
  EXPECT_EQ(UTMCentralMeridian(0), 0);
  EXPECT_EQ(UTMCentralMeridian(61), 0);
}

TEST(UTM, KnownPositionsAndFalseOrigins) {
  std::int32_t zone;
  double x, y;
  LatLongToUTM(48.2, 16.37, TGeoEllipsoid::gelWGS84, zone, x, y);
  EXPECT_EQ(zone, 33);
  EXPECT_NEAR(x, 601799.146, 0.0005);
  EXPECT_NEAR(y, 5339437.154, 0.0005);

  // A point on the equator at the central meridian of zone 31 lands exactly on the false easting
  // of 500,000.
  LatLongToUTM(0.0, 3.0, TGeoEllipsoid::gelWGS84, zone, x, y);
  EXPECT_EQ(x, 500000);
  EXPECT_EQ(y, 0);  // the equator is northing 0, not 10000000

  // Just south of the equator the southern false northing applies: 0.0001° is about 11 m, so y
  // lies less than 12 m below 10,000,000.
  LatLongToUTM(-0.0001, 3.0, TGeoEllipsoid::gelWGS84, zone, x, y);
  EXPECT_LT(y, 10000000);
  EXPECT_GT(y, 10000000 - 12);

  // Outside the UTM area: zone 0, projected about Greenwich.
  LatLongToUTM(85.0, 1.0, TGeoEllipsoid::gelWGS84, zone, x, y);
  EXPECT_EQ(zone, 0);
  // 1°E lies east of Greenwich, so x exceeds the false easting.
  EXPECT_GT(x, 500000);
}

TEST(UTM, MeridianArcAtEquatorAndQuadrant) {
  EXPECT_EQ(ArcLengthOfMeridian(0, TGeoEllipsoid::gelWGS84), 0);
  // Quarter meridian of WGS 84 (known value 10001965.729 m).
  EXPECT_NEAR(ArcLengthOfMeridian(std::numbers::pi / 2, TGeoEllipsoid::gelWGS84), 10001965.729, 0.001);
  // On a sphere the arc is R·φ.
  EXPECT_NEAR(ArcLengthOfMeridian(1.0, TGeoEllipsoid::gelSphere), 6370997.0, 1e-6);
}

TEST(UTM, RoundTripWithinZonesOnEveryEllipsoid) {
  double worst = 0;
  for (int e = 0; e < GeoEllipsoidCount; ++e) {
    const auto ell = static_cast<TGeoEllipsoid>(e);
    // −79.5 to 84 in 7.25° steps, with longitudes 12.1 to 17.9 about the central meridian of zone
    // 33.
    for (double lat = -79.5; lat <= 84; lat += 7.25) {
      for (double dlon = -2.9; dlon <= 2.9; dlon += 1.45) {
        const double lon = 15 + dlon;
        std::int32_t zone;
        double x, y, lat2, lon2;
        LatLongToUTM(lat, lon, ell, zone, x, y);
        // lat < 0 tells the inverse to remove the southern false northing.
        UTMToLatLong(x, y, zone, lat < 0, ell, lat2, lon2);
        // A degree is taken as 111 km, with longitude shortened by the cosine of the latitude.
        const double err = std::hypot((lat2 - lat) * 111000, (lon2 - lon) * 111000 * std::cos(lat * kDeg));
        worst = std::max(worst, err);
      }
    }
  }
  EXPECT_LT(worst, 1e-4) << "metres";
}

}  // namespace
}  // namespace vek
