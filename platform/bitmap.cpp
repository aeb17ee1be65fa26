// TBitmap: size, assignment and BMP files.

#include <vek/platform/bitmap.h>
#include <vek/platform/image_io.h>

#include "bmp_header.h"
#include "image_files.h"

#include <QSet>

#include <array>
#include <new>

namespace vek {

namespace {

// The 16 colours of the classic VGA palette, the palette of a 4-bit picture with more colours.
constexpr std::array<QRgb, 16> kVgaPalette{0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// The picture's own colours in the order they first appear, or an empty list when it has more
// than Limit of them.
QList<QRgb> OwnColours(const QImage& Image, int Limit) {
  QList<QRgb> colours;
  QSet<QRgb> seen;
  for (int y = 0; y < Image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb c = row[x] | 0xFF000000u;
      if (seen.contains(c)) continue;
      if (colours.size() == Limit) return {};
      seen.insert(c);
      colours.push_back(c);
    }
  }
  return colours;
}

// The image as the pixel format writes it: a palette image for 1, 4 and 8 bits per pixel.
QImage ImageToWrite(const QImage& Image, TPixelFormat Format) {
  switch (Format) {
    case TPixelFormat::pf1bit: {
      QList<QRgb> table = OwnColours(Image, 2);
      if (table.isEmpty()) table = {0xFF000000u, 0xFFFFFFFFu};
      return Image.convertToFormat(QImage::Format_Mono, table, Qt::ThresholdDither);
    }
    case TPixelFormat::pf4bit: {
      QList<QRgb> table = OwnColours(Image, 16);
      if (table.isEmpty()) table = QList<QRgb>(kVgaPalette.begin(), kVgaPalette.end());
      return Image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    case TPixelFormat::pf8bit: {
      const QList<QRgb> table = OwnColours(Image, 256);
      if (table.isEmpty()) return Image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
      return Image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    default:
      return Image;
  }
}

// The pixel format of a BMP file by its bits per pixel (pfDevice when its headers are unreadable).
TPixelFormat BmpPixelFormat(const QByteArray& File) {
  const auto header = ReadBmpHeader(
      std::span(reinterpret_cast<const std::uint8_t*>(File.constData()), static_cast<std::size_t>(File.size())));
  switch (header ? header->BitsPerPixel : 0) {
    case 1:
      return TPixelFormat::pf1bit;
    case 4:
      return TPixelFormat::pf4bit;
    case 8:
      return TPixelFormat::pf8bit;
    case 16:
      // Bit fields with a six-bit green mask are 5-6-5, everything else 5-5-5.
      return header->Compression == 3 && header->GreenMask == 0x07E0 ? TPixelFormat::pf16bit : TPixelFormat::pf15bit;
    case 24:
      return TPixelFormat::pf24bit;
    case 32:
      return TPixelFormat::pf32bit;
    default:
      return TPixelFormat::pfDevice;
  }
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int Width, int Height) { SetSize(Width, Height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == FWidth && Height == FHeight) return;
  QImage image;
  if (Width > 0 && Height > 0) {
    image = QImage(Width, Height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    image.fill(0xFFFFFFFFu);
    TCanvas onNew(&image);
    StretchBlt(onNew, TRect{0, 0, FWidth, FHeight}, FImage, TRect{0, 0, FWidth, FHeight}, TStretchMode::smColorOnColor);
  }
  FImage = image;
  FWidth = Width;
  FHeight = Height;
}

void TBitmap::SetImage(const QImage& Image) {
  FImage = Image.format() == QImage::Format_RGB32 ? Image : Image.convertToFormat(QImage::Format_RGB32);
  FWidth = FImage.width();
  FHeight = FImage.height();
}

void TBitmap::Assign(const TPersistent* Source) {
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
    if (bitmap == this) return;
    FImage = bitmap->FImage;
    FWidth = bitmap->FWidth;
    FHeight = bitmap->FHeight;
    FPixelFormat = bitmap->FPixelFormat;
    return;
  }
  TPersistent::Assign(Source);
}

void TBitmap::LoadFromFile(std::string_view FileName) {
  ReportProgress(FOnProgress, this, TProgressStage::psStarting, 0);
  const QByteArray bytes = ReadImageFile(FileName);
  SetImage(DecodeImage(bytes, "bmp", FileName));
  FPixelFormat = BmpPixelFormat(bytes);
  ReportProgress(FOnProgress, this, TProgressStage::psEnding, 100);
}

void TBitmap::SaveToFile(std::string_view FileName) const {
  if (Empty()) throw TImageError(std::string(FileName), "the picture is empty");
  auto* self = const_cast<TBitmap*>(this);
  ReportProgress(FOnProgress, self, TProgressStage::psStarting, 0);
  WriteImageFile(FileName, EncodeImage(ImageToWrite(FImage, FPixelFormat), "bmp", -1, FileName));
  ReportProgress(FOnProgress, self, TProgressStage::psEnding, 100);
}

}  // namespace vek
