/*
 * Checks the date-time support. A TDateTime is a double whose integer part counts days from
 * 1899-12-30 (day 0) and whose fraction is the time of day. For negative values the time comes
 * from the magnitude of the fraction, so −1.25 is 1899-12-29 06:00. EncodeDate, EncodeTime and
 * EncodeDateTime raise EVEKError on invalid fields, while the Try variants return false instead.
 * ScanDateTime parses text against a pattern of yyyy, mm, dd, HH, MM, SS and literal characters.
 * It reports success as position 0, and on failure it returns 0.0 with the 1-based position of the
 * problem. FormatDateTimeCompact writes yyyymmddHHMMSS, and Now and FileDateTime return local
 * time.
 */
#include <gtest/gtest.h>

#include <vek/support/date_time.h>
#include <vek/support/errors.h>

#include "temp_dir.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

namespace vek {
namespace {

TEST(DateTime, KnownValues) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1899, 12, 31), 1.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
  // The supported range runs from 0001-01-01, which is MinDateTime, to 9999-12-31, day 2958465.
  EXPECT_EQ(EncodeDate(1, 1, 1), MinDateTime);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
  // Time is the fraction of a day: 6 hours is 0.25.
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);  // time is |frac| before 1899-12-30
  EXPECT_EQ(EncodeDateTime(2000, 1, 1, 18, 0, 0, 0), 36526.75);
}

TEST(DateTime, NegativeValuesUseTheMagnitudeOfTheFraction) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(-1.25, y, m, d, h, mi, s, ms);
  EXPECT_EQ((std::array{y, m, d, h, mi, s, ms}), (std::array{1899, 12, 29, 6, 0, 0, 0}));
  DecodeDateTime(-0.5, y, m, d, h, mi, s, ms);
  // Day 0 has no sign to carry, so −0.5 and 0.5 both decode to noon on 1899-12-30.
  EXPECT_EQ((std::array{y, m, d, h}), (std::array{1899, 12, 30, 12}));
  DecodeDateTime(0.5, y, m, d, h, mi, s, ms);
  EXPECT_EQ((std::array{y, m, d, h}), (std::array{1899, 12, 30, 12}));
  // 23:59:59.9996 on 1899-12-29 rounds up to the next calendar day.
  DecodeDateTime(-1.0 - (86399999.6 / 86400000.0), y, m, d, h, mi, s, ms);
  // Rounding to whole milliseconds carries into the next day, so no field ever reads 24 hours or
  // 1000 ms.
  EXPECT_EQ((std::array{y, m, d, h, mi, s, ms}), (std::array{1899, 12, 30, 0, 0, 0, 0}));
}

TEST(DateTime, RoundTripsOverTheWholeRange) {
  // The dates cover the first and last supported days, 1582-10-15, the century leap year 1600, the
  // non-leap year 1900, 2000-02-29 and the days around day 0.
  const int dates[][3] = {{1, 1, 1},     {1, 12, 31},    {1582, 10, 15}, {1600, 2, 29}, {1899, 12, 29},
                          {1899, 12, 30}, {1899, 12, 31}, {1900, 2, 28},  {1900, 3, 1},  {2000, 2, 29},
                          {2024, 1, 31},  {2038, 1, 19},  {9999, 12, 31}};
  // The times include the first and last millisecond of the day.
  const int times[][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {6, 30, 15, 500}, {12, 0, 0, 0}, {23, 59, 59, 999}};
  for (const auto& dt : dates) {
    for (const auto& t : times) {
      const TDateTime v = EncodeDateTime(dt[0], dt[1], dt[2], t[0], t[1], t[2], t[3]);
      int y, m, d, h, mi, s, ms;
      DecodeDateTime(v, y, m, d, h, mi, s, ms);
      EXPECT_EQ((std::array{y, m, d, h, mi, s, ms}), (std::array{dt[0], dt[1], dt[2], t[0], t[1], t[2], t[3]}))
          << v;
      int y2, m2, d2;
      DecodeDate(v, y2, m2, d2);
      // DecodeDate and DecodeTime must agree with DecodeDateTime on the same value.
      EXPECT_EQ((std::array{y2, m2, d2}), (std::array{dt[0], dt[1], dt[2]}));
      int h2, mi2, s2, ms2;
      DecodeTime(v, h2, mi2, s2, ms2);
      EXPECT_EQ((std::array{h2, mi2, s2, ms2}), (std::array{t[0], t[1], t[2], t[3]}));
    }
  }
  // Every day number of a wide span decodes and encodes back.
  for (int day = -700000; day <= 2958465; day += 997) {
    if (day < -693593) continue;
    int y, m, d;
    DecodeDate(day, y, m, d);
    EXPECT_EQ(EncodeDate(y, m, d), day);
  }
}

// The messages repeat the rejected fields, zero-padded as a date or a time.
TEST(DateTime, InvalidArgumentsRaise) {
  try {
    EncodeDate(2023, 2, 29);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    EXPECT_STREQ(e.what(), "Invalid argument to date encode: 2023-02-29");
  }
  try {
    EncodeTime(24, 0, 0, 0);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    EXPECT_STREQ(e.what(), "Invalid argument to time encode: 24:00:00.000");
  }
  EXPECT_THROW(EncodeDate(0, 1, 1), EVEKError);
  EXPECT_THROW(EncodeDate(10000, 1, 1), EVEKError);
  EXPECT_THROW(EncodeDate(2024, 13, 1), EVEKError);
  EXPECT_THROW(EncodeDate(2024, 4, 31), EVEKError);
  EXPECT_THROW(EncodeDate(2024, 1, 0), EVEKError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EVEKError);
  EXPECT_THROW(EncodeTime(0, 0, -1, 0), EVEKError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EVEKError);
  EXPECT_THROW(EncodeDateTime(2024, 2, 30, 0, 0, 0, 0), EVEKError);
  // r starts at 42, so the check below shows that a failed Try call leaves its output untouched.
  // 1900 is not a leap year.
  TDateTime r = 42;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
  EXPECT_FALSE(TryEncodeDateTime(2024, 1, 1, 0, 0, 60, 0, r));
  EXPECT_EQ(r, 42);
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, r));
  int y, m, d;
  // DecodeDate rejects NaN, infinities and day numbers outside the supported range.
  EXPECT_THROW(DecodeDate(std::numeric_limits<double>::quiet_NaN(), y, m, d), EVEKError);
  EXPECT_THROW(DecodeDate(std::numeric_limits<double>::infinity(), y, m, d), EVEKError);
  EXPECT_THROW(DecodeDate(3e6, y, m, d), EVEKError);
  EXPECT_THROW(DecodeDate(-7e5, y, m, d), EVEKError);
}

TEST(ScanDateTime, ReadsTheCompactForm) {
  int pos = -1;
  const TDateTime v = ScanDateTime("20240131235959", "yyyymmddHHMMSS", TLanguage::lanEnglish, pos);
  // Position 0 means the whole text matched.
  EXPECT_EQ(pos, 0);
  EXPECT_DOUBLE_EQ(v, EncodeDateTime(2024, 1, 31, 23, 59, 59, 0));
  EXPECT_EQ(FormatDateTimeCompact(v), "20240131235959");
  EXPECT_DOUBLE_EQ(ScanDateTime("18000101120000", "yyyymmddHHMMSS", TLanguage::lanGerman, pos),
                   EncodeDateTime(1800, 1, 1, 12, 0, 0, 0));
  EXPECT_EQ(pos, 0);
  // 1800 lies before day 0, so the result is negative.
  EXPECT_LT(ScanDateTime("18000101120000", "yyyymmddHHMMSS", TLanguage::lanEnglish, pos), 0);
  EXPECT_DOUBLE_EQ(ScanDateTime("2024-02-29 06:00", "yyyy-mm-dd HH:MM", TLanguage::lanEnglish, pos),
                   EncodeDateTime(2024, 2, 29, 6, 0, 0, 0));
  EXPECT_EQ(pos, 0);
  // A pattern with only time fields yields a value on day 0.
  EXPECT_DOUBLE_EQ(ScanDateTime("0600", "HHMM", TLanguage::lanEnglish, pos), 0.25);
  EXPECT_EQ(pos, 0);
}

// A field that is out of range reports the position of its first character: year 1, month 5, day
// 7, hour 9, minute 11, second 13. A missing character reports one past the end, and an extra
// character reports its own position. When several fields are bad, the earliest one wins.
TEST(ScanDateTime, MalformedTextGivesZeroAndTheErrorPosition) {
  const std::string_view fmt = "yyyymmddHHMMSS";
  struct Case {
    const char* text;
    int position;
  };
  for (const Case& c : {
           Case{"", 1},
           Case{"2024013123595", 14},    // one digit short
           Case{"202401312359591", 15},  // one too many
           Case{"2024x131235959", 5},    // not a digit
           Case{" 20240131235959", 1},   // no blanks are skipped
           Case{"20241331235959", 5},    // month 13
           Case{"20240001235959", 5},    // month 0
           Case{"20230229120000", 7},    // 29 Feb in a common year
           Case{"20240230120000", 7},    // 30 Feb
           Case{"20240100120000", 7},    // day 0
           Case{"20240131240000", 9},    // hour 24
           Case{"20240131236000", 11},   // minute 60
           Case{"20240131235960", 13},   // second 60
           Case{"00000131235959", 1},    // year 0
           Case{"20241332250000", 5},    // several bad fields: the first
       }) {
    int pos = -1;
    EXPECT_EQ(ScanDateTime(c.text, fmt, TLanguage::lanEnglish, pos), 0.0) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
  }
  int pos = -1;
  // The '/' at position 5 does not match the literal '-' in the pattern.
  EXPECT_EQ(ScanDateTime("2024/01", "yyyy-mm", TLanguage::lanEnglish, pos), 0.0);
  EXPECT_EQ(pos, 5);
}

TEST(FormatDateTimeCompact, RoundsToTheSecond) {
  // Rounds to the nearest second, with half a second going up; at the last second of a year this
  // carries into the next year.
  EXPECT_EQ(FormatDateTimeCompact(EncodeDateTime(2024, 12, 31, 23, 59, 59, 499)), "20241231235959");
  EXPECT_EQ(FormatDateTimeCompact(EncodeDateTime(2024, 12, 31, 23, 59, 59, 500)), "20250101000000");
  EXPECT_EQ(FormatDateTimeCompact(EncodeDateTime(1899, 12, 29, 23, 59, 59, 600)), "18991230000000");
  EXPECT_EQ(FormatDateTimeCompact(EncodeDateTime(1066, 10, 14, 9, 0, 0, 0)), "10661014090000");
  EXPECT_EQ(FormatDateTimeCompact(0), "18991230000000");
  // These values cover negative days, fractions, and the last supported day.
  for (const TDateTime v : {-600000.75, -1.5, 0.125, 45000.3, 2958465.5}) {
    int pos = -1;
    const TDateTime back = ScanDateTime(FormatDateTimeCompact(v), "yyyymmddHHMMSS", TLanguage::lanEnglish, pos);
    EXPECT_EQ(pos, 0);
    EXPECT_NEAR(back, v, 1.0 / 86400) << v;
  }
}

TEST(DateTime, NowIsTheLocalTime) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  const TDateTime expected =
      EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
  // The expected value drops sub-second time, and five seconds of tolerance cover both that and
  // the time between the two clock reads.
  EXPECT_NEAR(Now(), expected, 5.0 / 86400);
}

TEST(DateTime, FileDateTimeIsTheLocalModificationTime) {
  testing::TempDir dir;
  const std::string path = dir.WriteFile("Sub/Data.TXT", "x");
  // A fixed UTC instant is stamped onto the file and then converted to local calendar fields for
  // the comparison.
  const std::chrono::sys_seconds sysWhen =
      std::chrono::sys_days(std::chrono::year(2020) / 6 / 15) + std::chrono::seconds(12 * 3600 + 34);
  const auto when = std::chrono::file_clock::from_sys(sysWhen);
  std::filesystem::last_write_time(path, when);
  const std::time_t t = std::chrono::system_clock::to_time_t(sysWhen);
  std::tm tm{};
  localtime_r(&t, &tm);
  const TDateTime expected =
      EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
  EXPECT_DOUBLE_EQ(FileDateTime(path), expected);
  // The same file spelled with different letter case and backslashes.
  EXPECT_DOUBLE_EQ(FileDateTime(dir.Path("sub\\data.txt")), expected);  // resolved name
  try {
    FileDateTime(dir.Path("missing.txt"));
    FAIL() << "no error";
  } catch (const std::filesystem::filesystem_error& e) {
    // A missing file raises std::filesystem::filesystem_error carrying the path.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.path1().filename(), "missing.txt");
  }
}

}  // namespace
}  // namespace vek
