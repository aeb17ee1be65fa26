#pragma once
// Angles in degrees as text.

#include <vek/support/export.h>
#include <vek/support/types.h>

#include <cstdint>
#include <string>

namespace vek {

/// The angle (degrees) as UTF-8 text in one of three forms, with decimals digits after the
/// decimal point of the last field (none, and no point, for 0):
///  - dfDecimal:   "48.2000°"      degrees;
///  - dfDegMin:    "48°12.000'"    degrees and minutes, the minutes two digits wide;
///  - dfDegMinSec: "48°12'00.0\""  degrees, minutes and seconds, each of the last two two
///    digits wide.
/// The degree sign is U+00B0, the minute sign an apostrophe ('), the second sign a double
/// quote ("); the decimal separator is always '.', whatever the locale. The angle is rounded
/// once, to the nearest unit of the last digit (ties to even), and the fields carry, so a
/// field never shows 60: 48.99999° with dfDegMin and 1 decimal gives "49°00.0'".
/// A negative angle gets a leading '-' before the text of its magnitude, unless that text
/// shows only zeros ("-0.3" with 0 decimals gives "0°"). The whole degrees have no upper
/// limit. decimals is clamped to 0..15.
/// Raises EVEKError for a non-finite angle and for a format outside the three above.
VEK_SUPPORT_EXPORT std::string DegreeToStr(double angle, TDegreeFormat fmt, std::int32_t decimals);

}  // namespace vek
