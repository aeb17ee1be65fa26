// Cross-checks of the transverse Mercator series against GeographicLib's exact and
// sixth-order implementations. The series is exact to its truncation order only, so the
// bounds are the measured worst cases of this grid rounded up a little; the measured
// figures are printed so that a change in accuracy is visible.

#include <gtest/gtest.h>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <vek/geobasics/utm.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kMetresPerDegree = 111320;

// Ground distance in metres between two nearby positions given in degrees.
double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
  return std::hypot((lat2 - lat1) * kMetresPerDegree, (lon2 - lon1) * kMetresPerDegree * std::cos(lat1 * kDeg));
}

struct Errors {
  double forward = 0, inverse = 0, roundTrip = 0;  // metres
};

// Projects the grid lat × (cm + dlon) about central meridian cm in zone `zone` both with the
// series and with `reference`, and returns the largest disagreements.
template <typename Reference>
Errors Compare(const Reference& reference, TGeoEllipsoid ell, int zone, double latFrom, double latTo, double latStep,
               double dlonMax, double dlonStep) {
  Errors e;
  const double cm = 6.0 * zone - 183;
  for (double lat = latFrom; lat <= latTo + 1e-9; lat += latStep) {
    for (double dlon = -dlonMax; dlon <= dlonMax + 1e-9; dlon += dlonStep) {
      const double lon = cm + dlon;
      double x, y;
      LatLongToTM(lat * kDeg, lon * kDeg, UTMCentralMeridian(zone), ell, x, y);
      x = x * UTMScaleFactor + UTMFalseEasting;
      y = y * UTMScaleFactor;
      double xRef, yRef;
      reference.Forward(cm, lat, lon, xRef, yRef);
      xRef += UTMFalseEasting;
      e.forward = std::max(e.forward, std::hypot(x - xRef, y - yRef));

      const bool south = yRef < 0;
      double latBack, lonBack;
      UTMToLatLong(xRef, south ? yRef + UTMFalseNorthingSouth : yRef, zone, south, ell, latBack, lonBack);
      e.inverse = std::max(e.inverse, GroundDistance(lat, lon, latBack, lonBack));
      UTMToLatLong(x, south ? y + UTMFalseNorthingSouth : y, zone, south, ell, latBack, lonBack);
      e.roundTrip = std::max(e.roundTrip, GroundDistance(lat, lon, latBack, lonBack));
    }
  }
  return e;
}

TEST(UTMReference, EveryStandardZoneAgainstExactTransverseMercator) {
  const GeographicLib::TransverseMercatorExact exact(6378137.0, 1 / 298.257223563, UTMScaleFactor);
  Errors worst;
  for (int zone = 1; zone <= 60; ++zone) {
    const Errors e = Compare(exact, TGeoEllipsoid::gelWGS84, zone, -80, 84, 1.0, 3.0, 0.5);
    worst.forward = std::max(worst.forward, e.forward);
    worst.inverse = std::max(worst.inverse, e.inverse);
    worst.roundTrip = std::max(worst.roundTrip, e.roundTrip);
  }
  std::printf("standard zones, mm: forward %.4f inverse %.4f round trip %.4f\n", worst.forward * 1e3,
              worst.inverse * 1e3, worst.roundTrip * 1e3);
  EXPECT_LT(worst.forward, 0.02e-3);
  EXPECT_LT(worst.inverse, 0.005e-3);
  EXPECT_LT(worst.roundTrip, 0.015e-3);
}

TEST(UTMReference, WidenedZonesOfNorwayAndSvalbard) {
  // Zones 31X..37X and 32V reach up to 6° from their central meridian north of 56°.
  const GeographicLib::TransverseMercatorExact exact(6378137.0, 1 / 298.257223563, UTMScaleFactor);
  const Errors e = Compare(exact, TGeoEllipsoid::gelWGS84, 33, 56, 84, 0.5, 6.0, 0.5);
  std::printf("widened zones, mm: forward %.4f inverse %.4f round trip %.4f\n", e.forward * 1e3, e.inverse * 1e3,
              e.roundTrip * 1e3);
  EXPECT_LT(e.forward, 0.015e-3);
  EXPECT_LT(e.roundTrip, 0.5e-3);
}

TEST(UTMReference, EveryEllipsoidAgainstSixthOrderSeries) {
  Errors worst;
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    const TEllipsoidAxes& axes = GeoEllipsoidData[i];
    const GeographicLib::TransverseMercator tm(axes.a, (axes.a - axes.b) / axes.a, UTMScaleFactor);
    const Errors e = Compare(tm, static_cast<TGeoEllipsoid>(i), 1 + (i % 60), -80, 84, 4.0, 3.0, 1.0);
    worst.forward = std::max(worst.forward, e.forward);
    worst.roundTrip = std::max(worst.roundTrip, e.roundTrip);
  }
  std::printf("all ellipsoids, mm: forward %.4f round trip %.4f\n", worst.forward * 1e3, worst.roundTrip * 1e3);
  EXPECT_LT(worst.forward, 0.02e-3);
  EXPECT_LT(worst.roundTrip, 0.015e-3);
}

TEST(UTMReference, ZoneSelectionMatchesStandardZones) {
  // Including the widened zones of bands V and X.
  for (double lat = -80; lat < 84; lat += 0.25)
    for (double lon = -180; lon < 180; lon += 0.25) {
      std::int32_t zone;
      char letter;
      GeoToUTMZone(lat, lon, zone, letter);
      ASSERT_EQ(zone, GeographicLib::UTMUPS::StandardZone(lat, lon)) << lat << ' ' << lon;
    }
}

}  // namespace
}  // namespace vek
