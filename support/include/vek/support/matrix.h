#pragma once
// Dense matrices and vectors of Doubles, indexed from 1.

#include <vek/support/export.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

/// A dense matrix of Doubles addressed as (column, row), both counted from 1.
/// Cells are stored contiguously, row after row. Copying copies the contents.
/// Every index outside 1..NrOfColumns() × 1..NrOfRows() raises EVEKError; the accessors
/// are inline and check their indexes with two comparisons.
class VEK_SUPPORT_EXPORT TMatrix {
 public:
  /// An empty matrix (0 columns × 0 rows).
  TMatrix() = default;
  /// A matrix of the given size filled with 0. Sizes as for Resize.
  TMatrix(std::int32_t columns, std::int32_t rows);

  /// Changes the size to columns × rows (each ≥ 0; 0 makes the matrix empty). Cells inside
  /// both the old and the new size keep their values; new cells are 0.
  /// Raises EVEKError for a negative size, std::bad_alloc when memory runs out.
  void Resize(std::int32_t columns, std::int32_t rows);

  /// Sets every cell to value.
  void Fill(double value);

  /// Makes this matrix an exact copy of source: its size and all its cells.
  void Clone(const TMatrix& source);

  /// Number of columns (≥ 0).
  std::int32_t NrOfColumns() const { return FColumns; }
  /// Number of rows (≥ 0).
  std::int32_t NrOfRows() const { return FRows; }

  /// The cell at (column, row), 1-based. Raises EVEKError when either index is out of range.
  double GetVal(std::int32_t column, std::int32_t row) const { return FCells[Index(column, row)]; }
  /// Sets the cell at (column, row), 1-based. Raises EVEKError when either index is out of range.
  void SetVal(std::int32_t column, std::int32_t row, double value) { FCells[Index(column, row)] = value; }

 private:
  std::size_t Index(std::int32_t column, std::int32_t row) const {
    if (column < 1 || column > FColumns || row < 1 || row > FRows) RaiseIndexError(column, row);
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(FColumns) +
           static_cast<std::size_t>(column - 1);
  }
  [[noreturn]] void RaiseIndexError(std::int32_t column, std::int32_t row) const;

  std::int32_t FColumns = 0;
  std::int32_t FRows = 0;
  std::vector<double> FCells;
};

/// A vector of Doubles indexed from 1. Copying copies the contents.
/// Every index outside 1..VecSize() raises EVEKError.
class VEK_SUPPORT_EXPORT TVector {
 public:
  /// An empty vector (size 0).
  TVector() = default;
  /// A vector of n zeros. Sizes as for SetVecSize.
  explicit TVector(std::int32_t n);

  /// Changes the size to n (≥ 0). Elements 1..min(old size, n) keep their values; new
  /// elements are 0. Raises EVEKError for a negative n, std::bad_alloc when memory runs out.
  void SetVecSize(std::int32_t n);

  /// Number of elements (≥ 0).
  std::int32_t VecSize() const { return static_cast<std::int32_t>(FValues.size()); }

  /// Element i, 1-based. Raises EVEKError when i is out of range.
  double GetVal(std::int32_t i) const { return FValues[Index(i)]; }
  /// Sets element i, 1-based. Raises EVEKError when i is out of range.
  void SetVal(std::int32_t i, double value) { FValues[Index(i)] = value; }

 private:
  std::size_t Index(std::int32_t i) const {
    if (i < 1 || i > VecSize()) RaiseIndexError(i);
    return static_cast<std::size_t>(i - 1);
  }
  [[noreturn]] void RaiseIndexError(std::int32_t i) const;

  std::vector<double> FValues;
};

}  // namespace vek
