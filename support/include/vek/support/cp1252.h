#pragma once
// Conversion between UTF-8 (the API's strings) and Windows code page 1252 (the bytes of
// string[N] record fields and of the XML-like text files).

#include <vek/support/export.h>
#include <string>
#include <string_view>

namespace vek {

/// Converts UTF-8 text to Windows-1252 bytes, one byte per character.
///
/// - U+0000..U+007F and U+00A0..U+00FF map to the byte of the same value.
/// - The 27 characters of the block 0x80..0x9F map as Windows-1252 defines them
///   (U+20AC '€' -> 0x80, U+201A -> 0x82, ..., U+0178 'Ÿ' -> 0x9F).
/// - The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are
///   reached from the C1 control characters of the same value (U+0081 -> 0x81, ...), so that
///   Utf8ToCp1252(Cp1252ToUtf8(b)) == b for every byte string b.
/// - Every other character (the other C1 controls U+0080..U+009F included) becomes '?'.
/// - Malformed UTF-8 (a stray continuation byte, a truncated sequence, an over-long form, an
///   encoded surrogate, a value above U+10FFFF, the bytes 0xC0, 0xC1, 0xF5..0xFF) becomes one
///   '?' per maximal ill-formed subsequence (the Unicode "maximal subpart" practice): a
///   truncated sequence gives one '?', and the byte that interrupted it is read afresh.
/// Never raises; the result has at most as many bytes as the input.
VEK_SUPPORT_EXPORT std::string Utf8ToCp1252(std::string_view utf8);

/// Converts Windows-1252 bytes to UTF-8: each byte becomes one character (0x80 -> U+20AC
/// '€' etc.; the five undefined bytes become U+0081, U+008D, U+008F, U+0090, U+009D).
/// Every byte string converts; never raises.
VEK_SUPPORT_EXPORT std::string Cp1252ToUtf8(std::string_view cp1252);

/// The Unicode code point that the Windows-1252 byte b stands for (see Cp1252ToUtf8).
VEK_SUPPORT_EXPORT char32_t Cp1252ToCodePoint(unsigned char b);

/// The Windows-1252 byte for the code point cp, or -1 when code page 1252 cannot hold it.
VEK_SUPPORT_EXPORT int CodePointToCp1252(char32_t cp);

}  // namespace vek
