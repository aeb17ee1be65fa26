/*
 * Checks ScanHex and Hex. ScanHex reads a hexadecimal number from a 1-based position. It skips
 * leading blanks and tabs, accepts an optional "$", "0x" or "0X" prefix, stops at the first
 * non-hex character, keeps the low 32 bits, and moves the position just past what it consumed. Hex
 * writes uppercase digits, zero-padded to the requested width.
 */
#include <gtest/gtest.h>

#include <vek/support/hex.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vek {
namespace {

TEST(Hex, ScanHexValueAndEndPosition) {
  struct Case {
    std::string text;
    std::int32_t start;
    std::uint32_t value;
    std::int32_t end;
  };
  for (const Case& c : std::vector<Case>{
           {"", 1, 0, 1},
           {"   ", 1, 0, 4},
           {"FF", 1, 0xFF, 3},
           {"  00ff00 ", 1, 0xFF00, 9},
           {"\t7", 1, 7, 3},
           {"$1A", 1, 0x1A, 4},
           {"0x1a", 1, 0x1A, 5},
           {"0X1A", 1, 0x1A, 5},
           {"0", 1, 0, 2},
           {"0xZ", 1, 0, 2},  // no digit after the prefix: "0" is the number
           {"$", 1, 0, 1},
           {"$G", 1, 0, 1},
           {"12G4", 1, 0x12, 3},
           {"-5", 1, 0, 1},
           {"00000000ABCDEF01", 1, 0xABCDEF01, 17},  // leading zeros do not count
           {"123456789", 1, 0x23456789, 10},         // the low 32 bits of a longer number
           {"ab,cd", 4, 0xCD, 6},
           {"ab,cd", 3, 0, 3},
           {"ab", 0, 0xAB, 3},
           {"ab", -7, 0xAB, 3},
           {"ab", 3, 0, 3},
           {"ab", 9, 0, 9},  // beyond the end: nothing read, position kept
       }) {
    std::int32_t position = c.start;
    EXPECT_EQ(ScanHex(c.text, position), c.value) << '"' << c.text << "\" from " << c.start;
    EXPECT_EQ(position, c.end) << '"' << c.text << "\" from " << c.start;
  }
  // The overload without a position reads from the start and stops at 'G', giving 0xBB.
  EXPECT_EQ(ScanHex(" $00BBGGRR"), 0xBBu);
}

TEST(Hex, HexTexts) {
  struct Case {
    std::uint32_t value;
    std::int32_t digits;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{0, 8, "00000000"},
                                         {0x00C0FFEE, 8, "00C0FFEE"},
                                         {0xFFFFFFFF, 8, "FFFFFFFF"},
                                         {255, 2, "FF"},
                                         {0x1FF, 2, "1FF"},
                                         {0, 0, "0"},
                                         {0xABC, -1, "ABC"},
                                         {1, 40, "0000000000000001"}}) {
    // The width is a minimum, so 0x1FF at 2 digits keeps all three. Widths of zero or less give
    // the shortest text, and the padding is capped at 16 characters.
    EXPECT_EQ(Hex(c.value, c.digits), c.text) << c.value << " " << c.digits;
  }
}

TEST(Hex, ScanHexReadsBackWhatHexWrites) {
  // A fixed seed makes the 10000 random values the same on every run.
  std::mt19937 random(2024);
  std::vector<std::uint32_t> values{0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x0000FF00};
  for (int i = 0; i < 10000; ++i) values.push_back(random());
  for (const std::uint32_t v : values) {
    std::string text = Hex(v, 8);
    std::int32_t position = 1;
    ASSERT_EQ(ScanHex(text, position), v) << text;
    EXPECT_EQ(position, 9);
    // Lowercase digits must scan to the same value.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ASSERT_EQ(ScanHex(text), v) << text;
  }
}

}  // namespace
}  // namespace vek
