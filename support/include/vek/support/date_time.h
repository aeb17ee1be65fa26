#pragma once
// TDateTime helpers: encoding, decoding, the current time, file times, and the compact
// "yyyymmddHHMMSS" text form.
//
// A TDateTime (types.h) is a double: the whole part counts days since 1899-12-30, the
// fraction is the time of day. As on the original platform, values before 1899-12-30 are
// negative and their time of day is the magnitude of the fraction: -1.25 is 1899-12-29 06:00
// (day -1, time 0.25), and -0.5 is 1899-12-30 12:00 just as 0.5 is.
//
// The calendar is the proleptic Gregorian calendar (std::chrono), years 1..9999: the day
// numbers -693593 (0001-01-01) .. 2958465 (9999-12-31); so the values from -693593.99999999
// (0001-01-01 23:59:59.999) to MaxDateTime.
// Decoding rounds the time of day to the nearest millisecond (ties away from zero); a time that
// rounds up to 24:00 becomes 00:00 of the next calendar day.

#include <vek/support/export.h>
#include <vek/support/types.h>

#include <string>
#include <string_view>

namespace vek {

/// 0001-01-01 00:00:00, the first moment the helpers know (later times of that day are
/// below it: -693593.5 is 0001-01-01 12:00).
inline constexpr TDateTime MinDateTime = -693593.0;
/// 9999-12-31 23:59:59.999, the largest TDateTime the helpers accept.
inline constexpr TDateTime MaxDateTime = 2958465.0 + 86399999.0 / 86400000.0;

/// True when y/m/d is a date of years 1..9999 (month 1..12, day within the month).
VEK_SUPPORT_EXPORT bool IsValidDate(int year, int month, int day);

/// True when h:mi:s.ms is a time of day: 0..23, 0..59, 0..59, 0..999.
VEK_SUPPORT_EXPORT bool IsValidTime(int hour, int minute, int second, int millisecond);

/// The day number of y/m/d (days since 1899-12-30, negative before); false when the date is
/// invalid (result then unchanged).
VEK_SUPPORT_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime& result);

/// The fraction of a day of h:mi:s.ms (0 <= result < 1); false when invalid.
VEK_SUPPORT_EXPORT bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);

/// Date and time together: day number + time, or day number - time for days before
/// 1899-12-30 (the platform's convention above); false when either part is invalid.
VEK_SUPPORT_EXPORT bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond, TDateTime& result);

/// As TryEncodeDate; raises EVEKError "Invalid argument to date encode: 2024-02-30" when the
/// date is invalid.
VEK_SUPPORT_EXPORT TDateTime EncodeDate(int year, int month, int day);

/// As TryEncodeTime; raises EVEKError "Invalid argument to time encode: 24:00:00.000".
VEK_SUPPORT_EXPORT TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

/// As TryEncodeDateTime; raises EVEKError with the date or time message above.
VEK_SUPPORT_EXPORT TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond);

/// The calendar date of value. Raises EVEKError "Invalid date-time value: ..." when value is
/// not finite or its day (its whole part, trunc(value)) lies outside 0001-01-01..9999-12-31.
VEK_SUPPORT_EXPORT void DecodeDate(TDateTime value, int& year, int& month, int& day);

/// The time of day of value (its fraction's magnitude), rounded to the millisecond. Raises
/// like DecodeDate.
VEK_SUPPORT_EXPORT void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

/// Both parts, consistent with each other (a time that rounds up to 24:00 moves to the next day).
/// Raises like DecodeDate.
VEK_SUPPORT_EXPORT void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                                       int& second, int& millisecond);

/// The current local date and time (millisecond resolution).
VEK_SUPPORT_EXPORT TDateTime Now();

/// The last modification time of a file or folder as a local TDateTime. The name is resolved
/// with ResolveFileName ('\' or '/' separators, letter case of the disk need not match).
/// Raises std::filesystem::filesystem_error (with the path and the system's error code) when
/// it does not exist or cannot be examined.
VEK_SUPPORT_EXPORT TDateTime FileDateTime(std::string_view name);

/// Reads a date-time from text laid out by format.
///
/// Format characters: 'y' year digit, 'm' month digit, 'd' day digit, 'H' hour digit,
/// 'M' minute digit, 'S' second digit; each field is the run of its digits in the text at the
/// positions of its letters in the format ("yyyymmddHHMMSS": year = characters 1-4,
/// month 5-6, ...). Every other format character is a literal the text must repeat exactly.
/// Letters are case-sensitive ('m' month, 'M' minute). A field whose letter does not occur in
/// the format is 0 for the time fields; a format without any of 'y', 'm', 'd' gives a time only (date
/// part 0 = 1899-12-30), otherwise a missing month or day is 1 and a missing year 1900. Years
/// are taken as written (no century window: "yy" = 24 is the year 24). Month names are not
/// supported, so language does not change anything.
///
/// The text must be exactly as long as the format; no blanks are skipped.
/// Result: the TDateTime with errorPosition = 0; or 0 when the text is empty or malformed,
/// with errorPosition = the 1-based position of the first offending character:
///  - a non-digit where the format has a field letter, or a literal that differs: its position;
///  - the text ends early: its length + 1 (1 for an empty text);
///  - the text is longer than the format: the format's length + 1;
///  - a field out of its calendar range (month 13, day 30 in February, hour 24, minute or
///    second 60, year 0): the position of the field's first character (the earliest such field).
/// Example: ScanDateTime("20240131235959", "yyyymmddHHMMSS", TLanguage::lanEnglish, pos)
/// gives 31 Jan 2024 23:59:59 and pos = 0.
VEK_SUPPORT_EXPORT TDateTime ScanDateTime(std::string_view text, std::string_view format, TLanguage language,
                                          int& errorPosition);

/// The text form "yyyymmddHHMMSS" of value, rounded to the nearest second (14 digits), the
/// inverse of ScanDateTime with that format. Raises like DecodeDate.
VEK_SUPPORT_EXPORT std::string FormatDateTimeCompact(TDateTime value);

}  // namespace vek
