#pragma once
// Hexadecimal text to integers and back.

#include <vek/support/export.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

/// Reads a hexadecimal number from text, starting at the 1-based position:
///  - blanks (spaces and tabs) are skipped first;
///  - a prefix "$", "0x" or "0X" is skipped when a hexadecimal digit follows it;
///  - digits 0-9, a-f and A-F are read up to the first other character, where position is
///    left (the text's length + 1 when the digits run to its end). With no digits the result
///    is 0 and position is left at the first character after the blanks; so an empty text
///    gives 0, the colour black of the file readers.
/// Leading zeros do not count; of more than 8 significant digits the value keeps the low
/// 32 bits (the last 8 digits). No sign is read: "-" stops the number like any other
/// character. A position below 1 is read as 1; from a position beyond the end + 1 nothing is
/// read: the result is 0 and position stays as it was.
/// ScanHex(Hex(v, 8)) == v for every v.
VEK_SUPPORT_EXPORT std::uint32_t ScanHex(std::string_view text, std::int32_t& position);

/// ScanHex of the whole text, from its first character.
VEK_SUPPORT_EXPORT std::uint32_t ScanHex(std::string_view text);

/// value as upper-case hexadecimal digits without prefix, padded with leading zeros to
/// digits characters; a value that needs more digits gets them all (Hex(0x1FF, 2) is "1FF").
/// digits below 1 give the shortest form ("0" for 0); digits above 16 are read as 16.
VEK_SUPPORT_EXPORT std::string Hex(std::uint32_t value, std::int32_t digits);

}  // namespace vek
