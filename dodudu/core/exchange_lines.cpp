/*
 * Splits exchanged calibration text into lines and trimmed comma fields, then turns fields into
 * numbers or 32-bit pixels. Any bad value raises EVEKDodUduError with a location that LineRef
 * formats.
 */
#include <vek/support/errors.h>
#include <vek/support/rounding.h>

#include <charconv>
#include <cmath>

#include "exchange_lines.h"

namespace vek::detail {

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // An empty text gives no lines, and a final LF ends the loop with nothing left, so no empty last
  // line appears.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> CommaFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    std::string_view field = line.substr(0, comma);
    const std::size_t first = field.find_first_not_of(" \t");
    // A field of only blanks becomes empty; an empty line yields one empty field, and "a,,b"
    // yields three fields.
    field = first == std::string_view::npos ? std::string_view() : field.substr(first, field.find_last_not_of(" \t") - first + 1);
    fields.push_back(field);
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::string LineRef(std::string_view name, std::size_t number) {
  return std::string(name) + " line " + std::to_string(number);
}

double FieldNumber(std::string_view field, std::string_view what, const std::string& where) {
  std::string_view digits = field;
  // std::from_chars rejects a leading '+', so it is stripped first.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check rejects trailing text such as "1.5x". isfinite rejects the "inf" and "nan"
  // spellings that from_chars accepts.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
    throw EVEKDodUduError(where + ": " + std::string(what) + " is not a number: '" + std::string(field) + "'");
  return value;
}

std::int32_t PixelNumber(double value, std::string_view what, const std::string& where) {
  if (!IsRoundable(value))
    throw EVEKDodUduError(where + ": " + std::string(what) + " " + std::to_string(value) +
                          " is outside the 32-bit pixel range");
  return RoundInt(value);
}

}  // namespace vek::detail
