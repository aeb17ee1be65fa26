#pragma once
// What the landmark and symbol files share: writing attributes, and reading integer and
// Boolean attribute values.

#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/text_file.h>

#include <cstdint>

#include <string>
#include <string_view>

namespace vek {

/// Windows-1252 text as it can stand inside a double-quoted attribute value of these files,
/// which have no escaping: a double quote becomes an apostrophe, CR, LF and TAB become blanks
/// (the tag reader reads them as blanks anyway).
std::string QuotableText(std::string_view text1252);

/// The attribute ` name="value"` (with its leading blank) appended to line; value is written
/// as it is.
inline void AppendAttribute(std::string& line, std::string_view name, std::string_view value) {
  line += ' ';
  line += name;
  line += "=\"";
  line += value;
  line += '"';
}

/// The decimal integer of an attribute value (ScanInteger from its first character).
inline std::int32_t AttributeInteger(std::string_view value) {
  std::int32_t position = 1;
  return ScanInteger(value, position);
}

/// True when an attribute value contains "true" in any ASCII letter case ("TRUE", "untrue").
inline bool AttributeIsTrue(std::string_view value) {
  for (std::size_t i = 0; i + 4 <= value.size(); ++i)
    if (SameTextAscii(value.substr(i, 4), "true")) return true;
  return false;
}

}  // namespace vek
