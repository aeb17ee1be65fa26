/*
 * Tests TBitmap sizing and copying, BMP reading and writing across pixel formats, and StretchBlt
 * scaling and clipping. Painted patterns and small BMP files built byte by byte give known pixels.
 * Each file round trip is checked through the bits-per-pixel field of the written header and
 * through the pixels loaded back. Damaged, missing and foreign files must raise without touching
 * the bitmap.
 */
#include <vek/platform/bitmap.h>
#include <vek/platform/image_io.h>
#include <vek/support/errors.h>

#include "../support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vek {
namespace {

using vek::testing::TempDir;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kWhite = 0xFFFFFF;

// Bits per pixel of a BMP file (from its information header).
int FileBitsPerPixel(const std::string& Path) {
  const std::string bytes = TempDir::ReadFile(Path);
  // The bit count is the 16-bit little-endian field at byte 28, inside the information header that
  // follows the 14-byte file header. A file shorter than 30 bytes gives -1.
  return bytes.size() < 30 ? -1 : static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
}

// A bitmap with a pattern of Colours (one per column, rows shifted by one).
void Paint(TBitmap& B, const std::vector<TColor>& Colours) {
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.Canvas().SetPixels(x, y, Colours[static_cast<std::size_t>(x + y) % Colours.size()]);
}

// Until both sides are positive the bitmap holds no pixels. Resizing keeps the overlapping pixels
// and fills new ones white, and a negative width is taken as 0.
TEST(Bitmap, SizeChangesKeepTheOverlapAndFillNewPixelsWhite) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  b.SetHeight(3);  // one side set first: still no pixels, but the height is kept
  EXPECT_EQ(b.Height(), 3);
  EXPECT_TRUE(b.Empty());
  b.SetWidth(4);
  ASSERT_EQ(b.Image().size(), QSize(4, 3));
  EXPECT_EQ(b.Canvas().Pixels(3, 2), kWhite);
  b.Canvas().SetPixels(1, 1, kRed);
  b.SetSize(6, 2);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), kRed);
  EXPECT_EQ(b.Canvas().Pixels(5, 1), kWhite);
  b.SetSize(-3, 2);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(b.Empty());
}

// Assign copies the pixel format and the pixels into separate storage, so drawing on the copy
// leaves the source red. A null source raises EVEKError.
TEST(Bitmap, AssignCopiesAndTheCopiesDrawIndependently) {
  TBitmap a(5, 5), b;
  a.SetPixelFormat(TPixelFormat::pf4bit);
  a.Canvas().SetPixels(2, 2, kRed);
  b.Assign(&a);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf4bit);
  EXPECT_EQ(b.Canvas().Pixels(2, 2), kRed);
  b.Canvas().SetPixels(2, 2, kWhite);
  EXPECT_EQ(a.Canvas().Pixels(2, 2), kRed);
  EXPECT_THROW(b.Assign(nullptr), EVEKError);
}

TEST(BitmapFiles, RoundTripsKeepPixelsAndWriteTheFormatsBitsPerPixel) {
  const TempDir dir;
  struct Case {
    TPixelFormat format;
    std::vector<TColor> colours;
    int bits;
  };
  std::vector<TColor> sixteen;
  // Sixteen colours 0x0F0F0F apart, from 0 to 0xE1E1E1, fit a 4-bit palette. The 200 colours below
  // fit the 256 entries of an 8-bit palette.
  for (TColor c = 0; c < 16; ++c) sixteen.push_back(c * 0x0F0F0F);
  std::vector<TColor> many;
  for (TColor c = 0; c < 200; ++c) many.push_back(c * 0x010305);
  const std::vector<Case> cases = {
      {TPixelFormat::pf1bit, {kRed, 0x00FF00}, 1},
      {TPixelFormat::pf4bit, sixteen, 4},
      {TPixelFormat::pf8bit, many, 8},
      {TPixelFormat::pf15bit, many, 24},
      {TPixelFormat::pf24bit, many, 24},
      {TPixelFormat::pf32bit, many, 24},
  };
  for (const Case& c : cases) {
    // A width of 23 gives rows of 3, 23 and 69 bytes at 1, 8 and 24 bits. None of these is a
    // multiple of four, so these files carry row padding.
    TBitmap b(23, 7);  // an odd width pads the rows
    b.SetPixelFormat(c.format);
    Paint(b, c.colours);
    const std::string path = dir.Path("round.bmp");
    b.SaveToFile(path);
    EXPECT_EQ(FileBitsPerPixel(path), c.bits) << static_cast<int>(c.format);
    TBitmap back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Image(), b.Image()) << static_cast<int>(c.format);
    // pf15bit and pf32bit are written as 24-bit files, so they load back as pf24bit. Every other
    // format loads as it was saved.
    const TPixelFormat expected = c.bits == 24 ? TPixelFormat::pf24bit : c.format;
    EXPECT_EQ(back.PixelFormat(), expected) << static_cast<int>(c.format);
  }
}

// Twenty colours exceed a 4-bit palette, so saving maps each to the nearest of sixteen standard
// colours. 0x0000F0 goes to red, and the last column's 19 × 0x0A0A0A = 0xBEBEBE goes to silver
// 0xC0C0C0.
TEST(BitmapFiles, AFourBitPictureWithMoreColoursTakesTheNearestOfTheSixteenStandardOnes) {
  const TempDir dir;
  TBitmap b(20, 1);
  b.SetPixelFormat(TPixelFormat::pf4bit);
  std::vector<TColor> colours;
  for (TColor c = 0; c < 20; ++c) colours.push_back(c == 0 ? 0x0000F0 : c * 0x0A0A0A);
  Paint(b, colours);
  b.SaveToFile(dir.Path("vga.bmp"));
  TBitmap back;
  back.LoadFromFile(dir.Path("vga.bmp"));
  EXPECT_EQ(back.PixelFormat(), TPixelFormat::pf4bit);
  EXPECT_EQ(back.Canvas().Pixels(0, 0), kRed);           // 0x0000F0 -> red
  EXPECT_EQ(back.Canvas().Pixels(19, 0), 0xC0C0C0u);     // 0xBEBEBE -> silver
}

// A 2 × 2 four-bit BMP made byte by byte: palette entry 1 red, 2 blue; top row red blue,
// bottom row blue red.
std::string HandMadeFourBitBmp() {
  std::string b;
  auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  // Pixel data starts after the 14 + 40 header bytes and 16 four-byte palette entries, at offset
  // 118. The file adds 8 bytes: two rows, each one pixel byte padded to four.
  const unsigned pixelOffset = 14 + 40 + 16 * 4;
  b += "BM";
  u32(pixelOffset + 8), u32(0), u32(pixelOffset);
  // The info header holds, in order: size 40, 2 × 2 pixels with a positive height so rows are
  // stored bottom-up, 1 plane, 4 bits, no compression, 8 bytes of pixels, then the resolution and
  // 16 colours used.
  u32(40), u32(2), u32(2), u16(1), u16(4), u32(0), u32(8), u32(2835), u32(2835), u32(16), u32(0);
  for (int i = 0; i < 16; ++i) u32(i == 1 ? 0x00FF0000 : i == 2 ? 0x000000FF : 0);  // BGRX
  // The high nibble is the left pixel, so 0x21 is palette entry 2 (blue) followed by entry 1
  // (red).
  b += std::string{'\x21', 0, 0, 0};  // bottom row first: blue red
  b += std::string{'\x12', 0, 0, 0};  // top row: red blue
  return b;
}

TEST(BitmapFiles, ReadsAHandMadeFourBitFileByACaseInsensitiveName) {
  const TempDir dir;
  dir.WriteFile("Maps/Area.BMP", HandMadeFourBitBmp());
  TBitmap b;
  // The file was written as Maps/Area.BMP, so this lower-case path is found only if the loader
  // matches names regardless of case.
  b.LoadFromFile(dir.Path("maps/area.bmp"));
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf4bit);
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), kRed);
  EXPECT_EQ(b.Canvas().Pixels(1, 0), 0xFF0000u);
  EXPECT_EQ(b.Canvas().Pixels(0, 1), 0xFF0000u);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), kRed);
}

// A one-pixel 16-bit BMP: bit fields 5-6-5 when FiveSixFive, else plain 5-5-5.
std::string SixteenBitBmp(bool FiveSixFive, unsigned Pixel) {
  std::string b;
  auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  // Compression 3 means bit fields: three mask words follow the 40-byte header and move the pixels
  // 12 bytes later. The single 2-byte pixel is padded to a 4-byte row.
  const unsigned pixelOffset = 14 + 40 + (FiveSixFive ? 12 : 0);
  b += "BM";
  u32(pixelOffset + 4), u32(0), u32(pixelOffset);
  u32(40), u32(1), u32(1), u16(1), u16(16), u32(FiveSixFive ? 3 : 0), u32(4), u32(2835), u32(2835), u32(0), u32(0);
  if (FiveSixFive) u32(0xF800), u32(0x07E0), u32(0x001F);
  u16(Pixel), u16(0);
  return b;
}

TEST(BitmapFiles, SixteenBitFilesAreFifteenOrSixteenBitByTheirMasks) {
  const TempDir dir;
  TBitmap b;
  b.LoadFromFile(dir.WriteFile("565.bmp", SixteenBitBmp(true, 0xF800)));
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf16bit);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), 0x0000F8u);  // five bits of red widened by shifting
  // 0x7C00 is full red under 5-5-5, just as 0xF800 is under 5-6-5, so both give the same colour.
  // Only the masks choose the format.
  b.LoadFromFile(dir.WriteFile("555.bmp", SixteenBitBmp(false, 0x7C00)));
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf15bit);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), 0x0000F8u);
}

TEST(BitmapFiles, ADamagedOrMissingFileRaisesAndLeavesTheBitmapAlone) {
  const TempDir dir;
  std::string damaged = HandMadeFourBitBmp();
  damaged[10] = '\x7F';  // pixel offset far beyond the end
  // Byte 10 is the low byte of the pixel offset, so the change raises it from 118 to 127.
  // Truncating to 60 bytes also cuts off most of the palette.
  damaged.resize(60);
  const std::string damagedPath = dir.WriteFile("damaged.bmp", damaged);
  const std::string notBmp = dir.WriteFile("text.bmp", "hello, not a picture");
  TBitmap b(3, 3);
  b.Canvas().SetPixels(0, 0, kRed);
  // Each failure raises TImageError naming the file and quoting its path. It leaves the 3 × 3
  // bitmap and its red pixel as they were.
  for (const std::string& path : {damagedPath, notBmp}) {
    try {
      b.LoadFromFile(path);
      ADD_FAILURE() << path;
    } catch (const TImageError& e) {
      EXPECT_EQ(e.FileName(), path);
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Canvas().Pixels(0, 0), kRed);
  }
  EXPECT_THROW(b.LoadFromFile(dir.Path("missing.bmp")), std::filesystem::filesystem_error);
  EXPECT_THROW(b.SaveToFile(dir.Path("no/such/folder/x.bmp")), std::filesystem::filesystem_error);
  EXPECT_THROW(TBitmap().SaveToFile(dir.Path("empty.bmp")), TImageError);
}

TEST(BitmapFiles, ProgressIsReportedAtStartAndEnd) {
  const TempDir dir;
  TBitmap b(4, 4);
  std::vector<std::pair<TProgressStage, int>> seen;
  b.SetOnProgress([&](TObject* Sender, TProgressStage Stage, int Percent) {
    EXPECT_EQ(Sender, &b);
    seen.emplace_back(Stage, Percent);
  });
  b.SaveToFile(dir.Path("p.bmp"));
  b.LoadFromFile(dir.Path("p.bmp"));
  // One save and one load each report a start at 0 and an end at 100, with the bitmap as sender
  // and nothing in between for this small image.
  const std::vector<std::pair<TProgressStage, int>> expected{{TProgressStage::psStarting, 0}, {TProgressStage::psEnding, 100},
                                                             {TProgressStage::psStarting, 0}, {TProgressStage::psEnding, 100}};
  EXPECT_EQ(seen, expected);
}

// A source of 4 × 2 pixels: black white black white / white black white black.
struct Checker : TBitmap {
  Checker() : TBitmap(4, 2) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) Canvas().SetPixels(x, y, (x + y) % 2 ? kWhite : 0);
  }
};

TEST(StretchBlt, OneToOneCopiesAreClippedOnBothSides) {
  const Checker src;
  TBitmap dst(3, 3);
  dst.Canvas().Brush().SetColor(kRed);
  dst.Canvas().FillRect(TRect{0, 0, 3, 3});
  // The destination rectangle matches the source's 4 × 2, so the copy is 1:1 with source (0, 0) at
  // (1, 1). Columns 3 and 4 fall outside the 3 × 3 image.
  StretchBlt(dst.Canvas(), TRect{1, 1, 5, 3}, src, TRect{0, 0, 4, 2}, TStretchMode::smColorOnColor);
  EXPECT_EQ(dst.Canvas().Pixels(1, 1), 0u);
  EXPECT_EQ(dst.Canvas().Pixels(2, 1), kWhite);
  EXPECT_EQ(dst.Canvas().Pixels(2, 2), 0u);
  EXPECT_EQ(dst.Canvas().Pixels(0, 0), kRed);
  // A source rectangle reaching left of the image: the part outside leaves the destination alone.
  StretchBlt(dst.Canvas(), TRect{0, 0, 3, 1}, src, TRect{-2, 0, 1, 1}, TStretchMode::smColorOnColor);
  EXPECT_EQ(dst.Canvas().Pixels(0, 0), kRed);
  EXPECT_EQ(dst.Canvas().Pixels(1, 0), kRed);
  // Only destination column 2 maps to a pixel inside the image, source column 0, which is black.
  EXPECT_EQ(dst.Canvas().Pixels(2, 0), 0u);
}

TEST(StretchBlt, NearestRepeatsPixelsAndHalftoneBlendsThem) {
  const Checker src;
  TBitmap nearest(8, 4), smooth(8, 4);
  // Doubling maps destination (x, y) to source (x / 2, y / 2), so each source pixel becomes a 2 ×
  // 2 block.
  StretchBlt(nearest.Canvas(), TRect{0, 0, 8, 4}, src, TRect{0, 0, 4, 2}, TStretchMode::smColorOnColor);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(nearest.Canvas().Pixels(x, y), (x / 2 + y / 2) % 2 ? kWhite : 0u) << x << "," << y;
  StretchBlt(smooth.Canvas(), TRect{0, 0, 8, 4}, src, TRect{0, 0, 4, 2}, TStretchMode::smHalftone);
  int between = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const TColor c = smooth.Canvas().Pixels(x, y);
      between += c != 0 && c != kWhite;
    }
  // Halftone blends neighbouring black and white into greys, so more than 8 of the 32 pixels must
  // be neither black nor white.
  EXPECT_GT(between, 8);
}

TEST(StretchBlt, SourceOutsideTheImageDrawsNothingInBothModes) {
  const Checker src;
  for (const TStretchMode mode : {TStretchMode::smColorOnColor, TStretchMode::smHalftone}) {
    TBitmap dst(10, 10);
    dst.Canvas().Brush().SetColor(kRed);
    dst.Canvas().FillRect(TRect{0, 0, 10, 10});
    // The source rectangle is twice the image's width; its right half is outside.
    StretchBlt(dst.Canvas(), TRect{0, 0, 10, 10}, src, TRect{0, 0, 8, 2}, mode);
    for (int y = 0; y < 10; ++y) {
      // Each source column covers 10 / 8 = 1.25 destination columns. Source column 4, the first
      // outside the image, therefore starts at x = 5, and checking from x = 6 leaves out the
      // shared edge pixel.
      for (int x = 6; x < 10; ++x) EXPECT_EQ(dst.Canvas().Pixels(x, y), kRed) << x << "," << y << " mode " << int(mode);
      EXPECT_NE(dst.Canvas().Pixels(1, y), kRed);
    }
    StretchBlt(dst.Canvas(), TRect{0, 0, 10, 10}, src, TRect{50, 50, 60, 60}, mode);
    EXPECT_EQ(dst.Canvas().Pixels(9, 9), kRed);
  }
}

}  // namespace
}  // namespace vek
