#include <vek/dodudu/svd.h>

#include <vek/support/errors.h>
#include <vek/support/math_feedback.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace vek {
namespace {

// Row-major working copy of a matrix.
class Dense {
 public:
  Dense(std::size_t rows, std::size_t cols) : FCols(cols), FCells(rows * cols) {}
  double& operator()(std::size_t row, std::size_t col) { return FCells[row * FCols + col]; }

 private:
  std::size_t FCols;
  std::vector<double> FCells;
};

// sqrt(a² + b²) without destructive overflow or underflow.
double Pythag(double a, double b) {
  const double absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) {
    const double r = absb / absa;
    return absa * std::sqrt(1 + r * r);
  }
  if (absb == 0) return 0;
  const double r = absa / absb;
  return absb * std::sqrt(1 + r * r);
}

// |a| with the sign of b.
double Sign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

// One outer step: count it, report it, and tell whether the host asked to stop.
bool StepAborted() {
  ProcStat += 1;
  if (MathFeedBackProc) MathFeedBackProc(ProcStat);
  return AbortMathProc;
}

// The Golub–Reinsch decomposition on a (m rows × n columns, m ≥ n): a becomes U, w the singular
// values, v the matrix V. Returns false on abort or when a value does not converge.
bool Decompose(Dense& a, std::size_t m, std::size_t n, std::vector<double>& w, Dense& v) {
  std::vector<double> rv1(n);
  double g = 0, scale = 0, anorm = 0;
  std::size_t l = 0;

  // Householder reduction to bidiagonal form.
  for (std::size_t i = 0; i < n; ++i) {
    if (StepAborted()) return false;
    l = i + 1;
    rv1[i] = scale * g;
    double s = 0;
    g = scale = 0;
    for (std::size_t k = i; k < m; ++k) scale += std::fabs(a(k, i));
    if (scale != 0) {
      for (std::size_t k = i; k < m; ++k) {
        a(k, i) /= scale;
        s += a(k, i) * a(k, i);
      }
      double f = a(i, i);
      g = -Sign(std::sqrt(s), f);
      const double h = f * g - s;
      a(i, i) = f - g;
      for (std::size_t j = l; j < n; ++j) {
        s = 0;
        for (std::size_t k = i; k < m; ++k) s += a(k, i) * a(k, j);
        f = s / h;
        for (std::size_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
      }
      for (std::size_t k = i; k < m; ++k) a(k, i) *= scale;
    }
    w[i] = scale * g;
    s = 0;
    g = scale = 0;
    if (i + 1 != n) {
      for (std::size_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0) {
        for (std::size_t k = l; k < n; ++k) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        const double f = a(i, l);
        g = -Sign(std::sqrt(s), f);
        const double h = f * g - s;
        a(i, l) = f - g;
        for (std::size_t k = l; k < n; ++k) rv1[k] = a(i, k) / h;
        for (std::size_t j = l; j < m; ++j) {
          s = 0;
          for (std::size_t k = l; k < n; ++k) s += a(j, k) * a(i, k);
          for (std::size_t k = l; k < n; ++k) a(j, k) += s * rv1[k];
        }
        for (std::size_t k = l; k < n; ++k) a(i, k) *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }

  // Accumulation of the right-hand transformations.
  for (std::size_t i = n; i-- > 0;) {
    if (StepAborted()) return false;
    if (i + 1 < n) {
      if (g != 0) {
        for (std::size_t j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;  // two divisions avoid underflow
        for (std::size_t j = l; j < n; ++j) {
          double s = 0;
          for (std::size_t k = l; k < n; ++k) s += a(i, k) * v(k, j);
          for (std::size_t k = l; k < n; ++k) v(k, j) += s * v(k, i);
        }
      }
      for (std::size_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0;
    }
    v(i, i) = 1;
    g = rv1[i];
    l = i;
  }

  // Accumulation of the left-hand transformations.
  for (std::size_t i = n; i-- > 0;) {
    if (StepAborted()) return false;
    l = i + 1;
    g = w[i];
    for (std::size_t j = l; j < n; ++j) a(i, j) = 0;
    if (g != 0) {
      g = 1 / g;
      for (std::size_t j = l; j < n; ++j) {
        double s = 0;
        for (std::size_t k = l; k < m; ++k) s += a(k, i) * a(k, j);
        const double f = (s / a(i, i)) * g;
        for (std::size_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
      }
      for (std::size_t j = i; j < m; ++j) a(j, i) *= g;
    } else {
      for (std::size_t j = i; j < m; ++j) a(j, i) = 0;
    }
    a(i, i) += 1;
  }

  // Diagonalisation of the bidiagonal form by implicit-shift QR sweeps.
  bool converged = true;
  for (std::size_t k = n; k-- > 0;) {
    if (StepAborted()) return false;
    for (int its = 1; its <= 30; ++its) {
      // Look for a negligible off-diagonal element rv1[l] (rv1[0] is always 0) or diagonal
      // element w[l − 1], which splits the matrix.
      bool cancel = true;
      std::size_t split = k;
      for (;; --split) {
        if (split == 0 || std::fabs(rv1[split]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[split - 1]) + anorm == anorm) break;
      }
      l = split;
      if (cancel) {
        // Cancel rv1[l] by rotations from the left.
        const std::size_t nm = l - 1;
        double c = 0, s = 1;
        for (std::size_t i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          double h = Pythag(f, g);
          w[i] = h;
          h = 1 / h;
          c = g * h;
          s = -f * h;
          for (std::size_t j = 0; j < m; ++j) {
            const double y = a(j, nm), z = a(j, i);
            a(j, nm) = y * c + z * s;
            a(j, i) = z * c - y * s;
          }
        }
      }
      double z = w[k];
      if (l == k) {  // converged: make the singular value non-negative
        if (z < 0) {
          w[k] = -z;
          for (std::size_t j = 0; j < n; ++j) v(j, k) = -v(j, k);
        }
        break;
      }
      if (its == 30) converged = false;  // the last sweep still runs
      // Shift from the bottom 2 × 2 minor.
      double x = w[l];
      const std::size_t nm = k - 1;
      double y = w[nm];
      g = rv1[nm];
      double h = rv1[k];
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
      g = Pythag(f, 1);
      f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
      // Next QR transformation.
      double c = 1, s = 1;
      for (std::size_t j = l; j <= nm; ++j) {
        const std::size_t i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = Pythag(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (std::size_t jj = 0; jj < n; ++jj) {
          x = v(jj, j);
          z = v(jj, i);
          v(jj, j) = x * c + z * s;
          v(jj, i) = z * c - x * s;
        }
        z = Pythag(f, h);
        w[j] = z;
        if (z != 0) {  // the rotation can be arbitrary when z = 0
          z = 1 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (std::size_t jj = 0; jj < m; ++jj) {
          y = a(jj, j);
          z = a(jj, i);
          a(jj, j) = y * c + z * s;
          a(jj, i) = z * c - y * s;
        }
      }
      rv1[l] = 0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  return converged;
}

}  // namespace

bool SVDecompose(TMatrix& a, TVector& w, TMatrix& v) {
  const std::int32_t rows = a.NrOfRows(), cols = a.NrOfColumns();
  w.SetVecSize(cols);
  v.Resize(cols, cols);
  v.Fill(0);
  for (std::int32_t j = 1; j <= cols; ++j) w.SetVal(j, 0);
  if (cols < 1 || rows < cols) return false;

  const auto m = static_cast<std::size_t>(rows), n = static_cast<std::size_t>(cols);
  Dense u(m, n), vv(n, n);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < n; ++j)
      u(i, j) = a.GetVal(static_cast<std::int32_t>(j + 1), static_cast<std::int32_t>(i + 1));
  std::vector<double> sv(n);
  const bool ok = Decompose(u, m, n, sv, vv);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < n; ++j)
      a.SetVal(static_cast<std::int32_t>(j + 1), static_cast<std::int32_t>(i + 1), u(i, j));
  for (std::size_t j = 0; j < n; ++j) {
    w.SetVal(static_cast<std::int32_t>(j + 1), sv[j]);
    for (std::size_t k = 0; k < n; ++k)
      v.SetVal(static_cast<std::int32_t>(k + 1), static_cast<std::int32_t>(j + 1), vv(j, k));
  }
  return ok;
}

void SVBackSubstitute(const TMatrix& u, const TVector& w, const TMatrix& v, const TVector& b, TVector& x) {
  const std::int32_t rows = u.NrOfRows(), cols = u.NrOfColumns();
  if (b.VecSize() != rows || w.VecSize() != cols || v.NrOfRows() != cols || v.NrOfColumns() != cols)
    throw EVEKError("SVBackSubstitute: sizes of the decomposition and the right-hand side do not match");
  std::vector<double> t(static_cast<std::size_t>(cols));
  for (std::int32_t j = 1; j <= cols; ++j) {
    if (w.GetVal(j) == 0) continue;
    double s = 0;
    for (std::int32_t i = 1; i <= rows; ++i) s += u.GetVal(j, i) * b.GetVal(i);
    t[static_cast<std::size_t>(j - 1)] = s / w.GetVal(j);
  }
  x.SetVecSize(cols);
  for (std::int32_t j = 1; j <= cols; ++j) {
    double s = 0;
    for (std::int32_t k = 1; k <= cols; ++k) s += v.GetVal(k, j) * t[static_cast<std::size_t>(k - 1)];
    x.SetVal(j, s);
  }
}

bool SVDLinearFit(TMatrix& a, const TVector& b, TVector& x) {
  if (b.VecSize() != a.NrOfRows())
    throw EVEKError("SVDLinearFit: " + std::to_string(b.VecSize()) + " values for " + std::to_string(a.NrOfRows()) +
                    " rows");
  TVector w;
  TMatrix v;
  const bool ok = SVDecompose(a, w, v);
  if (!ok) {
    x.SetVecSize(0);
    x.SetVecSize(a.NrOfColumns());
    return false;
  }
  double wmax = 0;
  for (std::int32_t j = 1; j <= w.VecSize(); ++j) wmax = std::max(wmax, w.GetVal(j));
  const double threshold = wmax * 1e-14;
  for (std::int32_t j = 1; j <= w.VecSize(); ++j)
    if (w.GetVal(j) < threshold) w.SetVal(j, 0);
  SVBackSubstitute(a, w, v, b, x);
  return true;
}

}  // namespace vek
