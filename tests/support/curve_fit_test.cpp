/*
 * Checks TCurveFit, which collects (x, y) pairs through EnterStatValue and answers three kinds of
 * question about them. CalcLinFit gives a least-squares line y = k·x + d, CalcParabolFit gives y =
 * k0 + k1·x + k2·x², and CalcStatistics treats each pair as (predicted, measured). In both fits, q
 * is the root mean square residual, sqrt(Σr²/n). Each test builds a fit, usually through FitOf,
 * and then asks for results. Init empties the data so the object can be reused. Several cases
 * place the data near 100000 to check that precision survives large offsets.
 */
#include <gtest/gtest.h>

#include <vek/support/curve_fit.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// One sample as handed to EnterStatValue.
struct Pair {
  double x, y;
};

// Enters the pairs in the order given, so each test case can build its fit in one expression.
TCurveFit FitOf(const std::vector<Pair>& pairs) {
  TCurveFit fit;
  for (const Pair& p : pairs) fit.EnterStatValue(p.x, p.y);
  return fit;
}

TEST(CurveFit, LineKnownAnswers) {
  double k, d, q;
  // Exact line.
  ASSERT_TRUE(FitOf({{-3, -14.5}, {0, -7}, {1, -4.5}, {5, 5.5}}).CalcLinFit(k, d, q));
  // All four points lie on y = 2.5x − 7, so every residual and therefore q is zero.
  EXPECT_NEAR(k, 2.5, 1e-14);
  EXPECT_NEAR(d, -7, 1e-14);
  EXPECT_NEAR(q, 0, 1e-14);
  // Scattered data; by hand: x̄ = 1.5, ȳ = 2.75, Sxx = 5, Sxy = 5.5, so k = 1.1, d = 1.1,
  // residuals −0.1, 0.8, −1.3, 0.6.
  ASSERT_TRUE(FitOf({{0, 1}, {1, 3}, {2, 2}, {3, 5}}).CalcLinFit(k, d, q));
  EXPECT_NEAR(k, 1.1, 1e-14);
  EXPECT_NEAR(d, 1.1, 1e-14);
  // The squared residuals 0.01 + 0.64 + 1.69 + 0.36 sum to 2.7, and dividing by n = 4 before the
  // root shows that q is a root mean square and not a sum.
  EXPECT_NEAR(q, std::sqrt(2.7 / 4), 1e-14);
  // Far from the origin: pixel columns near 100000 along a slightly tilted line.
  TCurveFit far;
  // Fifty points spaced 37 apart from x = 100000, all on a line of slope 0.0125 through (100000,
  // 51234.5).
  for (int i = 0; i < 50; ++i) far.EnterStatValue(100000 + 37.0 * i, 51234.5 + 0.0125 * 37.0 * i);
  ASSERT_TRUE(far.CalcLinFit(k, d, q));
  EXPECT_NEAR(k, 0.0125, 1e-13);
  // Here d is about 49984.5, so the test checks the fitted value at x = 100000 instead of d alone.
  EXPECT_NEAR(k * 100000 + d, 51234.5, 1e-8);
}

TEST(CurveFit, ParabolaKnownAnswers) {
  double k0, k1, k2, q;
  // Check: x = 4 gives 3 − 8 + 24 = 19.
  ASSERT_TRUE(FitOf({{-1, 6.5}, {0, 3}, {2, 5}, {4, 19}}).CalcParabolFit(k0, k1, k2, q));  // y = 3 − 2x + 1.5x²
  EXPECT_NEAR(k0, 3, 1e-13);
  EXPECT_NEAR(k1, -2, 1e-13);
  EXPECT_NEAR(k2, 1.5, 1e-13);
  EXPECT_NEAR(q, 0, 1e-13);
  // Scattered data; normal equations by hand (Σx = Σx³ = 0, Σx² = 10, Σx⁴ = 34,
  // Σy = 12, Σxy = −1, Σx²y = 39): k0 = 9/35, k1 = −1/10, k2 = 15/14, Σr² = 36/35.
  ASSERT_TRUE(FitOf({{-2, 5}, {-1, 1}, {0, 0}, {1, 2}, {2, 4}}).CalcParabolFit(k0, k1, k2, q));
  EXPECT_NEAR(k0, 9.0 / 35, 1e-14);
  EXPECT_NEAR(k1, -0.1, 1e-14);
  EXPECT_NEAR(k2, 15.0 / 14, 1e-14);
  // Five points, so the mean of Σr² is taken over n = 5.
  EXPECT_NEAR(q, std::sqrt(36.0 / 35 / 5), 1e-14);
}

TEST(CurveFit, ParabolaKeepsAccuracyFarFromTheOrigin) {
  // A gently curved graticule line across a 100000-pixel image, sampled in a narrow and in a
  // wide stretch: the monomial normal equations would lose every digit here.
  for (const double spacing : {3.0, 2500.0}) {
    const double x0 = 100000;
    // Expanded into monomials this gives k2 = 1e-4 and k1 = 0.5 − 2e-4·x0 = −19.5, while k0 is
    // near 955321. The fitted value therefore comes from large terms that cancel.
    const auto curve = [&](double x) { return 4321.25 + 0.5 * (x - x0) + 1e-4 * (x - x0) * (x - x0); };
    TCurveFit fit;
    // x runs from x0 − 10·spacing to x0 + 9·spacing, the same points that the loop below
    // evaluates.
    for (int i = 0; i < 20; ++i) fit.EnterStatValue(x0 + spacing * (i - 10), curve(x0 + spacing * (i - 10)));
    double k0, k1, k2, q;
    ASSERT_TRUE(fit.CalcParabolFit(k0, k1, k2, q)) << spacing;
    // The tolerance is relative: nine significant digits of k2.
    EXPECT_NEAR(k2, 1e-4, 1e-4 * 1e-9) << spacing;
    EXPECT_NEAR(k1, 0.5 - 2e-4 * x0, 1e-7) << spacing;
    EXPECT_LT(q, 1e-6) << spacing;
    for (int i = -10; i < 10; ++i) {
      const double x = x0 + spacing * i;
      // Horner form, the same evaluation a caller would use; this is where the cancellation
      // between the large coefficients shows.
      EXPECT_NEAR(k0 + x * (k1 + x * k2), curve(x), 1e-5) << spacing << " at " << x;
    }
  }
}

// A line needs two distinct x values and a parabola needs three, however many pairs share them.
// NaN or infinity anywhere makes both fits fail, and every failed call sets all of its outputs to
// zero.
TEST(CurveFit, UndeterminedFitsReturnFalseWithZeroOutputs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string name;
    std::vector<Pair> pairs;
    bool line, parabola;
  };
  for (const Case& c : std::vector<Case>{
           {"no data", {}, false, false},
           {"one pair", {{1, 2}}, false, false},
           {"all x equal", {{4, 1}, {4, 2}, {4, 3}, {4, 9}}, false, false},
           {"two distinct x", {{1, 1}, {2, 2}, {1, 3}, {2, 5}}, true, false},
           {"three pairs", {{1, 1}, {2, 2}, {3, 5}}, true, true},
           {"NaN among the data", {{1, 1}, {2, nan}, {3, 5}, {4, 2}}, false, false},
           {"infinite x", {{1, 1}, {2, 2}, {std::numeric_limits<double>::infinity(), 5}}, false, false},
       }) {
    const TCurveFit fit = FitOf(c.pairs);
    // Seeded with 7 so that a failed call provably overwrote the outputs with zero.
    double k = 7, d = 7, q = 7;
    EXPECT_EQ(fit.CalcLinFit(k, d, q), c.line) << c.name;
    if (!c.line) {
      EXPECT_TRUE(k == 0 && d == 0 && q == 0) << c.name;
    }
    double k0 = 7, k1 = 7, k2 = 7;
    // q is reset because CalcLinFit has already written it.
    q = 7;
    EXPECT_EQ(fit.CalcParabolFit(k0, k1, k2, q), c.parabola) << c.name;
    if (!c.parabola) {
      EXPECT_TRUE(k0 == 0 && k1 == 0 && k2 == 0 && q == 0) << c.name;
    }
  }
}

TEST(CurveFit, InitEmptiesTheData) {
  TCurveFit fit = FitOf({{1, 1}, {2, 5}});
  EXPECT_EQ(fit.NumData(), 2);
  fit.Init();
  // Init drops the old pairs, so the slope 3 after refilling comes only from (0, 0) and (1, 3).
  EXPECT_EQ(fit.NumData(), 0);
  fit.EnterStatValue(0, 0);
  fit.EnterStatValue(1, 3);
  double k, d, q;
  ASSERT_TRUE(fit.CalcLinFit(k, d, q));
  EXPECT_DOUBLE_EQ(k, 3);
}

TEST(CurveFit, StatisticsOfPredictedAndMeasuredPairs) {
  std::int32_t n = -1;
  double mx = 7, my = 7, sx = 7, sy = 7, md = 7, rms = 7, r = 7;
  // With no data, n and every output are zero.
  TCurveFit().CalcStatistics(n, mx, my, sx, sy, md, rms, r);
  EXPECT_EQ(n, 0);
  for (const double v : {mx, my, sx, sy, md, rms, r}) EXPECT_EQ(v, 0.0);

  // (predicted, measured): differences 1, −2, 0, 3.
  FitOf({{10, 11}, {20, 18}, {30, 30}, {40, 43}}).CalcStatistics(n, mx, my, sx, sy, md, rms, r);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(mx, 25);
  EXPECT_DOUBLE_EQ(my, 25.5);
  // The standard deviations divide by n: the x deviations ±15 and ±5 square to 500, and 500 / 4 =
  // 125.
  EXPECT_DOUBLE_EQ(sx, std::sqrt(125.0));
  EXPECT_DOUBLE_EQ(sy, std::sqrt(148.25));
  // md is the mean of measured − predicted, (1 − 2 + 0 + 3) / 4, and rms is the root of the mean
  // of those differences squared, 14 / 4.
  EXPECT_DOUBLE_EQ(md, 0.5);
  EXPECT_DOUBLE_EQ(rms, std::sqrt(3.5));
  // r = Sxy / sqrt(Sxx·Syy), with Sxy = 540, Sxx = 500 and Syy = 593.
  EXPECT_DOUBLE_EQ(r, 540 / std::sqrt(500.0 * 593.0));

  // Pixel positions near 100000 with residuals of a few tenths; x constant: no correlation.
  FitOf({{99999, 99999.5}, {99999, 99998.5}, {99999, 99999.25}, {99999, 99998.75}})
      .CalcStatistics(n, mx, my, sx, sy, md, rms, r);
  // A constant x gives sx = 0, and r is then reported as 0 rather than dividing by zero.
  EXPECT_EQ(sx, 0.0);
  EXPECT_NEAR(md, 0, 1e-12);
  EXPECT_NEAR(rms, std::sqrt((0.25 + 0.25 + 0.0625 + 0.0625) / 4), 1e-12);
  EXPECT_EQ(r, 0.0);
}

}  // namespace
}  // namespace vek
