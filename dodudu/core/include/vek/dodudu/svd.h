#pragma once
// Least squares through the singular value decomposition, as used by the affine and the
// second-order calibration fits.
//
// The decomposition reports progress and can be cancelled through the shared ProcStat,
// MathFeedBackProc and AbortMathProc (support/math_feedback.h): at every outer step of each of
// its four phases it adds 1 to ProcStat, calls MathFeedBackProc with the new value when one is
// set, and stops with failure at once when AbortMathProc is true.

#include <vek/dodudu/core_export.h>
#include <vek/support/matrix.h>

namespace vek {

/// Singular value decomposition a = U·diag(w)·Vᵀ of a matrix of n rows and m columns
/// (TMatrix addressing: a.GetVal(column, row)), n ≥ m ≥ 1, by the Golub–Reinsch method:
/// Householder reduction to bidiagonal form, accumulation of the right-hand and of the
/// left-hand transformations, then diagonalisation by implicit-shift QR sweeps.
///
/// On return a holds U (n rows × m columns), w the m singular values (all ≥ 0: a negative one
/// is made positive by negating the matching column of v) and v the m × m matrix V (w and v are
/// resized). The singular values are not sorted.
///
/// Returns false when a singular value has not converged after 30 sweeps (the computation still
/// completes), when AbortMathProc stops it (a, w and v are then partial), or when n < m or
/// m < 1 (nothing is computed; w and v are resized and zero). Never raises except
/// std::bad_alloc. Non-finite input makes the decomposition fail.
VEK_DODUDU_CORE_EXPORT bool SVDecompose(TMatrix& a, TVector& w, TMatrix& v);

/// Solves u·diag(w)·vᵀ·x = b in the least-squares sense from a decomposition made by
/// SVDecompose: t := uᵀ·b, tᵢ := tᵢ/wᵢ where wᵢ ≠ 0 and 0 where wᵢ = 0, x := v·t. Zeroed singular
/// values thus drop the directions that the data do not determine (minimum-norm solution).
/// b has as many elements as u has rows; x is resized to the column count of u.
/// Raises EVEKError when the sizes do not fit together.
VEK_DODUDU_CORE_EXPORT void SVBackSubstitute(const TMatrix& u, const TVector& w, const TMatrix& v, const TVector& b,
                                             TVector& x);

/// Least-squares solution x of a·x ≈ b (a: n rows × m columns, b: n values) through
/// SVDecompose and SVBackSubstitute; singular values below 10⁻¹⁴ times the largest are set to
/// 0 first, so a rank-deficient system still yields the minimum-norm parameters. a is
/// overwritten (by U). Returns the success of SVDecompose; on failure x is m zeros. Raises
/// EVEKError when b's size differs from a's row count.
VEK_DODUDU_CORE_EXPORT bool SVDLinearFit(TMatrix& a, const TVector& b, TVector& x);

}  // namespace vek
