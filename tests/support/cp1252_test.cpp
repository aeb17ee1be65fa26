#include <gtest/gtest.h>

#include <vek/support/cp1252.h>
#include <vek/support/short_string.h>

#include <cstring>
#include <string>

namespace vek {
namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(static_cast<unsigned char>(b))), b) << b;
  }
}

TEST(Cp1252, EveryByteMapsToItsCodePoint) {
  // 0x80..0x9F from the Unicode Consortium's mapping table of code page 1252 (CP1252.TXT);
  // its five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D stand for the C1 controls of the
  // same number. Every other byte is the code point of the same number.
  constexpr char32_t kHighBlock[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
  };
  for (int b = 0; b < 256; ++b) {
    const char32_t expected = (b >= 0x80 && b <= 0x9F) ? kHighBlock[b - 0x80] : static_cast<char32_t>(b);
    EXPECT_EQ(Cp1252ToCodePoint(static_cast<unsigned char>(b)), expected) << std::hex << b;
    EXPECT_EQ(CodePointToCp1252(expected), b) << std::hex << b;
  }
  EXPECT_EQ(Cp1252ToUtf8("\x80\x91\x92\x9F\xE4"), "\u20AC\u2018\u2019\u0178\u00E4");
  EXPECT_EQ(Utf8ToCp1252("Gr\u00FC\u00DFe 5\u20AC"),
            "Gr\xFC\xDF"
            "e 5\x80");
}

TEST(Cp1252, WhatItCannotHoldBecomesAQuestionMark) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"\u0080", "?"},               // a C1 control that 1252 has no byte for
           Case{"\u0100x", "?x"},             // Latin Extended-A
           Case{"a\u4E2Db", "a?b"},           // CJK
           Case{"\U0001F600", "?"},           // outside the BMP
           Case{"\x80", "?"},                 // stray continuation byte
           Case{"a\xC3", "a?"},               // truncated at the end
           Case{"\xC3(", "?("},               // truncated: the interrupting byte is read afresh
           Case{"\xE2\x82", "?"},             // truncated three-byte form
           Case{"\xE2\x82(", "?("},           //
           Case{"\xC0\xAF", "??"},            // over-long form
           Case{"\xE0\x80\xAF", "???"},       // over-long three-byte form
           Case{"\xED\xA0\x80", "???"},       // encoded surrogate
           Case{"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
           Case{"\xFF\xFE", "??"},            // never valid
           Case{"", ""},
       }) {
    EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << c.in;
  }
}

TEST(ShortString, LayoutIsALengthByteAndNBytes) {
  static_assert(sizeof(ShortString<15>) == 16);
  static_assert(sizeof(ShortString<80>) == 81);
  ShortString<15> s;
  unsigned char zeros[16] = {};
  EXPECT_EQ(std::memcmp(&s, zeros, 16), 0);
  s.Assign("abc");
  unsigned char raw[16];
  std::memcpy(raw, &s, 16);
  EXPECT_EQ(raw[0], 3);
  EXPECT_EQ(raw[1], 'a');
  EXPECT_EQ(raw[3], 'c');
  EXPECT_EQ(raw[4], 0);
}

TEST(ShortString, AssignConvertsAndCuts) {
  ShortString<5> s;
  s.Assign("\u20AC12345678");
  EXPECT_EQ(s.Length(), 5u);
  EXPECT_EQ(s.Bytes(),
            "\x80"
            "1234");
  EXPECT_EQ(s.ToString(), "\u20AC1234");
  s.Assign("\u4E2D");
  EXPECT_EQ(s.ToString(), "?");
  s.AssignBytes(std::string("\xE4\0z", 3));
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.ToString(), std::string("\u00E4\0z", 4));
  s.Assign("");
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(ShortString<5>::FromString("abcdefg").ToString(), "abcde");
}

TEST(ShortString, DamagedLengthByteIsClampedToN) {
  unsigned char raw[5] = {200, 'w', 'x', 'y', 'z'};
  ShortString<4> s;
  std::memcpy(&s, raw, sizeof raw);
  EXPECT_EQ(s.Len, 200);
  EXPECT_EQ(s.Length(), 4u);
  EXPECT_EQ(s.Bytes(), "wxyz");
  EXPECT_EQ(s.ToString(), "wxyz");
  EXPECT_TRUE(s == ShortString<4>::FromString("wxyz"));
}

TEST(ShortString, EqualityIgnoresBytesBeyondTheLength) {
  ShortString<8> a, b;
  a.AssignBytes("abcdef");
  b.AssignBytes("abc");
  EXPECT_FALSE(a == b);
  a.Len = 3;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != ShortString<8>::FromString("abd"));
  a.Clear();
  EXPECT_TRUE(a == ShortString<8>());
}

}  // namespace
}  // namespace vek
