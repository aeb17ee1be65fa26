#pragma once
// The scanner behind ScanAttribute, inline for the readers that scan many attributes: the same
// state machine over runs of characters, giving views into the tag's text.

#include <vek/dodudu/text_helpers.h>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vek::detail {

// Index of the first byte of text[from..] that is one of the stop bytes (two or three of them),
// or text.size(). Sixteen (with SSE2) or eight bytes are tested at a time, so a short run ends
// after one test instead of a loop per byte.
template <char Stop1, char Stop2, char Stop3 = Stop2>
inline std::size_t FindStop(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stop1)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stop2)));
    if constexpr (Stop3 != Stop2) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stop3)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const std::uint64_t hits = zeroBytes(word ^ (kOnes * static_cast<unsigned char>(Stop1))) |
                               zeroBytes(word ^ (kOnes * static_cast<unsigned char>(Stop2))) |
                               zeroBytes(word ^ (kOnes * static_cast<unsigned char>(Stop3)));
    // The lowest flagged byte is exact (flags above a true hit may be false ones).
    if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
  }
  while (i < n && p[i] != Stop1 && p[i] != Stop2 && p[i] != Stop3) ++i;
  return i;
}

// The state machine of ScanAttribute over runs of characters: from the 0-based index i, gives
// the name (stripped of blanks) and the value as views into tagText, and leaves i behind the
// character that ended the scan (or at the end). i must lie within the text.
[[gnu::always_inline]] inline std::int32_t ScanAttributeAt(std::string_view tagText, std::size_t& i,
                                                           std::string_view& name, std::string_view& value) {
  const std::size_t n = tagText.size();
  std::int32_t status = asOk;
  value = {};
  // Name: every character up to '"' or '='.
  const std::size_t stop = FindStop<'"', '='>(tagText, i);
  name = tagText.substr(i, stop - i);
  if (stop == n) {
    i = n;
  } else if (tagText[stop] == '"') {
    status = asQuoteInName;
    i = stop + 1;
  } else {
    i = stop + 1;
    while (i < n && tagText[i] == ' ') ++i;  // blanks after '='
    if (i < n) {
      if (tagText[i] == '"') {  // quoted value: everything up to the next '"'
        const std::size_t close = FindStop<'"', '"'>(tagText, i + 1);
        value = tagText.substr(i + 1, close - i - 1);
        i = close == n ? n : close + 1;
      } else if (tagText[i] == '=') {
        status = asDoubleEquals;
        ++i;
      } else {  // plain value: up to a blank, '"' or '='
        const std::size_t end = FindStop<' ', '"', '='>(tagText, i);
        value = tagText.substr(i, end - i);
        if (end < n && tagText[end] == '=') status = asEqualsInValue;
        i = end == n ? n : end + 1;
      }
    }
  }
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return status;
}

}  // namespace vek::detail
