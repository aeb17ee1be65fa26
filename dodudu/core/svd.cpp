#include <vek/dodudu/svd.h>

#include <vek/support/errors.h>
#include <vek/support/math_feedback.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Row-major working copy of a matrix.
class Dense {
 public:
  Dense(std::size_t rows, std::size_t cols) : FRows(rows), FCols(cols), FCells(rows * cols) {}
  double& operator()(std::size_t row, std::size_t col) { return FCells[row * FCols + col]; }
  std::size_t Rows() const { return FRows; }
  std::size_t Cols() const { return FCols; }

 private:
  std::size_t FRows, FCols;
  std::vector<double> FCells;
};

// One outer step: count it, report it, and tell whether the host asked to stop.
bool StepAborted() {
  ProcStat += 1;
  if (MathFeedBackProc) MathFeedBackProc(ProcStat);
  return AbortMathProc;
}

// A Householder reflection H = I − beta·u·uᵀ that maps a vector x onto alpha·e₁.
struct Reflector {
  std::vector<double> u;
  double beta = 0;  // 0: H is the identity
  double alpha = 0;

  // Builds the reflector of x (scaled first, so that large or tiny entries neither overflow nor vanish).
  explicit Reflector(std::vector<double> x) : u(std::move(x)) {
    double scale = 0;
    for (double xi : u) scale = std::max(scale, std::fabs(xi));
    if (u.size() < 2 || scale == 0) {
      alpha = u.empty() ? 0 : u[0];
      u.assign(u.size(), 0);
      return;
    }
    double norm2 = 0;
    for (double& xi : u) {
      xi /= scale;
      norm2 += xi * xi;
    }
    const double norm = std::sqrt(norm2);
    const double a = u[0] >= 0 ? -norm : norm;  // opposite sign to x₁: no cancellation in u₁
    u[0] -= a;
    beta = 1 / (norm2 - a * (u[0] + a));  // 2 / (u·u) = 1 / (|x|² − a·x₁)
    alpha = a * scale;
  }

  // Applies H to a vector whose k-th entry is at(k) (a reference).
  template <class At>
  void Apply(At at) const {
    if (beta == 0) return;
    double dot = 0;
    for (std::size_t k = 0; k < u.size(); ++k) dot += u[k] * at(k);
    const double f = beta * dot;
    for (std::size_t k = 0; k < u.size(); ++k) at(k) -= f * u[k];
  }
};

// A plane rotation [c s; −s c] chosen so that it turns (f, g) into (r, 0).
struct Rotation {
  double c = 1, s = 0, r = 0;
  Rotation(double f, double g) : r(std::hypot(f, g)) {
    if (r != 0) {
      c = f / r;
      s = g / r;
    }
  }
  // Column pair (p, q) of m becomes (c·p + s·q, −s·p + c·q).
  void ApplyToColumns(Dense& m, std::size_t p, std::size_t q) const {
    for (std::size_t row = 0; row < m.Rows(); ++row) {
      const double x = m(row, p), y = m(row, q);
      m(row, p) = c * x + s * y;
      m(row, q) = c * y - s * x;
    }
  }
};

// The bidiagonal matrix B (diagonal d, superdiagonal e with e[i] at row i − 1, column i; e[0]
// unused) with U and V such that the input equals U·B·Vᵀ.
struct Bidiagonal {
  std::vector<double> d, e;
  double norm = 0;  // largest |dᵢ| + |eᵢ|: the yardstick of the convergence tests
};

bool Negligible(double x, double norm) { return std::fabs(x) + norm == norm; }

// Golub–Kahan bidiagonalisation by Householder reflections from the left (columns) and the right
// (rows); the reflectors are kept for the accumulation phases. Phase 1 of the decomposition.
bool Bidiagonalise(Dense& a, Bidiagonal& b, std::vector<Reflector>& left, std::vector<Reflector>& right) {
  const std::size_t m = a.Rows(), n = a.Cols();
  for (std::size_t i = 0; i < n; ++i) {
    if (StepAborted()) return false;
    std::vector<double> column(m - i);
    for (std::size_t k = i; k < m; ++k) column[k - i] = a(k, i);
    const Reflector& h = left.emplace_back(std::move(column));
    b.d[i] = h.alpha;
    for (std::size_t j = i + 1; j < n; ++j) h.Apply([&](std::size_t k) -> double& { return a(i + k, j); });

    if (i + 1 < n) {
      std::vector<double> row(n - i - 1);
      for (std::size_t k = i + 1; k < n; ++k) row[k - i - 1] = a(i, k);
      const Reflector& g = right.emplace_back(std::move(row));
      b.e[i + 1] = g.alpha;
      for (std::size_t r = i + 1; r < m; ++r) g.Apply([&](std::size_t k) -> double& { return a(r, i + 1 + k); });
    }
    b.norm = std::max(b.norm, std::fabs(b.d[i]) + std::fabs(b.e[i]));
  }
  return true;
}

// V := P₀·P₁·…, built backwards from the identity. Phase 2.
bool AccumulateRight(const std::vector<Reflector>& right, Dense& v) {
  const std::size_t n = v.Rows();
  for (std::size_t i = 0; i < n; ++i) v(i, i) = 1;
  for (std::size_t i = n; i-- > 0;) {
    if (StepAborted()) return false;
    if (i >= right.size()) continue;
    for (std::size_t col = 0; col < n; ++col)
      right[i].Apply([&](std::size_t k) -> double& { return v(i + 1 + k, col); });
  }
  return true;
}

// U := Q₀·Q₁·…·Qₙ₋₁ applied to the first n columns of the identity, built backwards. Phase 3.
bool AccumulateLeft(const std::vector<Reflector>& left, Dense& u) {
  const std::size_t n = u.Cols();
  for (std::size_t i = 0; i < n; ++i) u(i, i) = 1;
  for (std::size_t i = n; i-- > 0;) {
    if (StepAborted()) return false;
    for (std::size_t col = i; col < n; ++col) left[i].Apply([&](std::size_t k) -> double& { return u(i + k, col); });
  }
  return true;
}

// With d[l − 1] negligible, the superdiagonal element e[l] of row l − 1 is chased out to the
// right by rotations of row l − 1 against rows l..k (the rotations go into U).
void CancelRowAbove(Bidiagonal& b, std::size_t l, std::size_t k, Dense& u) {
  double x = b.e[l];
  b.e[l] = 0;
  for (std::size_t i = l; i <= k && !Negligible(x, b.norm); ++i) {
    const Rotation rot(b.d[i], x);  // turns (d[i], x) into (r, 0)
    b.d[i] = rot.r;
    rot.ApplyToColumns(u, i, l - 1);
    if (i < k) {
      x = -rot.s * b.e[i + 1];
      b.e[i + 1] *= rot.c;
    }
  }
}

// One implicit-shift QR sweep over the unreduced block l..k, with the shift taken from the
// eigenvalue of the trailing 2 × 2 of BᵀB nearer to its last diagonal entry.
void QRSweep(Bidiagonal& b, std::size_t l, std::size_t k, Dense& u, Dense& v) {
  std::vector<double>& d = b.d;
  std::vector<double>& e = b.e;
  const double above = k - 1 > l ? e[k - 1] : 0;
  const double t11 = d[k - 1] * d[k - 1] + above * above, t12 = d[k - 1] * e[k], t22 = d[k] * d[k] + e[k] * e[k];
  const double delta = (t11 - t22) / 2;
  const double root = std::hypot(delta, t12);
  const double denominator = delta + (delta >= 0 ? root : -root);
  const double shift = denominator == 0 ? t22 : t22 - t12 * t12 / denominator;

  double y = d[l] * d[l] - shift, z = d[l] * e[l + 1];
  for (std::size_t j = l; j < k; ++j) {
    // From the right on columns j, j + 1: clears the bulge z of row j − 1 (or starts the sweep).
    const Rotation right(y, z);
    if (j > l) e[j] = right.r;
    const double dj = d[j], ej1 = e[j + 1];
    d[j] = right.c * dj + right.s * ej1;
    e[j + 1] = right.c * ej1 - right.s * dj;
    double bulge = right.s * d[j + 1];
    d[j + 1] *= right.c;
    right.ApplyToColumns(v, j, j + 1);

    // From the left on rows j, j + 1: clears the bulge below the diagonal.
    const Rotation leftRot(d[j], bulge);
    d[j] = leftRot.r;
    const double e1 = e[j + 1], d1 = d[j + 1];
    e[j + 1] = leftRot.c * e1 + leftRot.s * d1;
    d[j + 1] = leftRot.c * d1 - leftRot.s * e1;
    if (j + 1 < k) {
      bulge = leftRot.s * e[j + 2];
      e[j + 2] *= leftRot.c;
    }
    leftRot.ApplyToColumns(u, j, j + 1);
    y = e[j + 1];
    z = bulge;
  }
}

// Diagonalises B by implicit-shift QR sweeps, the singular values from the last to the first;
// at most 30 sweeps each. Phase 4. False on abort or when a value has not converged.
bool Diagonalise(Bidiagonal& b, Dense& u, Dense& v) {
  const std::size_t n = b.d.size();
  bool converged = true;
  for (std::size_t k = n; k-- > 0;) {
    if (StepAborted()) return false;
    for (int sweep = 1; sweep <= 30; ++sweep) {
      // The unreduced block ends at k; find where it starts: after a negligible superdiagonal
      // element, or after a negligible diagonal element, whose row is then cancelled.
      std::size_t l = k;
      while (l > 0 && !Negligible(b.e[l], b.norm) && !Negligible(b.d[l - 1], b.norm)) --l;
      if (l > 0 && !Negligible(b.e[l], b.norm)) CancelRowAbove(b, l, k, u);
      if (l == k) {
        if (b.d[k] < 0) {  // singular values are not negative: turn the sign into V
          b.d[k] = -b.d[k];
          for (std::size_t row = 0; row < v.Rows(); ++row) v(row, k) = -v(row, k);
        }
        break;
      }
      if (sweep == 30) converged = false;  // the last sweep still runs
      QRSweep(b, l, k, u, v);
    }
  }
  return converged;
}

// The decomposition of a (m rows × n columns, m ≥ n): a becomes U, w the singular values, v the
// matrix V. Returns false on abort or when a value does not converge.
bool Decompose(Dense& a, std::vector<double>& w, Dense& v) {
  const std::size_t m = a.Rows(), n = a.Cols();
  Bidiagonal b{std::vector<double>(n), std::vector<double>(n), 0};
  std::vector<Reflector> left, right;
  left.reserve(n);
  right.reserve(n);
  if (!Bidiagonalise(a, b, left, right) || !AccumulateRight(right, v)) return false;
  Dense u(m, n);
  if (!AccumulateLeft(left, u)) return false;
  const bool converged = Diagonalise(b, u, v);
  a = u;
  w = b.d;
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
  const bool ok = Decompose(u, sv, vv);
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
