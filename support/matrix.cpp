/*
 * Out-of-line members of TMatrix, a grid of Doubles kept row after row in FCells, and of TVector,
 * a resizable list of Doubles. Resizing keeps the cells that fit both the old and the new shape
 * and fills the rest with zeros. A negative size or an index outside the shape raises EVEKError,
 * whose message gives the numbers involved.
 */
#include <vek/support/matrix.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <string>

namespace vek {

TMatrix::TMatrix(std::int32_t columns, std::int32_t rows) { Resize(columns, rows); }

void TMatrix::Resize(std::int32_t columns, std::int32_t rows) {
  if (columns < 0 || rows < 0)
    throw EVEKError("TMatrix: invalid size of " + std::to_string(columns) + " columns x " + std::to_string(rows) +
                    " rows");
  const auto newColumns = static_cast<std::size_t>(columns);
  const auto newRows = static_cast<std::size_t>(rows);
  if (columns == FColumns) {
    // Rows are stored one after another: keeping the width keeps every surviving cell in place.
    FCells.resize(newColumns * newRows, 0.0);
  } else {
    // A new width shifts every row, so the kept block (the smaller count of each dimension) is
    // copied row by row into a zeroed grid. Growing 2 columns x 3 rows to 4 x 3 moves old row 1
    // from cells 2..3 to cells 4..5.
    std::vector<double> cells(newColumns * newRows, 0.0);
    const auto keptColumns = static_cast<std::size_t>(std::min(columns, FColumns));
    const auto keptRows = static_cast<std::size_t>(std::min(rows, FRows));
    const auto oldColumns = static_cast<std::size_t>(FColumns);
    for (std::size_t r = 0; r < keptRows; ++r)
      std::copy_n(FCells.begin() + static_cast<std::ptrdiff_t>(r * oldColumns), keptColumns,
                  cells.begin() + static_cast<std::ptrdiff_t>(r * newColumns));
    FCells.swap(cells);
  }
  FColumns = columns;
  FRows = rows;
}

void TMatrix::Fill(double value) { std::fill(FCells.begin(), FCells.end(), value); }

void TMatrix::Clone(const TMatrix& source) { *this = source; }

void TMatrix::RaiseIndexError(std::int32_t column, std::int32_t row) const {
  throw EVEKError("TMatrix: index (column " + std::to_string(column) + ", row " + std::to_string(row) +
                  ") outside the matrix of " + std::to_string(FColumns) + " columns x " + std::to_string(FRows) +
                  " rows");
}

TVector::TVector(std::int32_t n) { SetVecSize(n); }

void TVector::SetVecSize(std::int32_t n) {
  if (n < 0) throw EVEKError("TVector: invalid size " + std::to_string(n));
  // Growing appends zeros; shrinking drops the last values.
  FValues.resize(static_cast<std::size_t>(n), 0.0);
}

void TVector::RaiseIndexError(std::int32_t i) const {
  throw EVEKError("TVector: index " + std::to_string(i) + " outside the vector of " + std::to_string(VecSize()) +
                  " elements");
}

}  // namespace vek
