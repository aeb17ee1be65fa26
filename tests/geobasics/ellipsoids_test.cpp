/*
 * Checks the ellipsoid catalogue and the figures derived from it: the identifiers, names and axes
 * of each row, eccentricity squared and reciprocal flattening taken from the stored axes or from a
 * single parameter, and the minor-axis conversions with their error messages. ExpectGeoError runs
 * a callable and passes only when it throws EVEKGeoBasicsError with exactly the given text.
 */
#include <gtest/gtest.h>

#include <vek/geobasics/ellipsoids.h>
#include <vek/support/errors.h>
#include <set>

namespace vek {
namespace {

// Expects an EVEKGeoBasicsError whose whole message is `message`.
template <typename F>
void ExpectGeoError(F&& f, const char* message) {
  try {
    // Called inside the try, so an exception of any other type is not caught here and leaves the
    // callable as an unexpected exception, not as a wrong message.
    f();
    // Reached only if the callable returned normally; ADD_FAILURE records the failure without
    // aborting, so the checks after it still run.
    ADD_FAILURE() << "no error, expected \"" << message << '"';
  } catch (const EVEKGeoBasicsError& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(Ellipsoids, CatalogueShape) {
  EXPECT_EQ(GeoEllipsoidId[0], "gelWGS84");
  EXPECT_EQ(GeoEllipsoidId[41], "gelClrk80intfoot");
  EXPECT_EQ(GeoEllipsoidName[23], "Australian Nat 1965");
  EXPECT_EQ(GeoEllipsoidId[60], "gelNahrwan29");
  // The set drops duplicates, so the identifiers must yield 61 distinct strings.
  EXPECT_EQ(std::set<std::string>(GeoEllipsoidId.begin(), GeoEllipsoidId.end()).size(), 61u);
  std::set<int> spheres;
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    const TEllipsoidAxes& e = GeoEllipsoidData[i];
    EXPECT_GE(e.a, e.b) << GeoEllipsoidId[i];
    EXPECT_GT(e.b, 6.35e6) << GeoEllipsoidId[i];
    // Exact equality of the axes marks a sphere, and the spheres must be exactly rows 26, 32, 51
    // and 55.
    if (e.a == e.b) spheres.insert(i);
  }
  EXPECT_EQ(spheres, (std::set<int>{26, 32, 51, 55}));
  // Rows that share axes stay distinct values.
  EXPECT_EQ(GeoEllipsoidData[23].b, GeoEllipsoidData[30].b);
  EXPECT_EQ(static_cast<int>(TGeoEllipsoid::gelCGCS2000), 34);
  // The enum is stored in one byte.
  EXPECT_EQ(sizeof(TGeoEllipsoid), 1u);
}

TEST(Ellipsoids, DerivedFiguresFromStoredAxes) {
  const double a = 6378137.0, b = 6356752.314245;
  // EXPECT_EQ rather than NEAR: e² must come out bit for bit as 1 − b²/a² of the stored axes.
  EXPECT_EQ(GeoEllEccSquared(TGeoEllipsoid::gelWGS84), 1 - (b * b) / (a * a));
  EXPECT_EQ(RecipFlattening(TGeoEllipsoid::gelWGS84), 1 / (1 - b / a));
  EXPECT_NEAR(RecipFlattening(TGeoEllipsoid::gelWGS84), 298.257223563, 1e-6);
  EXPECT_EQ(GeoEllEccSquared(a, b), GeoEllEccSquared(b, a));
  EXPECT_EQ(GeoEllEccSquared(TGeoEllipsoid::gelSphere), 0);
  EXPECT_EQ(RecipFlattening(TGeoEllipsoid::gelSphere), 0);
  // The one-argument overload takes a reciprocal flattening: 0 gives e² 0, and 298.257223563
  // reproduces the WGS 84 e² to 1e-12.
  EXPECT_EQ(GeoEllEccSquared(0.0), 0);
  EXPECT_NEAR(GeoEllEccSquared(298.257223563), GeoEllEccSquared(TGeoEllipsoid::gelWGS84), 1e-12);
  // The two-axis flattening is not symmetric: the first argument is the semi-major axis.
  EXPECT_GT(RecipFlattening(a, b), 0);
  EXPECT_LT(RecipFlattening(b, a), 0);
}

TEST(Ellipsoids, ParameterConversionsAndTheirErrors) {
  // A reciprocal flattening of 0 stands for a sphere, so the minor axis equals the major one.
  EXPECT_EQ(EllipsoidMinAxFlat(6378137.0, 0), 6378137.0);
  EXPECT_NEAR(EllipsoidMinAxFlat(6378137.0, 298.257223563), 6356752.314245, 1e-6);
  EXPECT_EQ(EllipsoidMinAxEcc(6378137.0, 0), 6378137.0);
  EXPECT_NEAR(EllipsoidMinAxEcc(6378137.0, GeoEllEccSquared(TGeoEllipsoid::gelWGS84)), 6356752.314245, 1e-6);
  // e² = 1 is still accepted and gives a minor axis of 0.
  EXPECT_EQ(EllipsoidMinAxEcc(6378137.0, 1), 0);
  // This overload takes e² (see the WGS 84 case below): e² of 1 gives 1, and e² of 0 gives 0, the
  // sphere value.
  EXPECT_EQ(RecipFlattening(1.0), 1);
  EXPECT_EQ(RecipFlattening(0.0), 0);
  EXPECT_NEAR(RecipFlattening(GeoEllEccSquared(TGeoEllipsoid::gelWGS84)), 298.257223563, 1e-6);

  ExpectGeoError([] { EllipsoidMinAxFlat(6378137.0, -1); }, "invalid reciprocal flattening");
  ExpectGeoError([] { EllipsoidMinAxEcc(6378137.0, -0.001); }, "invalid eccentricity");
  ExpectGeoError([] { EllipsoidMinAxEcc(6378137.0, 1.0000001); }, "invalid eccentricity");
  // The one-argument RecipFlattening reports a bad input as an eccentricity, so anything outside
  // 0..1 throws.
  ExpectGeoError([] { RecipFlattening(1.0000001); }, "invalid eccentricity");
  ExpectGeoError([] { RecipFlattening(-0.5); }, "invalid eccentricity");
}

}  // namespace
}  // namespace vek
