// Earth-centred coordinates: axes and signs, the cases the closed formula leaves open (spheres,
// the polar axis), round trips over the globe, and a cross-check against GeographicLib's
// Geocentric on every ellipsoid.

#include <gtest/gtest.h>
#include <GeographicLib/Geocentric.hpp>

#include <vek/geobasics/cartesian.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace vek {
namespace {

using enum TGeoEllipsoid;
constexpr double kDeg = std::numbers::pi / 180;

TEST(Cartesian, AxesOfTheFrame) {
  double X, Y, Z;
  GeoToCartesian(0, 0, 0, gelWGS84, X, Y, Z);
  EXPECT_EQ(X, 6378137);
  EXPECT_EQ(Y, 0);
  EXPECT_EQ(Z, 0);
  // Angles are reduced exactly in degrees: the axes come out exactly.
  GeoToCartesian(0, 90, 100, gelWGS84, X, Y, Z);
  EXPECT_EQ(X, 0);
  EXPECT_EQ(Y, 6378237);
  GeoToCartesian(0, -180, 0, gelWGS84, X, Y, Z);
  EXPECT_EQ(X, -6378137);
  EXPECT_EQ(Y, 0);
  GeoToCartesian(90, 0, 0, gelWGS84, X, Y, Z);
  EXPECT_NEAR(Z, 6356752.314245, 1e-8);
  EXPECT_EQ(X, 0);
  GeoToCartesian(-90, 0, 10, gelWGS84, X, Y, Z);
  EXPECT_NEAR(Z, -6356762.314245, 1e-8);
}

TEST(Cartesian, LongitudeQuadrantsAndTheAntimeridian) {
  struct Case {
    double X, Y, lon;
  };
  const Case cases[] = {{-4e6, 4e6, 135}, {-4e6, -4e6, -135}, {4e6, -4e6, -45}, {4e6, 4e6, 45},
                        {-6e6, 0.0, 180}, {-6e6, -0.0, 180},  {0, -6e6, -90}};
  for (const Case& c : cases) {
    double lat, lon, h;
    CartesianToGeo(c.X, c.Y, 1e6, gelWGS84, lat, lon, h);
    EXPECT_DOUBLE_EQ(lon, c.lon) << c.X << ' ' << c.Y;
  }
}

TEST(Cartesian, PolarAxisAndCentre) {
  struct Case {
    double Z, lat, h;
  };
  const double b = 6356752.314245;
  const Case cases[] = {{b + 10, 90, 10}, {-(b - 5), -90, -5}, {0, 90, -b}, {1, 90, 1 - b}};
  for (const Case& c : cases) {
    double lat = -1, lon = -1, h = -1;
    CartesianToGeo(0, 0, c.Z, gelWGS84, lat, lon, h);
    EXPECT_EQ(lat, c.lat) << c.Z;
    EXPECT_EQ(lon, 0) << c.Z;
    EXPECT_NEAR(h, c.h, 1e-9) << c.Z;
  }
  // Just off the axis the formula takes over and agrees with the limit.
  double lat, lon, h;
  CartesianToGeo(1e-300, 0, b, gelWGS84, lat, lon, h);
  EXPECT_EQ(lat, 90);
  EXPECT_NEAR(h, 0, 1e-8);
}

TEST(Cartesian, SpheresUseTheSphericalFormulas) {
  for (TGeoEllipsoid s : {gelSphere, gelAuthSph, gelInt24AuthSph, gelPopVisSphere}) {
    const double R = EllipsoidAxes(s).a;
    double lat, lon, h;
    CartesianToGeo(3e6, 4e6, 5e6, s, lat, lon, h);
    ASSERT_TRUE(std::isfinite(lat) && std::isfinite(h));
    EXPECT_NEAR(lat, 45, 1e-12);
    EXPECT_NEAR(lon, std::atan2(4.0, 3.0) / kDeg, 1e-12);
    EXPECT_NEAR(h, std::sqrt(50e12) - R, 1e-8);
    double X, Y, Z;
    GeoToCartesian(lat, lon, h, s, X, Y, Z);
    EXPECT_NEAR(X, 3e6, 1e-8);
    EXPECT_NEAR(Y, 4e6, 1e-8);
    EXPECT_NEAR(Z, 5e6, 1e-8);
  }
}

// Largest disagreement of CartesianToGeo with the exact inverse over heights in [hMin, hMax]:
// latitude/longitude as ground distance (m) and height (m).
struct InverseErrors {
  double horizontal = 0, height = 0;
};

InverseErrors RoundTripErrors(double hMin, double hMax) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> la(-90, 90), lo(-180, 180), he(hMin, hMax);
  InverseErrors e;
  for (int i = 0; i < 200000; ++i) {
    const auto ell = static_cast<TGeoEllipsoid>(i % GeoEllipsoidCount);
    const TEllipsoidAxes& ax = EllipsoidAxes(ell);
    const GeographicLib::Geocentric ref(ax.a, (ax.a - ax.b) / ax.a);
    const double lat = la(rng), lon = lo(rng), h = he(rng);
    double X, Y, Z, lat2, lon2, h2;
    ref.Forward(lat, lon, h, X, Y, Z);
    CartesianToGeo(X, Y, Z, ell, lat2, lon2, h2);
    const double dlon = std::remainder(lon2 - lon, 360.0) * std::cos(lat * kDeg);
    e.horizontal = std::max(e.horizontal, 6371000 * kDeg * std::hypot(lat2 - lat, dlon));
    e.height = std::max(e.height, std::abs(h2 - h));
  }
  return e;
}

TEST(CartesianReference, ForwardAgreesWithGeocentricOnEveryEllipsoid) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> la(-90, 90), lo(-180, 180), he(-10000, 100000);
  double worst = 0;
  for (int i = 0; i < 100000; ++i) {
    const auto ell = static_cast<TGeoEllipsoid>(i % GeoEllipsoidCount);
    const TEllipsoidAxes& ax = EllipsoidAxes(ell);
    const GeographicLib::Geocentric ref(ax.a, (ax.a - ax.b) / ax.a);
    const double lat = la(rng), lon = lo(rng), h = he(rng);
    double X, Y, Z, Xr, Yr, Zr;
    GeoToCartesian(lat, lon, h, ell, X, Y, Z);
    ref.Forward(lat, lon, h, Xr, Yr, Zr);
    worst = std::max(worst, std::hypot(X - Xr, Y - Yr, Z - Zr));
  }
  std::printf("GeoToCartesian vs Geocentric::Forward: %.3g m\n", worst);
  EXPECT_LT(worst, 1e-8);
}

TEST(CartesianReference, ClosedFormulaAccuracyByHeight) {
  // Bounds a little above the measured worst cases (printed), per band of heights.
  struct Band {
    double hMin, hMax, horizontal, height;
  };
  const Band bands[] = {
      {-10000, 10000, 2e-6, 1e-8},      // the earth's surface
      {10000, 1000000, 2e-6, 1e-8},     // aircraft to low orbit
      {1000000, 40000000, 1e-6, 5e-8},  // up to geostationary orbit
  };
  for (const Band& b : bands) {
    const InverseErrors e = RoundTripErrors(b.hMin, b.hMax);
    std::printf("CartesianToGeo vs Geocentric, heights %.0f..%.0f m: horizontal %.3g m, height %.3g m\n", b.hMin,
                b.hMax, e.horizontal, e.height);
    EXPECT_LT(e.horizontal, b.horizontal) << b.hMin;
    EXPECT_LT(e.height, b.height) << b.hMin;
  }
}

TEST(Cartesian, ReverseOfGeocentricCoordinatesKeepsDirection) {
  // Geocentric coordinates of a point come back with the same longitude quadrant and
  // latitude sign everywhere on the globe.
  for (double lat = -89.5; lat < 90; lat += 1)
    for (double lon = -179.5; lon < 180; lon += 1) {
      double X, Y, Z, lat2, lon2, h2;
      GeoToCartesian(lat, lon, 0, gelClrk80, X, Y, Z);
      CartesianToGeo(X, Y, Z, gelClrk80, lat2, lon2, h2);
      ASSERT_NEAR(lat2, lat, 1e-10) << lat << ' ' << lon;
      ASSERT_NEAR(lon2, lon, 1e-10) << lat << ' ' << lon;
      ASSERT_NEAR(h2, 0, 1e-7) << lat << ' ' << lon;
    }
}

}  // namespace
}  // namespace vek
