/*
 * Reads a BMP's file header and information header from raw bytes into a TBmpHeader, without
 * decoding pixels. Input is rejected if it lacks the "BM" signature, has an unlisted
 * information-header size, or has a size or bit depth out of range. The 12-byte header stores
 * width and height as unsigned 16-bit fields; the longer ones use signed 32-bit fields, read
 * through the little-endian helpers below.
 */
#include "bmp_header.h"

#include <limits>

namespace vek {

namespace {

// Little-endian: the byte at At is the low one. The caller keeps At + 1 within the span.
std::uint32_t U16(std::span<const std::uint8_t> B, std::size_t At) {
  return static_cast<std::uint32_t>(B[At]) | static_cast<std::uint32_t>(B[At + 1]) << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> B, std::size_t At) { return U16(B, At) | U16(B, At + 2) << 16; }

}  // namespace

std::optional<TBmpHeader> ReadBmpHeader(std::span<const std::uint8_t> Bytes) {
  constexpr std::size_t kInfo = 14;  // the information header follows the file header
  // The 12 bytes after the file header are enough for the 12-byte header; the longer headers are
  // checked for 40 bytes again below.
  if (Bytes.size() < kInfo + 12 || Bytes[0] != 'B' || Bytes[1] != 'M') return std::nullopt;
  const std::uint32_t infoSize = U32(Bytes, kInfo);
  TBmpHeader h;
  std::int64_t height = 0;
  if (infoSize == 12) {
    h.Width = static_cast<std::int32_t>(U16(Bytes, kInfo + 4));
    height = U16(Bytes, kInfo + 6);
    h.BitsPerPixel = static_cast<std::uint16_t>(U16(Bytes, kInfo + 10));
  } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
    if (Bytes.size() < kInfo + 40) return std::nullopt;
    // A stored width of 2^31 or more turns negative here and is rejected below.
    h.Width = static_cast<std::int32_t>(U32(Bytes, kInfo + 4));
    // Kept in 64 bits so that negating the smallest 32-bit height gives 2147483648, which the
    // range check rejects instead of overflowing.
    height = static_cast<std::int32_t>(U32(Bytes, kInfo + 8));
    h.BitsPerPixel = static_cast<std::uint16_t>(U16(Bytes, kInfo + 14));
    h.Compression = U32(Bytes, kInfo + 16);
    // The masks follow a 40-byte header and are part of the longer ones, at the same place.
    if (h.Compression == 3 && Bytes.size() >= kInfo + 48) h.GreenMask = U32(Bytes, kInfo + 44);
  } else {
    return std::nullopt;
  }
  if (height < 0) height = -height;
  if (h.Width <= 0 || height <= 0 || height > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  h.Height = static_cast<std::int32_t>(height);
  if (!IsBmpBitsPerPixel(h.BitsPerPixel)) return std::nullopt;
  return h;
}

}  // namespace vek
