/*
 * Checks three numeric helpers. Round125 returns the nearest of 1, 2 or 5 times a power of ten by
 * plain distance; ties go up, the sign is kept, and 0, infinity and NaN pass through. BRandom
 * returns true with probability p and repeats its sequence after BRandomSeed with the same seed.
 * SphereGreatCircleDist takes a radius and two latitude/longitude pairs in degrees and returns the
 * arc length in the radius's unit.
 */
#include <gtest/gtest.h>

#include <vek/support/numeric.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vek {
namespace {

TEST(Round125, NearestByPlainDistance) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, expected;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1},
           {1.45, 1},  // above √2, but nearer to 1 than to 2
           {1.4999999999999998, 1},
           {1.5, 2},  // ties go up
           {3.3, 2},  // above √10
           {3.4999999999999996, 2},
           {3.5, 5},
           {7.2, 5},  // above √50
           {7.4999999999999991, 5},
           {7.5, 10},
           {0.0072, 0.005},
           {0.015, 0.02},  // a decimal tie goes up although the Double of 0.015 lies below it
           {0.035, 0.05},
           {0.075, 0.1},
           {150, 200},
           {12345, 10000},
           {0.03, 0.02},
           {0.0032, 0.002},
           {6e-5, 5e-5},
           {0.9999999999999999, 1},
           {9e22, 1e23},
           {3.3e-200, 2e-200},
           {1e308, 1e308},
           {1.4e308, 1e308},
           {std::numeric_limits<double>::max(), 1e308},
           {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()},
           {-3.5, -5},
           {-1.45, -1},
           {0, 0},
           {inf, inf},
       }) {
    EXPECT_EQ(Round125(c.x), c.expected) << c.x;
  }
  EXPECT_TRUE(std::isnan(Round125(std::nan(""))));
}

TEST(Round125, MembersOfTheSeriesMapToThemselves) {
  for (int n = -300; n <= 300; ++n) {
    for (const char* digit : {"1", "2", "5"}) {
      // strtod yields the double nearest each decimal, which is exactly what Round125 must return.
      const double value = std::strtod((std::string(digit) + "e" + std::to_string(n)).c_str(), nullptr);
      ASSERT_EQ(Round125(value), value) << digit << "e" << n;
    }
  }
}

TEST(BRandom, LimitsAndRepeatability) {
  BRandomSeed(1);
  for (int i = 0; i < 1000; ++i) {
    // p ≤ 0 or NaN never gives true, and p ≥ 1 always does.
    ASSERT_FALSE(BRandom(0));
    ASSERT_FALSE(BRandom(-1));
    ASSERT_FALSE(BRandom(std::nan("")));
    ASSERT_TRUE(BRandom(1));
    ASSERT_TRUE(BRandom(7));
  }
  const auto draw = [] {
    std::vector<bool> results;
    for (int i = 0; i < 200; ++i) results.push_back(BRandom(0.5));
    return results;
  };
  BRandomSeed(42);
  const std::vector<bool> first = draw();
  BRandomSeed(42);
  EXPECT_EQ(draw(), first);
  BRandomSeed(43);
  // A different seed must give a different sequence of 200 draws.
  EXPECT_NE(draw(), first);
}

TEST(BRandom, FrequencyFollowsTheProbability) {
  // With a fixed seed the counts are fixed; the bounds are five standard deviations wide, so
  // only a broken generator or comparison fails them.
  BRandomSeed(7);
  const int n = 100000;
  for (const double p : {0.001, 0.3, 0.5, 0.97}) {
    int hits = 0;
    for (int i = 0; i < n; ++i) hits += BRandom(p) ? 1 : 0;
    // Five standard deviations of the binomial count, sqrt(n·p·(1 − p)).
    EXPECT_NEAR(hits, n * p, 5 * std::sqrt(n * p * (1 - p))) << p;
  }
}

TEST(SphereGreatCircleDist, KnownDistances) {
  const double r = 6378000;
  const double pi = std::numbers::pi;
  // Converts 5 metres of arc on radius r into degrees.
  const double fiveMetres = 5 / r * 180 / pi;  // degrees of arc
  struct Case {
    double lat1, long1, lat2, long2, expected, tolerance;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0, 90, 0, pi / 2 * r, 1e-6},
           {0, 0, 0, 90, pi / 2 * r, 1e-6},
           {48, 16, -90, 123, (90 + 48) * pi / 180 * r, 1e-6},
           {0, 0, 0, 180, pi * r, 1e-6},
           {10, 20, -10, -160, pi * r, 1e-6},  // antipodes
           {10, 20, -10 + fiveMetres, -160, pi * r - 5, 1e-6},
           {48, 16, 48 + fiveMetres, 16, 5, 1e-9},
           {0, 179.5, 0, -179.5, pi / 180 * r, 1e-6},
           {-33, 151, -33, 151, 0, 0},
           {0, 0, 0, 720, 0, 1e-9},
       }) {
    EXPECT_NEAR(SphereGreatCircleDist(r, c.lat1, c.long1, c.lat2, c.long2), c.expected, c.tolerance)
        << c.lat1 << "," << c.long1 << " to " << c.lat2 << "," << c.long2;
    // Swapping the two points must give the same distance.
    EXPECT_NEAR(SphereGreatCircleDist(r, c.lat2, c.long2, c.lat1, c.long1), c.expected, c.tolerance);
  }
  // On a unit sphere the result is in radians.
  EXPECT_DOUBLE_EQ(SphereGreatCircleDist(1, 0, 0, 0, 90), pi / 2);
}

}  // namespace
}  // namespace vek
