/*
 * Tests two helpers. StringIx is a one-based, exact and case-sensitive lookup in a span of strings
 * or string_views, limited by a highest index. TBitFld is a bit field numbered from one, whose
 * writes check their bounds and whose reads do not raise.
 */
#include <gtest/gtest.h>

#include <vek/support/bit_field.h>
#include <vek/support/errors.h>
#include <vek/support/string_table.h>

#include <array>
#include <string>
#include <vector>

namespace vek {
namespace {

TEST(StringIx, OneBasedExactCaseSensitive) {
  const std::vector<std::string> table = {"a", "bc", "Bc", "bc", ""};
  struct Case {
    std::string text;
    int highest, expected;
  };
  // highest is an inclusive zero-based limit, while the result is one-based and 0 means not found.
  // "Bc" sits at index 2, so it is found (as 3) with highest 2 but not with 1. "a" needs only
  // highest 0, and a negative highest finds nothing. Too large a highest is clamped, so 99 still
  // finds "" as 5. The duplicate "bc" gives the first match, 2.
  for (const Case& c : {Case{"a", 4, 1}, Case{"bc", 4, 2}, Case{"Bc", 4, 3}, Case{"BC", 4, 0}, Case{"", 4, 5},
                        Case{"", 3, 0}, Case{"Bc", 1, 0}, Case{"Bc", 2, 3}, Case{"a", 0, 1}, Case{"a", -1, 0},
                        Case{"", 99, 5}, Case{"x", 99, 0}}) {
    EXPECT_EQ(StringIx(c.text, table, c.highest), c.expected) << c.text << " " << c.highest;
  }
  EXPECT_EQ(StringIx("a", std::span<const std::string>(), 5), 0);
  const std::array<std::string_view, 3> views = {"x", "y", "z"};
  EXPECT_EQ(StringIx("z", views, 2), 3);
  EXPECT_EQ(StringIx("z", views, 1), 0);
}

// Bits are numbered 1..Size, and a new field is empty. GetBit outside that range, at 0, 131 or -5,
// returns false instead of raising. Clear resets every bit but keeps the Size of 130.
TEST(BitFld, NumberedFromOne) {
  TBitFld f;
  EXPECT_EQ(f.Size(), 0);
  EXPECT_FALSE(f.GetBit(1));
  f.SetSize(130);
  for (int i = 1; i <= 130; ++i) EXPECT_FALSE(f.GetBit(i));
  f.SetBit(1, true);
  f.SetBit(64, true);
  f.SetBit(65, true);
  f.SetBit(130, true);
  EXPECT_TRUE(f.GetBit(1));
  EXPECT_FALSE(f.GetBit(2));
  EXPECT_TRUE(f.GetBit(64));
  EXPECT_TRUE(f.GetBit(65));
  EXPECT_TRUE(f.GetBit(130));
  EXPECT_EQ(f.Count(), 4);
  f.SetBit(64, false);
  EXPECT_FALSE(f.GetBit(64));
  EXPECT_FALSE(f.GetBit(0));
  EXPECT_FALSE(f.GetBit(131));
  EXPECT_FALSE(f.GetBit(-5));
  f.Clear();
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(f.Size(), 130);
}

TEST(BitFld, SetBitOutOfRangeRaises) {
  // SetBit outside 1..Size raises, and the message names the index and the range. A negative
  // SetSize raises too. None of these failures sets a bit.
  TBitFld f(8);
  try {
    f.SetBit(9, true);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    EXPECT_STREQ(e.what(), "TBitFld.SetBit: index 9 out of range 1..8");
  }
  EXPECT_THROW(f.SetBit(0, false), EVEKError);
  EXPECT_THROW(f.SetSize(-1), EVEKError);
  EXPECT_EQ(f.Count(), 0);
}

TEST(BitFld, ResizingKeepsBitsAndAddsClearOnes) {
  TBitFld f(70);
  for (int i = 1; i <= 70; ++i) f.SetBit(i, true);
  // Shrinking to 3 drops the higher bits. Growing back to 100 adds clear bits, so the count stays
  // 3. Copies are independent of each other.
  f.SetSize(3);
  EXPECT_EQ(f.Count(), 3);
  EXPECT_FALSE(f.GetBit(4));
  f.SetSize(100);
  EXPECT_EQ(f.Count(), 3);
  for (int i = 4; i <= 100; ++i) EXPECT_FALSE(f.GetBit(i)) << i;
  TBitFld copy = f;
  copy.SetBit(50, true);
  EXPECT_FALSE(f.GetBit(50));
}

}  // namespace
}  // namespace vek
