#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/svd.h>
#include <vek/support/math_feedback.h>
#include <cmath>
#include <random>
#include <vector>

namespace vek {
namespace {

// Resets the shared progress state around a test.
struct FeedbackGuard {
  FeedbackGuard() { Reset(); }
  ~FeedbackGuard() { Reset(); }
  static void Reset() {
    ProcStat = 0;
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
  }
};

TMatrix Random(std::int32_t cols, std::int32_t rows, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-10, 10);
  TMatrix a(cols, rows);
  for (std::int32_t r = 1; r <= rows; ++r)
    for (std::int32_t c = 1; c <= cols; ++c) a.SetVal(c, r, u(rng));
  return a;
}

// Matrices whose reduction meets zeros: a zero first column (a zero on the bidiagonal's diagonal
// above a non-zero superdiagonal, which has to be rotated away), equal columns, a zero matrix, a
// diagonal with a zero in the middle.
std::vector<TMatrix> Structured() {
  std::vector<TMatrix> out;
  TMatrix zeroColumn(3, 4), equalColumns(3, 5), zero(2, 3), diagonal(4, 4);
  for (std::int32_t r = 1; r <= 4; ++r) zeroColumn.SetVal(2, r, r), zeroColumn.SetVal(3, r, r * r - 3);
  for (std::int32_t r = 1; r <= 5; ++r)
    equalColumns.SetVal(1, r, r), equalColumns.SetVal(2, r, r), equalColumns.SetVal(3, r, 7 - r);
  for (std::int32_t i = 1; i <= 4; ++i) diagonal.SetVal(i, i, i == 2 ? 0 : -i);
  for (const TMatrix* m : {&zeroColumn, &equalColumns, &zero, &diagonal}) out.push_back(*m);
  return out;
}

TEST(SVD, FactorsIntoOrthogonalPartsAndNonNegativeValues) {
  FeedbackGuard guard;
  std::mt19937_64 rng(7);
  std::vector<TMatrix> cases = Structured();
  for (const auto& [cols, rows] : {std::pair{3, 3}, {3, 10}, {6, 6}, {6, 40}, {1, 5}})
    cases.push_back(Random(cols, rows, rng));
  for (const TMatrix& a : cases) {
    const std::int32_t cols = a.NrOfColumns(), rows = a.NrOfRows();
    TMatrix u = a, v;
    TVector w;
    ASSERT_TRUE(SVDecompose(u, w, v));
    for (std::int32_t r = 1; r <= rows; ++r) {
      for (std::int32_t c = 1; c <= cols; ++c) {
        double s = 0;
        for (std::int32_t k = 1; k <= cols; ++k) s += u.GetVal(k, r) * w.GetVal(k) * v.GetVal(k, c);
        EXPECT_NEAR(s, a.GetVal(c, r), 1e-10) << cols << "x" << rows;
      }
    }
    for (std::int32_t i = 1; i <= cols; ++i) {
      EXPECT_GE(w.GetVal(i), 0);
      for (std::int32_t j = 1; j <= cols; ++j) {
        double uu = 0, vv = 0;
        for (std::int32_t r = 1; r <= rows; ++r) uu += u.GetVal(i, r) * u.GetVal(j, r);
        for (std::int32_t r = 1; r <= cols; ++r) vv += v.GetVal(i, r) * v.GetVal(j, r);
        EXPECT_NEAR(uu, i == j, 1e-12);
        EXPECT_NEAR(vv, i == j, 1e-12);
      }
    }
  }
}

TEST(SVD, CountsStepsAndStopsWhenAborted) {
  FeedbackGuard guard;
  std::mt19937_64 rng(8);
  TMatrix a = Random(6, 20, rng);
  TMatrix u = a, v;
  TVector w;
  std::vector<double> seen;
  MathFeedBackProc = [&](double value) { seen.push_back(value); };
  ASSERT_TRUE(SVDecompose(u, w, v));
  EXPECT_EQ(ProcStat, 24);  // four phases of 6 outer steps
  ASSERT_EQ(seen.size(), 24u);
  EXPECT_EQ(seen.front(), 1);
  EXPECT_EQ(seen.back(), 24);

  // The host cancels from its callback in the third phase: failure at once.
  ProcStat = 0;
  seen.clear();
  MathFeedBackProc = [&](double value) {
    seen.push_back(value);
    if (value == 14) AbortMathProc = true;
  };
  u = a;
  EXPECT_FALSE(SVDecompose(u, w, v));
  EXPECT_EQ(ProcStat, 14);
  TVector x;
  u = a;
  EXPECT_FALSE(SVDLinearFit(u, TVector(20), x));  // still set: every later computation stops
  EXPECT_EQ(x.VecSize(), 6);
  EXPECT_EQ(x.GetVal(1), 0);
}

TEST(SVD, FewerRowsThanColumnsAndNonFiniteInputFail) {
  FeedbackGuard guard;
  std::mt19937_64 rng(9);
  TMatrix a = Random(6, 5, rng), v;
  TVector w, x;
  EXPECT_FALSE(SVDecompose(a, w, v));
  EXPECT_EQ(w.VecSize(), 6);
  a = Random(3, 4, rng);
  a.SetVal(2, 2, std::nan(""));
  EXPECT_FALSE(SVDLinearFit(a, TVector(4), x));
  EXPECT_THROW(SVDLinearFit(a, TVector(3), x), EVEKError);
}

TEST(SVD, RankDeficientSystemsGiveTheMinimumNormSolution) {
  FeedbackGuard guard;
  // Columns 1 and 2 equal: x1 + x2 is determined, their difference is not.
  TMatrix a(2, 3);
  for (std::int32_t r = 1; r <= 3; ++r) a.SetVal(1, r, r), a.SetVal(2, r, r);
  TVector b(3), x;
  for (std::int32_t r = 1; r <= 3; ++r) b.SetVal(r, 4.0 * r);
  ASSERT_TRUE(SVDLinearFit(a, b, x));
  EXPECT_NEAR(x.GetVal(1), 2, 1e-12);
  EXPECT_NEAR(x.GetVal(2), 2, 1e-12);
}

// The least-squares solution of a·x ≈ b from the normal equations in long double (Gaussian
// elimination with partial pivoting), an independent reference for the SVD solver.
std::vector<long double> NormalEquations(const std::vector<std::vector<double>>& rows, const std::vector<double>& b) {
  const std::size_t m = rows[0].size();
  std::vector<std::vector<long double>> n(m, std::vector<long double>(m + 1, 0));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < m; ++j) {
      for (std::size_t k = 0; k < m; ++k) n[j][k] += static_cast<long double>(rows[i][j]) * rows[i][k];
      n[j][m] += static_cast<long double>(rows[i][j]) * b[i];
    }
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(n[r][c]) > std::fabs(n[p][c])) p = r;
    std::swap(n[c], n[p]);
    for (std::size_t r = c + 1; r < m; ++r) {
      const long double f = n[r][c] / n[c][c];
      for (std::size_t k = c; k <= m; ++k) n[r][k] -= f * n[c][k];
    }
  }
  std::vector<long double> x(m);
  for (std::size_t c = m; c-- > 0;) {
    long double s = n[c][m];
    for (std::size_t k = c + 1; k < m; ++k) s -= n[c][k] * x[k];
    x[c] = s / n[c][c];
  }
  return x;
}

// The affine and second-order fits of the calibration agree with the normal equations on random
// point sets (pixels in a 2000 × 1500 image, coordinates in a 3° × 4° box, with noise).
TEST(SVD, PointFitsAgreeWithNormalEquations) {
  FeedbackGuard guard;
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<std::int32_t> px(0, 2000), py(0, 1500);
  std::normal_distribution<double> noise(0, 0.01);
  for (int trial = 0; trial < 20; ++trial) {
    const bool quadratic = trial % 2 == 1;
    TMapCalibration cal;
    cal.SetCalibModel(quadratic ? TCalibModel::cmBiquadraticPn : TCalibModel::cmEquiRect);
    const int n = 6 + trial * 9;
    std::vector<std::vector<double>> pixelRows, geoRows;
    std::vector<double> lats, lons, xs, ys;
    for (int i = 0; i < n; ++i) {
      const std::int32_t x = px(rng), y = py(rng);
      const double lat = 48 - y * 0.002 + 1e-7 * x * y + noise(rng), lon = 10 + x * 0.002 + noise(rng);
      cal.AddCalibPoint(lat, lon, x, y);
      const double X = x, Y = y;
      pixelRows.push_back(quadratic ? std::vector<double>{1, X, Y, X * X, X * Y, Y * Y} : std::vector<double>{1, X, Y});
      geoRows.push_back(quadratic ? std::vector<double>{1, lat, lon, lat * lat, lat * lon, lon * lon}
                                  : std::vector<double>{1, lat, lon});
      lats.push_back(lat), lons.push_back(lon), xs.push_back(x), ys.push_back(y);
    }
    const auto check = [&](const auto& params, const std::vector<std::vector<double>>& rows,
                           const std::vector<double>& b) {
      const std::vector<long double> ref = NormalEquations(rows, b);
      // Compare the fitted values at the points (the parameters themselves differ in scale).
      for (const auto& row : rows) {
        long double mine = 0, theirs = 0;
        for (std::size_t j = 0; j < row.size(); ++j) mine += params[j] * row[j], theirs += ref[j] * row[j];
        EXPECT_NEAR(static_cast<double>(mine), static_cast<double>(theirs), 1e-7) << trial;
      }
    };
    if (quadratic) {
      check(cal.CalParsPLSP()[0], pixelRows, lats);
      check(cal.CalParsPLSP()[1], pixelRows, lons);
      check(cal.CalParsSPPL()[0], geoRows, xs);
      check(cal.CalParsSPPL()[1], geoRows, ys);
    } else {
      check(cal.EquRectPLSP()[0], pixelRows, lats);
      check(cal.EquRectPLSP()[1], pixelRows, lons);
      check(cal.EquRectSPPL()[0], geoRows, xs);
      check(cal.EquRectSPPL()[1], geoRows, ys);
    }
  }
}

}  // namespace
}  // namespace vek
