/*
 * Converts bytes to and from standard base64 text with the '+' and '/' alphabet and '=' padding.
 * Encoding packs each three bytes into 24 bits and emits four 6-bit characters. Decoding reverses
 * this through the kValues table and returns no value for text that is not strictly well formed.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace vek {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character, -1 for characters outside the alphabet.
constexpr std::array<std::int8_t, 256> kValues = [] {
  // Every byte starts invalid, then the 64 alphabet characters get their positions.
  std::array<std::int8_t, 256> v{};
  v.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return v;
}();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  // Four characters per started group of three bytes: 4 bytes need (4+2)/3*4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // With n real bytes, n+1 characters carry data and the rest are '='. A final single byte gives
    // two characters and "==".
    for (std::size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
  }
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::size_t padding = 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // '=' counts as padding only in the last group, at position 3, or at 2 when 3 is '=' too.
      // Any other '=' fails the lookup, and data after padding is refused.
      if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
        ++padding;
        group <<= 6;
        continue;
      }
      const std::int8_t v = kValues[static_cast<unsigned char>(c)];
      if (v < 0 || padding > 0) return std::nullopt;
      group = group << 6 | static_cast<std::uint32_t>(v);
    }
    // Each padding character drops one output byte, so "QQ==" yields one byte.
    for (std::size_t k = 0; k < 3 - padding; ++k) bytes += static_cast<char>(group >> (16 - 8 * k) & 0xFF);
  }
  return bytes;
}

}  // namespace vek
