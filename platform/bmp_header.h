#pragma once
// The headers of a BMP file, read without Qt: the size and pixel layout a picture declares, so
// that its size can be checked before any pixel is decoded. Free of Qt so the fuzz targets
// build it alone.

#include <cstdint>
#include <optional>
#include <span>

namespace vek {

/// What the headers of a BMP file declare.
struct TBmpHeader {
  std::int32_t Width = 0;         ///< pixels, > 0
  std::int32_t Height = 0;        ///< pixels, > 0 (a top-down file's negative height made positive)
  std::uint16_t BitsPerPixel = 0; ///< 1, 4, 8, 16, 24 or 32
  std::uint32_t Compression = 0;  ///< 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  std::uint32_t GreenMask = 0;    ///< the green bit field (bit-field files with an information header)
};

/// True for the bits per pixel a BMP file may have: 1, 4, 8, 16, 24, 32.
constexpr bool IsBmpBitsPerPixel(unsigned Bits) {
  return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

/// The headers at the start of a BMP file (the 14-byte file header and the information header
/// of 12, 40, 52, 56, 108 or 124 bytes). Empty when Bytes are too short or not a BMP, or when
/// a field is out of range (size 0 or negative width, bits per pixel not listed above).
std::optional<TBmpHeader> ReadBmpHeader(std::span<const std::uint8_t> Bytes);

/// The bytes ReadBmpHeader needs at most: the file header, the largest information header and
/// the three bit-field masks after a 40-byte one.
inline constexpr std::size_t kBmpHeaderBytes = 14 + 124;

}  // namespace vek
