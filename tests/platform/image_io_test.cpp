/*
 * Checks that JPEG files round-trip through bitmaps, that bad or oversized files raise TImageError
 * naming the file, and that ImageFileSize reads dimensions from the header alone. It also checks a
 * clipboard round trip of a bitmap. Gradient supplies a smooth test picture, and
 * MaxChannelDifference measures lossy drift between two pictures. JpegClaiming and a hand-built
 * BMP create files whose headers claim 30000 × 30000 pixels while staying tiny on disk.
 */
#include <vek/platform/clipboard.h>
#include <vek/platform/image_io.h>

#include "../support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vek {
namespace {

using vek::testing::TempDir;

// A smooth picture (JPEG keeps it within a few levels).
struct Gradient : TBitmap {
  Gradient(int W, int H) : TBitmap(W, H) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        Canvas().SetPixels(x, y, static_cast<TColor>((x * 255 / W) | (y * 255 / H) << 8 | 0x80 << 16));
  }
};

// Largest difference of one channel between two pictures of the same size.
int MaxChannelDifference(const QImage& A, const QImage& B) {
  // The loops use A's size only, so the caller must pass pictures of the same size; the ASSERT on
  // the size in the round-trip test guards this.
  int worst = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  return worst;
}

TEST(JPEGImage, RoundTripThroughABitmapByACaseInsensitiveName) {
  const TempDir dir;
  const Gradient picture(64, 48);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  jpeg.SaveToFile(dir.Path("Map.JPG"));
  TJPEGImage read;
  int stages = 0;
  read.SetOnProgress([&](TObject*, TProgressStage, int) { ++stages; });
  // The file was saved as Map.JPG and is read back as map.jpg, which exercises the
  // case-insensitive name lookup.
  read.LoadFromFile(dir.Path("map.jpg"));
  EXPECT_EQ(stages, 2);
  TBitmap back;
  back.Assign(&read);
  EXPECT_EQ(back.PixelFormat(), TPixelFormat::pf24bit);
  ASSERT_EQ(back.Image().size(), QSize(64, 48));
  // Twelve levels per channel is the tolerance allowed for JPEG's lossy compression of the
  // gradient.
  EXPECT_LE(MaxChannelDifference(back.Image(), picture.Image()), 12);
}

TEST(JPEGImage, ADamagedFileOrAnotherFormatRaisesTheImageErrorAndKeepsThePicture) {
  const TempDir dir;
  const Gradient picture(8, 8);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  jpeg.SaveToFile(dir.Path("good.jpg"));
  // Keeping only the first 40 bytes cuts the file off partway, which makes a damaged JPEG.
  std::string truncated = TempDir::ReadFile(dir.Path("good.jpg")).substr(0, 40);
  const std::string damaged = dir.WriteFile("damaged.jpg", truncated);
  picture.SaveToFile(dir.Path("bitmap.jpg"));  // BMP content under a JPEG name
  for (const std::string& path : {damaged, dir.Path("bitmap.jpg")}) {
    try {
      jpeg.LoadFromFile(path);
      ADD_FAILURE() << path;
    } catch (const TImageError& e) {
      EXPECT_EQ(e.FileName(), path);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    // After each failed load the picture is still the earlier 8 × 8 one.
    EXPECT_EQ(jpeg.Width(), 8);
  }
  // A missing file raises the filesystem error rather than TImageError.
  EXPECT_THROW(jpeg.LoadFromFile(dir.Path("missing.jpg")), std::filesystem::filesystem_error);
}

// Writes a JPEG and patches the frame header's size to Width × Height (the pixels stay small).
std::string JpegClaiming(const TempDir& Dir, int Width, int Height) {
  const Gradient picture(16, 16);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  jpeg.SaveToFile(Dir.Path("small.jpg"));
  std::string bytes = TempDir::ReadFile(Dir.Path("small.jpg"));
  const std::size_t sof = bytes.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  // After the FF C0 marker, JPEG stores a two-byte length and a one-byte precision, then height
  // and width as big-endian 16-bit values. For 30000 the bytes are 117 and 48, since 117 × 256 +
  // 48 = 30000.
  bytes[sof + 5] = char(Height >> 8), bytes[sof + 6] = char(Height & 0xFF);
  bytes[sof + 7] = char(Width >> 8), bytes[sof + 8] = char(Width & 0xFF);
  return Dir.WriteFile("huge.jpg", bytes);
}

TEST(ImageFileSize, ReadsTheHeaderOnly) {
  const TempDir dir;
  EXPECT_EQ(ImageFileSize(JpegClaiming(dir, 30000, 30000)), (TImageSize{30000, 30000}));
  // A run-length encoded 8-bit BMP of 30000 × 30000 pixels that ends at once (1080 bytes).
  std::string bmp(54, '\0');
  auto put32 = [&](std::size_t At, unsigned V) {
    for (int k = 0; k < 4; ++k) bmp[At + k] = char(V >> (8 * k) & 0xFF);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  // Offset 10 is the pixel-data offset, 1078, just past the 40-byte header and the 256-entry
  // palette. Offsets 18 and 22 hold the width and height, 34 the two-byte image size, and 46 the
  // palette count.
  put32(10, 54 + 1024), put32(14, 40), put32(18, 30000), put32(22, 30000);
  bmp[26] = 1, bmp[28] = 8, bmp[30] = 1;  // one plane, 8 bits, BI_RLE8
  put32(34, 2), put32(46, 256);
  bmp += std::string(1024, '\0') + std::string("\0\1", 2);  // palette, end of bitmap
  // The file size is written last, once the palette and end marker have been appended: 54 + 1024 +
  // 2 = 1080.
  put32(2, static_cast<unsigned>(bmp.size()));
  EXPECT_EQ(ImageFileSize(dir.WriteFile("Huge.bmp", bmp)), (TImageSize{30000, 30000}));
  EXPECT_EQ(ImageFileSize(dir.Path("HUGE.BMP")), (TImageSize{30000, 30000}));
  // Decoding either is refused by the readers before their pixels are allocated.
  TBitmap bitmap;
  // The headers claim 30000 × 30000 pixels, and both readers reject that size before decoding.
  EXPECT_THROW(bitmap.LoadFromFile(dir.Path("Huge.bmp")), TImageError);
  TJPEGImage jpeg;
  EXPECT_THROW(jpeg.LoadFromFile(dir.Path("huge.jpg")), TImageError);
  EXPECT_THROW(ImageFileSize(dir.WriteFile("junk.jpg", "junk")), TImageError);
  EXPECT_THROW(ImageFileSize(dir.WriteFile("junk.bmp", "BM junk")), TImageError);
  EXPECT_THROW(ImageFileSize(dir.Path("missing.jpg")), std::filesystem::filesystem_error);
}

TEST(Clipboard, ABitmapRoundTrips) {
  const Gradient picture(20, 10);
  // The picture goes onto the system clipboard, so running this test overwrites whatever the
  // clipboard held.
  Clipboard()->Assign(picture);
  EXPECT_TRUE(Clipboard()->HasBitmap());
  TBitmap back;
  ASSERT_TRUE(Clipboard()->GetBitmap(back));
  EXPECT_EQ(back.Image(), picture.Image());
}

}  // namespace
}  // namespace vek
