#include <vek/support/hex.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vek {

namespace {

// The value of each byte as a hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
  std::array<std::int8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                           : -1);
  return t;
}();

// The value of a hexadecimal digit, or -1 for any other character.
inline int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

}  // namespace

std::uint32_t ScanHex(std::string_view text, std::int32_t& position) {
  // Positions are Integers: a text beyond their range is read up to the last position they reach.
  text = text.substr(0, std::min(text.size(), static_cast<std::size_t>(INT32_MAX - 1)));
  const std::size_t start = static_cast<std::size_t>(std::max(position, std::int32_t{1})) - 1;
  if (start > text.size()) return 0;
  const auto digitAt = [&](std::size_t i) { return i < text.size() ? HexDigit(text[i]) : -1; };

  std::size_t i = start;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '$' && digitAt(i + 1) >= 0)
    i += 1;
  else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && digitAt(i + 2) >= 0)
    i += 2;

  std::uint32_t value = 0;
  for (int d; (d = digitAt(i)) >= 0; ++i) value = (value << 4) | static_cast<std::uint32_t>(d);
  position = static_cast<std::int32_t>(i + 1);
  return value;
}

std::uint32_t ScanHex(std::string_view text) {
  std::int32_t position = 1;
  return ScanHex(text, position);
}

std::string Hex(std::uint32_t value, std::int32_t digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  const auto width = static_cast<std::size_t>(std::clamp(digits, std::int32_t{0}, std::int32_t{16}));
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace vek
