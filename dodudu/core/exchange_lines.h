#pragma once
// Line and field reading shared by the readers of exchanged calibration files (.points, .map):
// lines split at LF with a trailing CR dropped, comma-separated fields trimmed of blanks and
// tabs, and strict number parsing whose errors name the file and the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek::detail {

/// The lines of a text (LF-separated, a CR before the LF dropped; no line after a final LF).
std::vector<std::string_view> TextLines(std::string_view text);

/// The comma-separated fields of a line, each without leading and trailing blanks and tabs.
std::vector<std::string_view> CommaFields(std::string_view line);

/// Where a message points: "<name> line <number>".
std::string LineRef(std::string_view name, std::size_t number);

/// The whole field as a finite decimal number ('.' separator, optional sign and exponent).
/// Raises EVEKDodUduError "<where>: <what> is not a number: '<field>'" otherwise.
double FieldNumber(std::string_view field, std::string_view what, const std::string& where);

/// Rounds a pixel coordinate to the nearest integer (ties to even). Raises EVEKDodUduError
/// "<where>: <what> <value> is outside the 32-bit pixel range" for values that do not fit.
std::int32_t PixelNumber(double value, std::string_view what, const std::string& where);

}  // namespace vek::detail
