#pragma once
// ShortString<N>: the fixed-size string[N] field of records stored in files.

#include <vek/support/cp1252.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vek {

/// A length-prefixed byte string of at most N bytes in exactly N + 1 bytes: one length byte,
/// then N bytes of Windows-1252 text (the original platform's string[N]). It is a
/// standard-layout, trivially copyable struct, so records holding it can be copied byte for
/// byte; a default-constructed ShortString is all zero (empty).
///
/// Damaged records: a length byte above N (possible in a record read from a damaged file) is
/// never trusted beyond the field: Length(), Bytes(), ToString() and equality clamp it to N,
/// so no read goes past the field. The stored length byte itself is left as it was read.
///
/// N is 1..255.
template <std::size_t N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "string[N] holds 1 to 255 bytes");

  /// The stored length byte (may exceed N in a damaged record; use Length()).
  std::uint8_t Len = 0;
  /// The bytes; only the first Length() are meaningful.
  char Data[N] = {};

  /// The maximum number of bytes.
  static constexpr std::size_t Capacity() { return N; }

  /// The number of bytes, the length byte clamped to N.
  std::size_t Length() const {
    static_assert(sizeof(ShortString) == N + 1 && alignof(ShortString) == 1, "string[N] is N + 1 bytes");
    return std::min<std::size_t>(Len, N);
  }

  /// True when the string holds no byte.
  bool Empty() const { return Length() == 0; }

  /// The raw Windows-1252 bytes (Length() of them).
  std::string_view Bytes() const { return std::string_view(Data, Length()); }

  /// Stores raw Windows-1252 bytes, cut to their first N bytes; the unused tail is zeroed
  /// (so that records written to files have a deterministic content).
  void AssignBytes(std::string_view raw1252) {
    const std::size_t n = std::min(raw1252.size(), N);
    if (n > 0) std::memcpy(Data, raw1252.data(), n);
    if (n < N) std::memset(Data + n, 0, N - n);
    Len = static_cast<std::uint8_t>(n);
  }

  /// Stores UTF-8 text: converted to Windows-1252 (characters it cannot hold and malformed
  /// UTF-8 become '?', see Utf8ToCp1252), then cut to its first N characters (= bytes).
  void Assign(std::string_view utf8) { AssignBytes(Utf8ToCp1252(utf8)); }

  /// The text as UTF-8.
  std::string ToString() const { return Cp1252ToUtf8(Bytes()); }

  /// A ShortString holding the UTF-8 text utf8 (converted and cut as by Assign).
  static ShortString FromString(std::string_view utf8) {
    ShortString s;
    s.Assign(utf8);
    return s;
  }

  /// Empties the string and zeroes every byte.
  void Clear() { *this = ShortString(); }

  /// Equal when the meaningful bytes are equal (bytes beyond the length do not count;
  /// damaged length bytes are clamped as above).
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.Bytes() == b.Bytes(); }
};

static_assert(sizeof(ShortString<1>) == 2);
static_assert(sizeof(ShortString<40>) == 41);
static_assert(sizeof(ShortString<255>) == 256);
static_assert(std::is_standard_layout_v<ShortString<15>>);
static_assert(std::is_trivially_copyable_v<ShortString<15>>);
static_assert(alignof(ShortString<15>) == 1);

}  // namespace vek
