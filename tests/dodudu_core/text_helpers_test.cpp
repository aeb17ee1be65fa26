/*
 * Checks the text helpers for number formatting and for reading simple tag text. They cover
 * fixed-point output, boolean word styles, 1-based substring search, blank stripping, reading
 * lines from a memory stream under several end-of-line modes, and scanners for attributes,
 * integers and floats. Each scanner reports through its return value and the 1-based position it
 * leaves, and each table gives that position.
 */
#include <gtest/gtest.h>

#include <vek/dodudu/text_helpers.h>
#include <vek/support/streams.h>
#include <cfloat>

namespace vek {
namespace {

TEST(TextHelpers, FloatToFixStr) {
  // The second argument is a minimum width, padded with spaces on the left. -0.000001 prints with
  // no minus sign, and 2.5 at zero decimals gives 2.
  EXPECT_EQ(FloatToFixStr(52.5, 1, 5), "52.50000");
  EXPECT_EQ(FloatToFixStr(-13.123456, 1, 5), "-13.12346");
  EXPECT_EQ(FloatToFixStr(0.0, 1, 3), "0.000");
  EXPECT_EQ(FloatToFixStr(-0.000001, 1, 5), "0.00000");
  EXPECT_EQ(FloatToFixStr(7.25, 8, 2), "    7.25");
  EXPECT_EQ(FloatToFixStr(2.5, 1, 0), "2");
}

TEST(TextHelpers, BoolToStyledStrTable) {
  const char* expected[9][2] = {{"TRUE", "FALSE"}, {"T", "F"},    {".T.", ".F."},  {"1", "0"},       {"-1", "0"},
                                {"FF", "00"},      {"YES", "NO"}, {"GOOD", "BAD"}, {"TRUE", "FALSE"}};
  // Styles 0 and 8 give the same words, and an unknown style such as -1 falls back to TRUE/FALSE.
  for (int style = 0; style < 9; ++style) {
    EXPECT_EQ(BoolToStyledStr(true, style), expected[style][0]) << style;
    EXPECT_EQ(BoolToStyledStr(false, style), expected[style][1]) << style;
  }
  EXPECT_EQ(BoolToStyledStr(true, -1), "TRUE");
}

TEST(TextHelpers, NthPosAndStripBlanks) {
  // Results are 1-based and 0 means not found. A start below 1 searches from the beginning, n 0
  // finds nothing, and true as the last argument ignores case.
  EXPECT_EQ(NthPos("bc", "abcabc", 1, 1, false), 2);
  EXPECT_EQ(NthPos("bc", "abcabc", 1, 2, false), 5);
  EXPECT_EQ(NthPos("bc", "abcabc", 1, 3, false), 0);
  EXPECT_EQ(NthPos("bc", "abcabc", 3, 1, false), 5);
  EXPECT_EQ(NthPos("bc", "abcabc", -4, 1, false), 2);
  EXPECT_EQ(NthPos("bc", "abcabc", 1, 0, false), 0);
  EXPECT_EQ(NthPos("aa", "aaaa", 1, 2, false), 3);  // no overlap
  EXPECT_EQ(NthPos("BC", "abcabc", 1, 2, true), 5);
  EXPECT_EQ(NthPos("BC", "abcabc", 1, 1, false), 0);
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("   "), "");
  EXPECT_EQ(StripBlanks("\ta\t"), "\ta\t");  // tabs are not blanks
}

TEST(TextHelpers, ReadStreamLineModes) {
  struct Case {
    const char* bytes;
    int mode;
    std::vector<std::string> lines;  // the last one is returned with end set
  };
  // Mode 1 ends lines at CR; mode 2 at CR and LF each, so CRLF yields an empty line; mode 3 at an
  // LF CR pair; mode 4 only at CRLF. A final line end yields one more empty line.
  const Case cases[] = {
      {"ab\r\nc", 0, {"ab", "c"}},
      {"ab\r\n", 0, {"ab", ""}},
      {"ab\rc\r", 1, {"ab", "c", ""}},
      {"a\r\nb", 2, {"a", "", "b"}},
      {"a\n\rb\nc", 3, {"a", "b\nc"}},
      {"a\r\nb\rc\r\n", 4, {"a", "b\rc", ""}},
      {"", 0, {""}},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    stream.Write(c.bytes, static_cast<std::int64_t>(std::string_view(c.bytes).size()));
    stream.SetPosition(0);
    bool end = true;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ReadStreamLine(stream, end, c.mode), c.lines[i]) << c.mode << " line " << i;
      EXPECT_EQ(end, i + 1 == c.lines.size()) << c.mode << " line " << i;
    }
  }
}

TEST(TextHelpers, ScanAttributeStates) {
  struct Case {
    const char* text;
    int status;
    const char* name;
    const char* value;
    int positionAfter;
  };
  // Status 1 is a quote in the name, 2 a second = before the value, 3 an = after it. The position
  // moves past one following blank, so lat=1.5 x stops at 9 on the x.
  const Case cases[] = {
      {"lat=1.5 x", 0, "lat", "1.5", 9},
      {" name=\"a b\"", 0, "name", "a b", 12},
      {"name = \"a=b\"", 0, "name", "a=b", 13},
      {"na\"me=1", 1, "na", "", 4},
      {"size==3", 2, "size", "", 7},
      {"size=3=", 3, "size", "3", 8},
      {"  />", 0, "/>", "", 5},
      {"lat=\"1", 0, "lat", "1", 7},
  };
  for (const Case& c : cases) {
    std::int32_t position = 1;
    std::string name = "x", value = "y";
    EXPECT_EQ(ScanAttribute(c.text, position, name, value), c.status) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(position, c.positionAfter) << c.text;
  }
  std::int32_t beyond = 4;
  std::string name, value;
  // Status 4 means the start lies past the text; the position is left at 4.
  EXPECT_EQ(ScanAttribute("abc", beyond, name, value), 4);
  EXPECT_EQ(beyond, 4);
}

TEST(TextHelpers, ExtractAttributeValueAndList) {
  const std::string tag = "lat=1.5 name=\"a b\" size=3 />";
  EXPECT_EQ(ExtractAttributeValue(tag, "NAME"), "a b");
  EXPECT_EQ(ExtractAttributeValue(tag, "lat"), "1.5");
  EXPECT_EQ(ExtractAttributeValue(tag, "missing"), "");
  EXPECT_EQ(ExtractAttributeValue("size==3", "size"), "");
  EXPECT_EQ(ExtractAttributeValue("a==1 b=2", "b"), "");  // a malformed attribute hides the rest
  EXPECT_EQ(ExtractAttributeValue("x=1 x=2", "x"), "1");  // the first one wins
  const TAttributeList list(tag);
  EXPECT_EQ(list.Value("Size"), "3");
}

TEST(TextHelpers, ScanInteger) {
  struct Case {
    const char* text;
    int start, value, positionAfter;
  };
  // 4294967297 is 2^32 + 1, so it comes back as 1. With no digit the value is 0 and only the sign
  // is consumed.
  const Case cases[] = {
      {" -12,5", 1, -12, 5}, {"+7", 1, 7, 3}, {"abc", 1, 0, 1},         {"   ", 1, 0, 3},
      {"12", 2, 2, 3},       {"-", 1, 0, 2},  {"4294967297", 1, 1, 11},  // wraps like 32-bit arithmetic
  };
  for (const Case& c : cases) {
    std::int32_t position = c.start;
    EXPECT_EQ(ScanInteger(c.text, position), c.value) << c.text;
    EXPECT_EQ(position, c.positionAfter) << c.text;
  }
  std::int32_t position = 3;
  EXPECT_EQ(ScanInteger("", position), 0);
  EXPECT_EQ(position, 3);
}

TEST(TextHelpers, ScanFloat) {
  struct Case {
    const char* text;
    bool exponent;
    int mode;
    double value;
    int positionAfter;
  };
  // Mode 3 reads 52,5 as 52.5 but gives 0 for 52.5,13. Overflow gives DBL_MAX with its sign,
  // underflow gives 0, and without the exponent flag the E is left unread.
  const Case cases[] = {
      {"52,5", true, 3, 52.5, 5},
      {"1,5E3", true, 3, 1500, 6},
      {"1.5E3", false, 3, 1.5, 4},
      {"-", true, 3, 0, 2},
      {"  7.", true, 1, 7, 5},
      {"52.5,13", true, 3, 0, 5},
      {"52.5,13", true, 1, 52.5, 5},
      {"-3.25e-2x", true, 1, -0.0325, 9},
      {".5", true, 1, 0.5, 3},
      {"- 1", true, 1, 0, 2},
      {"1E99999", true, 1, DBL_MAX, 8},
      {"-1E400", true, 1, -DBL_MAX, 7},
      {"1E-99999", true, 1, 0, 9},
      {"1,5", true, 1, 1, 2},
      {"E5", true, 1, 0, 1},
      {"12 ", true, 1, 12, 3},
  };
  for (const Case& c : cases) {
    std::int32_t position = 1;
    EXPECT_EQ(ScanFloat(c.text, c.exponent, c.mode, position), c.value) << c.text;
    EXPECT_EQ(position, c.positionAfter) << c.text;
  }
}

}  // namespace
}  // namespace vek
