/*
 * Reads an image's width, height and band count from the first bytes of a PNG, JPEG or BMP file
 * and refuses any layout it cannot describe. RasterShapeOf picks the reader by the file's
 * signature. Each reader pulls fixed-offset fields, or for JPEG walks the marker segments to the
 * frame header, and hands the size to Shape for its range check. Every refusal throws
 * EVEKDodUduError prefixed with the given name.
 */
#include <vek/dodudu/raster_header.h>
#include <vek/support/errors.h>

#include <cstdint>
#include <string>

namespace vek {
namespace {

// Most significant byte first; the caller ensures at + bytes ≤ b.size(). The bytes 00 00 01 00
// give 256.
std::uint32_t BigEndian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Least significant byte first, as BMP stores its fields; the bytes 00 01 give 256.
std::uint32_t LittleEndian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

[[noreturn]] void Refuse(std::string_view name, const std::string& reason) {
  throw EVEKDodUduError(std::string(name) + ": " + reason);
}

// Takes 64-bit sizes so that an unsigned 32-bit field above INT32_MAX, or a negated BMP height, is
// refused instead of wrapping.
TRasterShape Shape(std::string_view name, std::int64_t width, std::int64_t height, std::int32_t bands) {
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX)
    Refuse(name, "the image size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable");
  return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bands};
}

TRasterShape PngShape(std::string_view b, std::string_view name) {
  // IHDR follows the 8-byte signature and its chunk length, with width at 16, height at 20, bit
  // depth at 24 and colour type at 25.
  if (b.size() < 26 || b.substr(12, 4) != "IHDR") Refuse(name, "the PNG header is cut short");
  const int depth = static_cast<unsigned char>(b[24]), colour = static_cast<unsigned char>(b[25]);
  if (colour == 3) Refuse(name, "a paletted PNG: expand it to RGB first, or give --image W H --bands N");
  if (depth != 8) Refuse(name, "a PNG of " + std::to_string(depth) + "-bit samples (8 are supported)");
  // Colour types 0 (grey), 4 (grey with alpha), 2 (RGB) and 6 (RGBA) give 1 to 4 bands.
  const std::int32_t bands = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
  if (bands == 0) Refuse(name, "a PNG of the unknown colour type " + std::to_string(colour));
  return Shape(name, BigEndian(b, 16, 4), BigEndian(b, 20, 4), bands);
}

// Walks the JPEG's segments to the frame header (SOF0..SOF15 but DHT, JPG and DAC).
TRasterShape JpegShape(std::string_view b, std::string_view name) {
  // Starts after the two-byte start-of-image marker.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) Refuse(name, "a damaged JPEG (no marker where one belongs)");
    const int marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a segment
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, hence the step of 2 + length below.
    const std::size_t length = BigEndian(b, at + 2, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The frame fields reach at + 9; a cut frame header ends the walk and falls to the final
      // refusal.
      if (at + 10 > b.size()) break;
      if (static_cast<unsigned char>(b[at + 4]) != 8) Refuse(name, "a JPEG of other than 8-bit samples");
      const std::int32_t components = static_cast<unsigned char>(b[at + 9]);
      if (components < 1 || components > 4) Refuse(name, "a JPEG of " + std::to_string(components) + " components");
      // Precision sits at +4, height at +5, width at +7 and the component count at +9; width is
      // passed first.
      return Shape(name, BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2), components);
    }
    // A length under 2 would leave the walk inside the segment it just read.
    if (length < 2) Refuse(name, "a damaged JPEG (a segment shorter than its length field)");
    // A segment that runs past the buffer ends the loop through its own test.
    at += 2 + length;
  }
  // Only the given header bytes are searched, so a frame header beyond them is refused here.
  Refuse(name, "no JPEG frame header in the first " + std::to_string(b.size()) + " bytes");
}

TRasterShape BmpShape(std::string_view b, std::string_view name) {
  if (b.size() < 30) Refuse(name, "the BMP header is cut short");
  // Bits per pixel at 28, width at 18 and height at 22, all little-endian.
  const int bits = static_cast<int>(LittleEndian(b, 28, 2));
  if (bits != 24) Refuse(name, "a " + std::to_string(bits) + "-bit BMP (24-bit is supported); give --image W H --bands N");
  // Negation is done in 64 bits, so even INT32_MIN does not overflow; it is then refused by Shape.
  const auto height = static_cast<std::int32_t>(LittleEndian(b, 22, 4));  // negative: rows top down
  return Shape(name, static_cast<std::int32_t>(LittleEndian(b, 18, 4)),
               height < 0 ? -static_cast<std::int64_t>(height) : height, 3);
}

}  // namespace

// A header shorter than a signature yields a shorter substr, so that comparison simply fails.
TRasterShape RasterShapeOf(std::string_view header, std::string_view name) {
  if (header.substr(0, 8) == "\x89PNG\r\n\x1A\n") return PngShape(header, name);
  if (header.substr(0, 2) == "\xFF\xD8") return JpegShape(header, name);
  if (header.substr(0, 2) == "BM") return BmpShape(header, name);
  Refuse(name, "not a PNG, JPEG or BMP image; give --image W H (and --bands N)");
}

}  // namespace vek
