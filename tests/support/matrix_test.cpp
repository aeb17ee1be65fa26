/*
 * Checks TMatrix and TVector, containers of doubles with 1-based (column, row) or single indexes.
 * Any index outside the current size raises EVEKError. Resize and SetVecSize keep the overlapping
 * values and zero new cells, and a refused resize leaves the size unchanged. Clone copies size and
 * contents into an independent matrix.
 */
#include <gtest/gtest.h>

#include <vek/support/errors.h>
#include <vek/support/matrix.h>

#include <cstdint>
#include <vector>

namespace vek {
namespace {

// Writes 10·column + row into every cell, so a cell shows where it came from.
void Label(TMatrix& m) {
  for (std::int32_t c = 1; c <= m.NrOfColumns(); ++c)
    for (std::int32_t r = 1; r <= m.NrOfRows(); ++r) m.SetVal(c, r, 10.0 * c + r);
}

TEST(Matrix, ResizeKeepsOverlapAndZeroesNewCells) {
  struct Case {
    std::int32_t columns, rows;
  };
  // Cases grow and shrink each dimension separately and together, down to 0 × 0.
  for (const Case& c : std::vector<Case>{{3, 4}, {5, 4}, {3, 6}, {2, 2}, {6, 1}, {1, 7}, {0, 0}}) {
    TMatrix m(3, 4);
    Label(m);
    m.Resize(c.columns, c.rows);
    ASSERT_EQ(m.NrOfColumns(), c.columns);
    ASSERT_EQ(m.NrOfRows(), c.rows);
    for (std::int32_t col = 1; col <= c.columns; ++col)
      for (std::int32_t row = 1; row <= c.rows; ++row)
        EXPECT_EQ(m.GetVal(col, row), col <= 3 && row <= 4 ? 10.0 * col + row : 0.0)
            << c.columns << "x" << c.rows << " at (" << col << ", " << row << ")";
  }
}

TEST(Matrix, IndexesOutsideTheMatrixRaiseErrors) {
  TMatrix m(5, 1);
  struct Case {
    std::int32_t column, row;
  };
  // Includes zero, one past the end, and the int32 extremes.
  for (const Case& c : std::vector<Case>{{0, 1}, {6, 1}, {1, 0}, {1, 2}, {INT32_MIN, 1}, {1, INT32_MAX}}) {
    EXPECT_THROW(m.GetVal(c.column, c.row), EVEKError) << c.column << ", " << c.row;
    EXPECT_THROW(m.SetVal(c.column, c.row, 1), EVEKError) << c.column << ", " << c.row;
  }
  try {
    m.GetVal(6, 1);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    // The message names the index and the matrix size.
    EXPECT_STREQ(e.what(), "TMatrix: index (column 6, row 1) outside the matrix of 5 columns x 1 rows");
  }
  // A default-constructed matrix has no cells.
  EXPECT_THROW(TMatrix().GetVal(1, 1), EVEKError);
  EXPECT_THROW(m.Resize(-1, 3), EVEKError);
  EXPECT_EQ(m.NrOfColumns(), 5);  // a refused resize changes nothing
}

TEST(Matrix, CloneCopiesSizeAndContentsAndStaysIndependent) {
  TMatrix source(4, 3);
  Label(source);
  TMatrix copy(1, 1);
  copy.Clone(source);
  // Changing the source afterwards must not reach the copy.
  source.Fill(-1);
  ASSERT_EQ(copy.NrOfColumns(), 4);
  ASSERT_EQ(copy.NrOfRows(), 3);
  EXPECT_EQ(copy.GetVal(4, 3), 43.0);
  EXPECT_EQ(copy.GetVal(2, 1), 21.0);
  EXPECT_EQ(source.GetVal(4, 3), -1.0);
  // Cloning a matrix onto itself keeps its contents.
  copy.Clone(copy);
  EXPECT_EQ(copy.GetVal(3, 2), 32.0);
}

TEST(Vector, ResizeKeepsValuesAndChecksIndexes) {
  TVector v(3);
  for (std::int32_t i = 1; i <= 3; ++i) v.SetVal(i, i * 1.5);
  v.SetVecSize(5);
  EXPECT_EQ(v.VecSize(), 5);
  EXPECT_EQ(v.GetVal(3), 4.5);
  EXPECT_EQ(v.GetVal(5), 0.0);
  v.SetVecSize(2);
  EXPECT_EQ(v.GetVal(2), 3.0);
  EXPECT_THROW(v.GetVal(3), EVEKError);
  EXPECT_THROW(v.GetVal(0), EVEKError);
  EXPECT_THROW(v.SetVal(INT32_MIN, 1), EVEKError);
  // A negative size is refused and the vector keeps 2 elements.
  EXPECT_THROW(v.SetVecSize(-1), EVEKError);
  EXPECT_EQ(v.VecSize(), 2);
}

}  // namespace
}  // namespace vek
