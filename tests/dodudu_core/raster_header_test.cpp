// Size and bands of map images from their file headers.

#include <gtest/gtest.h>

#include <vek/dodudu/raster_header.h>

#include <string>

#include "error_message.h"

namespace vek {
namespace {

using testing::MessageOf;

// Builds the first 33 bytes of a PNG: the signature, then an IHDR chunk whose length field says
// 13, with width and height written big-endian byte by byte, the bit depth, the colour type, and
// seven zero bytes for the remaining IHDR fields and the chunk CRC.
std::string Png(std::uint32_t width, std::uint32_t height, int depth, int colour) {
  std::string b = "\x89PNG\r\n\x1A\n";
  b += std::string("\0\0\0\x0D", 4) + "IHDR";
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift);
  b += static_cast<char>(depth);
  b += static_cast<char>(colour);
  return b + std::string(7, '\0');
}

// A JPEG with an APP0 segment, fill bytes and a restart marker before its frame header.
std::string Jpeg(int marker, int width, int height, int components) {
  // The APP0 length of 6 counts its own two bytes plus JFIF. FF FF are fill bytes and FF D0 is a
  // restart marker with no length, so the reader has to step over both. The frame length 0x11 (17)
  // counts itself, precision 8, height and width big-endian, the component count and the nine zero
  // bytes that follow.
  std::string b = "\xFF\xD8\xFF\xE0";
  b += std::string("\0\x06", 2) + "JFIF";
  b += "\xFF\xFF\xFF\xD0";
  b += "\xFF";
  b += static_cast<char>(marker);
  b += std::string("\0\x11\x08", 3);
  b += static_cast<char>(height >> 8);
  b += static_cast<char>(height);
  b += static_cast<char>(width >> 8);
  b += static_cast<char>(width);
  b += static_cast<char>(components);
  return b + std::string(9, '\0');
}

// A 54-byte BMP header with width and height little-endian at offsets 18 and 22 and the bit count
// at 28. A negative height, as in the last ReadsSizeAndBands case, still gives a positive height
// in the shape.
std::string Bmp(std::int32_t width, std::int32_t height, int bits) {
  std::string b = "BM" + std::string(52, '\0');
  for (int i = 0; i < 4; ++i) {
    b[static_cast<std::size_t>(18 + i)] = static_cast<char>(static_cast<std::uint32_t>(width) >> (8 * i));
    b[static_cast<std::size_t>(22 + i)] = static_cast<char>(static_cast<std::uint32_t>(height) >> (8 * i));
  }
  b[28] = static_cast<char>(bits);
  return b;
}

TEST(RasterHeader, ReadsSizeAndBands) {
  const struct {
    std::string header;
    TRasterShape shape;
  } cases[] = {
      {Png(600, 800, 8, 2), {600, 800, 3}},       {Png(70000, 3, 8, 6), {70000, 3, 4}},
      {Png(5, 6, 8, 0), {5, 6, 1}},               {Png(5, 6, 8, 4), {5, 6, 2}},
      {Jpeg(0xC0, 1024, 768, 3), {1024, 768, 3}}, {Jpeg(0xC2, 640, 480, 1), {640, 480, 1}},
      {Bmp(600, 800, 24), {600, 800, 3}},         {Bmp(600, -800, 24), {600, 800, 3}},
  };
  for (const auto& c : cases) {
    const TRasterShape s = RasterShapeOf(c.header, "m");
    EXPECT_EQ(s.Width, c.shape.Width);
    EXPECT_EQ(s.Height, c.shape.Height);
    EXPECT_EQ(s.Bands, c.shape.Bands);
  }
}

// The 18-byte JPEG cut ends just after the SOF marker and its length field (2 SOI + 8 APP0 + 4
// fill and restart + 4), before any size byte. The 20-byte PNG cut ends inside the width.
TEST(RasterHeader, RefusesWhatAVrtCannotPassOn) {
  const std::pair<std::string, std::string> cases[] = {
      {Png(5, 6, 8, 3), "m: a paletted PNG: expand it to RGB first, or give --image W H --bands N"},
      {Png(5, 6, 16, 2), "m: a PNG of 16-bit samples (8 are supported)"},
      {Png(0, 6, 8, 2), "m: the image size 0 x 6 is not usable"},
      {Png(0x80000000u, 6, 8, 2), "m: the image size 2147483648 x 6 is not usable"},
      {Png(5, 6, 8, 2).substr(0, 20), "m: the PNG header is cut short"},
      {Jpeg(0xC0, 5, 6, 3).substr(0, 18), "m: no JPEG frame header in the first 18 bytes"},
      {Jpeg(0xC0, 5, 6, 5), "m: a JPEG of 5 components"},
      {std::string("\xFF\xD8\x12\x34", 4) + std::string(10, '\0'), "m: a damaged JPEG (no marker where one belongs)"},
      {std::string("\xFF\xD8\xFF\xE1\x00\x01", 6) + std::string(10, '\0'),
       "m: a damaged JPEG (a segment shorter than its length field)"},
      {Bmp(5, 6, 8), "m: a 8-bit BMP (24-bit is supported); give --image W H --bands N"},
      {"II*\0", "m: not a PNG, JPEG or BMP image; give --image W H (and --bands N)"},
  };
  for (const auto& [header, message] : cases) EXPECT_EQ(MessageOf([&] { RasterShapeOf(header, "m"); }), message);
}

}  // namespace
}  // namespace vek
