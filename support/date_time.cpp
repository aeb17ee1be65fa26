/*
 * Converts between calendar fields and TDateTime, a double whose whole part counts days from
 * 1899-12-30 and whose fraction is the time of day, over the years 1 to 9999. Encoding builds a
 * day number with std::chrono and adds the time; decoding runs Split and then CalendarOf. For
 * negative day numbers the time is subtracted, so the fraction's magnitude is still the time of
 * day. Now and FileDateTime convert system time to local time, and ScanDateTime reads text by a
 * field format.
 */
#include <vek/support/date_time.h>

#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace vek {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kMSecsPerDay = 86400000;
// Day numbers are relative to kEpoch; Split rejects whole parts outside kMinDay..kMaxDay.
constexpr std::int64_t kMinDay = -693593;  // 0001-01-01
constexpr std::int64_t kMaxDay = 2958465;  // 9999-12-31

// Day number zero of TDateTime.
const chr::sys_days kEpoch = chr::sys_days(chr::year(1899) / chr::December / 30);

// Does no validity check; every caller checks with IsValidDate first.
std::int64_t DayNumber(int year, int month, int day) {
  const chr::year_month_day ymd(chr::year(year), chr::month(static_cast<unsigned>(month)),
                                chr::day(static_cast<unsigned>(day)));
  return (chr::sys_days(ymd) - kEpoch).count();
}

void CalendarOf(std::int64_t dayNumber, int& year, int& month, int& day) {
  const chr::year_month_day ymd(kEpoch + chr::days(dayNumber));
  year = static_cast<int>(ymd.year());
  month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::string Pad(int v, int width) {
  char buf[16];
  // The width comes from the argument, so Pad(7, 2) gives "07".
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Splits value into the number of its calendar day and its time of day in units of
// 1/unitsPerDay, rounded to the nearest unit; a time that rounds to a whole day moves to the
// next calendar day. Raises for values outside the supported range.
void Split(TDateTime value, std::int64_t unitsPerDay, std::int64_t& dayNumber, std::int64_t& units) {
  const double whole = std::isfinite(value) ? std::trunc(value) : 0.0;
  if (!std::isfinite(value) || whole < static_cast<double>(kMinDay) || whole > static_cast<double>(kMaxDay)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Invalid date-time value: %.17g", value);
    throw EVEKError(buf);
  }
  // Takes the magnitude so that for −1.25 the time of day is 0.25, matching how Combine builds
  // negative values.
  const double frac = std::fabs(value - whole);  // exact
  dayNumber = static_cast<std::int64_t>(whole);
  // With unitsPerDay 86400000, a fraction of 0.9999999999 rounds to 86400000 units, which the
  // check below turns into 0 on the next day.
  units = std::llround(frac * static_cast<double>(unitsPerDay));
  if (units >= unitsPerDay) {
    units -= unitsPerDay;
    ++dayNumber;
  }
  if (dayNumber > kMaxDay) {  // 9999-12-31 23:59:59.9996 rounded up
    dayNumber = kMaxDay;
    units = unitsPerDay - 1;
  }
}

TDateTime Combine(std::int64_t dayNumber, TDateTime time) {
  const auto date = static_cast<double>(dayNumber);
  // Day −1 with time 0.25 gives −1.25, not −0.75, so Split's fabs reads the same time back.
  return dayNumber < 0 ? date - time : date + time;
}

TDateTime LocalDateTime(chr::sys_time<chr::milliseconds> t) {
  const auto secs = chr::floor<chr::seconds>(t);
  // localtime_r works in whole seconds, so the milliseconds are split off first and added back
  // through TryEncodeDateTime.
  const auto ms = static_cast<int>((t - secs).count());
  const std::time_t tt = static_cast<std::time_t>(secs.time_since_epoch().count());
  std::tm tm{};
  if (localtime_r(&tt, &tm) == nullptr) throw EVEKError("Cannot convert a time to local time");
  TDateTime result = 0;
  // A leap second shows as tm_sec 60, which IsValidTime rejects, so it is clamped to 59.
  if (!TryEncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                         tm.tm_sec > 59 ? 59 : tm.tm_sec, ms, result))
    throw EVEKError("Cannot convert a time to local time");
  return result;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  // Range checks come before the chrono types are built; ok() then catches days past the month's
  // end, such as 2023-02-29.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return chr::year_month_day(chr::year(year), chr::month(static_cast<unsigned>(month)),
                             chr::day(static_cast<unsigned>(day)))
      .ok();
}

bool IsValidTime(int hour, int minute, int second, int millisecond) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
         millisecond < 1000;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (!IsValidDate(year, month, day)) return false;
  result = static_cast<double>(DayNumber(year, month, day));
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  if (!IsValidTime(hour, minute, second, millisecond)) return false;
  // For 12:00:00.000 this gives 43200000 ms, half of kMSecsPerDay, so the result is 0.5.
  const std::int64_t ms = ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  result = static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       TDateTime& result) {
  TDateTime time = 0;
  if (!IsValidDate(year, month, day) || !TryEncodeTime(hour, minute, second, millisecond, time)) return false;
  result = Combine(DayNumber(year, month, day), time);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r = 0;
  if (!TryEncodeDate(year, month, day, r))
    throw EVEKError("Invalid argument to date encode: " + Pad(year, 4) + "-" + Pad(month, 2) + "-" + Pad(day, 2));
  return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime r = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, r))
    throw EVEKError("Invalid argument to time encode: " + Pad(hour, 2) + ":" + Pad(minute, 2) + ":" + Pad(second, 2) +
                    "." + Pad(millisecond, 3));
  return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const TDateTime date = EncodeDate(year, month, day);
  const TDateTime time = EncodeTime(hour, minute, second, millisecond);
  // date holds a whole number, so the cast recovers its day number exactly.
  return Combine(static_cast<std::int64_t>(date), time);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond) {
  std::int64_t dayNumber = 0, ms = 0;
  // Rounding to the millisecond may carry into the next day, which Split applies to dayNumber.
  Split(value, kMSecsPerDay, dayNumber, ms);
  CalendarOf(dayNumber, year, month, day);
  // For ms = 45296789 this yields 12, 34, 56 and 789.
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  int h, mi, s, ms;
  DecodeDateTime(value, year, month, day, h, mi, s, ms);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  int y, m, d;
  DecodeDateTime(value, y, m, d, hour, minute, second, millisecond);
}

TDateTime Now() { return LocalDateTime(chr::floor<chr::milliseconds>(chr::system_clock::now())); }

TDateTime FileDateTime(std::string_view name) {
  const std::filesystem::path path(ResolveFileName(name));
  const auto ftime = std::filesystem::last_write_time(path);  // raises filesystem_error
  // The file time is converted to system time and then to local time, like Now.
  return LocalDateTime(chr::floor<chr::milliseconds>(chr::file_clock::to_sys(ftime)));
}

namespace {

// Reads the fields y, m, d, H, M, S of text by format (other format characters must match the text
// exactly) into value, with the 1-based position of each field's first character in firstPos
// (0 = absent). False with errorPosition set when the text does not fit the format.
bool ParseByFormat(std::string_view text, std::string_view format, std::array<std::int64_t, 6>& value,
                   std::array<int, 6>& firstPos, int& errorPosition) {
  // A letter's index here is the field index in value and firstPos: 0 year, 1 month, 2 day, 3
  // hour, 4 minute, 5 second.
  static constexpr std::string_view kLetters = "ymdHMS";
  for (std::size_t i = 0; i < format.size(); ++i) {
    // When the text is shorter than the format, the error points just past the text's end.
    if (i >= text.size()) {
      errorPosition = static_cast<int>(text.size() + 1);
      return false;
    }
    const char f = format[i];
    const char c = text[i];
    const std::size_t field = kLetters.find(f);
    // A field letter requires a digit in the text; any other format character must match the text
    // exactly.
    if (field == std::string_view::npos ? c != f : (c < '0' || c > '9')) {
      errorPosition = static_cast<int>(i + 1);
      return false;
    }
    if (field == std::string_view::npos) continue;
    // A letter repeated in the format keeps the position of its first occurrence, and its digits
    // extend the same number.
    if (firstPos[field] == 0) firstPos[field] = static_cast<int>(i + 1);
    if (value[field] < 100000) value[field] = value[field] * 10 + (c - '0');  // larger is invalid anyway
  }
  // Text longer than the format fails at the first surplus character.
  if (text.size() > format.size()) {
    errorPosition = static_cast<int>(format.size() + 1);
    return false;
  }
  return true;
}

}  // namespace

TDateTime ScanDateTime(std::string_view text, std::string_view format, TLanguage /*language*/, int& errorPosition) {
  std::array<std::int64_t, 6> value{};
  std::array<int, 6> firstPos{};  // 1-based position of the field's first character, 0 = absent
  errorPosition = 0;
  auto fail = [&](std::size_t pos) {
    errorPosition = static_cast<int>(pos);
    return 0.0;
  };
  // Empty text fails at position 1.
  if (text.empty()) return fail(1);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (format == "yyyymmddHHMMSS" && text.size() == 14 && std::all_of(text.begin(), text.end(), isDigit)) {
    // The stamp of the landmark files: fixed fields, read without looking the format up.
    const auto number = [&](std::size_t at, std::size_t len) {
      std::int64_t v = 0;
      for (std::size_t k = at; k < at + len; ++k) v = v * 10 + (text[k] - '0');
      return v;
    };
    value = {number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2)};
    firstPos = {1, 5, 7, 9, 11, 13};
  } else {
    if (!ParseByFormat(text, format, value, firstPos, errorPosition)) return 0.0;
  }

  const bool hasDate = firstPos[0] != 0 || firstPos[1] != 0 || firstPos[2] != 0;
  // Missing date fields default to 1900-01-01 only so the checks below pass; with no date field at
  // all, the result is the time alone.
  if (firstPos[0] == 0) value[0] = 1900;
  if (firstPos[1] == 0) value[1] = 1;
  if (firstPos[2] == 0) value[2] = 1;
  const bool yearOk = value[0] >= 1 && value[0] <= 9999;
  const bool monthOk = value[1] >= 1 && value[1] <= 12;
  bool dayOk = value[2] >= 1 && value[2] <= 31;
  if (dayOk && yearOk && monthOk)
    dayOk = IsValidDate(static_cast<int>(value[0]), static_cast<int>(value[1]), static_cast<int>(value[2]));
  const std::array<bool, 6> ok = {yearOk, monthOk, dayOk, value[3] < 24, value[4] < 60, value[5] < 60};
  int bad = 0;
  // The error points at the earliest invalid field in the text; for yyyymmdd with month 13 and day
  // 40, both fail and position 5 of the month wins. Absent fields have defaults that pass, so a
  // position of 0 is never chosen.
  for (std::size_t k = 0; k < ok.size(); ++k)
    if (!ok[k] && (bad == 0 || firstPos[k] < bad)) bad = firstPos[k];
  if (bad != 0) return fail(static_cast<std::size_t>(bad));

  TDateTime time = 0;
  // The result is ignored because every field was checked above and milliseconds are zero.
  TryEncodeTime(static_cast<int>(value[3]), static_cast<int>(value[4]), static_cast<int>(value[5]), 0, time);
  if (!hasDate) return time;
  return Combine(DayNumber(static_cast<int>(value[0]), static_cast<int>(value[1]), static_cast<int>(value[2])), time);
}

std::string FormatDateTimeCompact(TDateTime value) {
  std::int64_t dayNumber = 0, secs = 0;
  // Splitting into 86400 units rounds to whole seconds, so 23:59:59.6 becomes midnight of the next
  // day.
  Split(value, 86400, dayNumber, secs);
  int y, m, d;
  CalendarOf(dayNumber, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y, m, d, static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return buf;
}

}  // namespace vek
