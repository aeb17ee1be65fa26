// HelmertTransform: status codes and what is written, the identity and WGS 72 cases, and the
// inverse relation of the two shifts.

#include <gtest/gtest.h>

#include <vek/geobasics/helmert.h>
#include <vek/support/errors.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vek {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Helmert, StatusCodesAndWhatIsWritten) {
  struct Case {
    std::int32_t source, target;
    double lat, lon;
    std::int32_t status;
    bool written;
  };
  const Case cases[] = {
      {269, 268, 45, 10, 0, true},    {0, 269, 45, 10, -1, false},     {272, 269, 45, 10, -1, false},
      {269, 0, 45, 10, -2, false},    {269, -5, 45, 10, -2, false},    {0, 0, 45, 10, -2, false},
      {269, 269, 95, 10, -3, true},   {269, 269, -90.5, 10, -3, true}, {269, 269, 45, 180.5, -4, true},
      {0, 269, 45, 200, -4, false},   {0, 0, 95, 200, -4, false},      {269, 269, 95, 200, -4, true},
      {269, 269, kNaN, 10, -3, true}, {269, 269, 45, kNaN, -4, true},  {1, 271, 90, -180, 0, true},
  };
  for (const Case& c : cases) {
    double lat = 1234, lon = 1234, h = 1234;
    EXPECT_EQ(HelmertTransform(c.source, c.lat, c.lon, 0, c.target, lat, lon, h), c.status)
        << c.source << ' ' << c.target << ' ' << c.lat << ' ' << c.lon;
    EXPECT_EQ(lat != 1234 && lon != 1234 && h != 1234, c.written) << c.source << ' ' << c.target;
  }
}

TEST(Helmert, IdentityOfWGS84) {
  for (double lat = -89; lat <= 89; lat += 8)
    for (double lon = -179; lon <= 179; lon += 11) {
      double la, lo, h;
      ASSERT_EQ(HelmertTransform(269, lat, lon, 250, 269, la, lo, h), 0);
      EXPECT_NEAR(la, lat, 2e-11);
      EXPECT_NEAR(lo, lon, 2e-11);
      EXPECT_NEAR(h, 250, 1e-8);
    }
}

TEST(Helmert, ToWGS72) {
  double lat, lon, h;
  ASSERT_EQ(HelmertTransform(269, 89, 0, 0, 268, lat, lon, h), 0);
  EXPECT_NEAR(h, -4.1, 0.05);
  EXPECT_NEAR(lat, 89, 1e-6);
  // The longitude turns by the rotation about Z: 0.554" back.
  EXPECT_NEAR(lon, -0.554 / 3600, 1e-7);
}

TEST(Helmert, SameDatumReturnsTheInputToSecondOrder) {
  // The way back uses the negated parameters, so i -> i leaves only second-order terms of the
  // rotations and scale: nothing for three-parameter rows, about 0.2 m for the row with
  // the largest rotations (33, 27 arc seconds about Z).
  double worst3 = 0, worst7 = 0;
  int worstRow = 0;
  for (std::int32_t d = 1; d <= GeoDatumCount; ++d) {
    const TGeoDatum& row = GeoDatumData[d];
    const bool translationOnly = row.Scale == 0 && row.RX == 0 && row.RY == 0 && row.RZ == 0;
    for (double lat = -80; lat <= 80; lat += 20)
      for (double lon = -180; lon < 180; lon += 30) {
        double la, lo, h;
        ASSERT_EQ(HelmertTransform(d, lat, lon, 100, d, la, lo, h), 0);
        const double err =
            std::max({std::abs(la - lat) * 111e3,
                      std::abs(std::remainder(lo - lon, 360.0)) * 111e3 * std::cos(lat / 57.3), std::abs(h - 100)});
        if (translationOnly) worst3 = std::max(worst3, err);
        if (!translationOnly && err > worst7) {
          worst7 = err;
          worstRow = d;
        }
      }
  }
  std::printf("datum to itself: 3-parameter rows %.3g m, 7-parameter rows %.3g m (row %d)\n", worst3, worst7, worstRow);
  EXPECT_LT(worst3, 1e-5);
  EXPECT_LT(worst7, 0.25);
}

TEST(Helmert, ThereAndBackThroughTwoDatums) {
  // A shift from a 7-parameter datum to another and back lands where it started to within the
  // second-order terms (rows 13 and 24 have the largest rotations of the table).
  double lat, lon, h, lat2, lon2, h2;
  ASSERT_EQ(HelmertTransform(13, 52.1, 5.3, 40, 24, lat, lon, h), 0);
  ASSERT_EQ(HelmertTransform(24, lat, lon, h, 13, lat2, lon2, h2), 0);
  EXPECT_NEAR(lat2, 52.1, 1e-7);
  EXPECT_NEAR(lon2, 5.3, 1e-7);
  EXPECT_NEAR(h2, 40, 0.01);
}

TEST(Helmert, StatusTexts) {
  EXPECT_EQ(HelmertStatusText(0), "success");
  EXPECT_EQ(HelmertStatusText(-3), "latitude outside -90..90");
  EXPECT_EQ(HelmertStatusText(7), "unknown status");
}

}  // namespace
}  // namespace vek
