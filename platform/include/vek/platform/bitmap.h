#pragma once
// TBitmap: a picture in memory with a canvas, BMP file input and output, and StretchBlt.

#include <vek/platform/canvas.h>
#include <vek/platform/export.h>
#include <vek/support/component.h>
#include <vek/support/types.h>

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek {

/// Pixel format of a bitmap (ordinals as on the original platform). In memory every bitmap is a
/// Format_RGB32 image; the format decides how SaveToFile writes it (see there) and is set by
/// LoadFromFile from the file's bits per pixel.
enum class TPixelFormat : std::uint8_t {
  pfDevice = 0,  ///< the display's format: written as 24 bits per pixel
  pf1bit = 1,    ///< two colours
  pf4bit = 2,    ///< sixteen colours
  pf8bit = 3,    ///< 256 colours
  pf15bit = 4,   ///< 5 bits per channel: held as 32 bits (the picture is the same to the eye)
  pf16bit = 5,   ///< 5-6-5 bits: held as 32 bits
  pf24bit = 6,   ///< 8 bits per channel
  pf32bit = 7,   ///< 8 bits per channel and a spare byte
};

/// Stage of a long image operation reported to a progress handler.
enum class TProgressStage : std::uint8_t { psStarting = 0, psRunning = 1, psEnding = 2 };

/// Progress of loading or saving an image: psStarting with 0, psEnding with 100 (psRunning in
/// between where the reader can tell).
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, int PercentDone)>;

/// How StretchBlt resamples.
enum class TStretchMode : std::uint8_t {
  smColorOnColor = 3,  ///< nearest pixel (COLORONCOLOR)
  smHalftone = 4,      ///< smooth: bilinear, area-averaged when shrinking by more than half (HALFTONE)
};

/// A picture held in memory (Format_RGB32) with a canvas over it.
class VEK_PLATFORM_EXPORT TBitmap : public TPersistent {
 public:
  /// An empty bitmap (0 × 0, pfDevice).
  TBitmap();
  /// A white bitmap of Width × Height pixels (negative sizes count as 0).
  TBitmap(int Width, int Height);
  ~TBitmap() override;

  /// The size in pixels. One side may be 0 while the other is not (a bitmap then has no pixels
  /// but keeps both numbers, so that setting width and height one after the other works).
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  /// True when the bitmap has no pixels (a side is 0).
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  /// Changes the size; the pixels where old and new size overlap are kept, new pixels are white.
  /// Negative sizes count as 0. Raises std::bad_alloc when the pixels cannot be allocated (the
  /// bitmap is then unchanged).
  void SetSize(int Width, int Height);
  void SetWidth(int Value) { SetSize(Value, Height()); }
  void SetHeight(int Value) { SetSize(Width(), Value); }

  /// The pixel format; setting it keeps the pixels as they are (held as 32 bits in memory).
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value) { FPixelFormat = Value; }

  /// The canvas drawing on this bitmap's pixels.
  TCanvas& Canvas() { return FCanvas; }

  /// Copies another TBitmap (pixels, size and pixel format; the pixels are shared until one side
  /// is drawn on). Other sources are asked to AssignTo this bitmap (a TJPEGImage can); a null or
  /// unknown source raises EVEKError "Cannot assign ...".
  void Assign(const TPersistent* Source) override;

  /// Reads a BMP file (1, 4, 8, 16, 24 or 32 bits per pixel, also run-length encoded); the name
  /// is resolved with ResolveFileName. The pixel format becomes the file's. OnProgress sees
  /// psStarting and psEnding. Raises std::filesystem::filesystem_error when the file cannot be
  /// opened, TImageError (naming the file) when it is not a readable BMP; the bitmap is then
  /// unchanged.
  void LoadFromFile(std::string_view FileName);
  /// Writes a BMP file by the pixel format: pf1bit, pf4bit and pf8bit write a palette of the
  /// picture's own colours when it has at most 2, 16 or 256 of them, else the picture reduced to
  /// a standard palette (pf1bit: black and white; pf4bit: the 16 colours of the classic VGA
  /// palette; pf8bit: Qt's colour reduction); every other format writes 24 bits per pixel.
  /// Raises std::filesystem::filesystem_error when the file cannot be written, TImageError for
  /// an empty bitmap.
  void SaveToFile(std::string_view FileName) const;

  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressEvent Handler) { FOnProgress = std::move(Handler); }

  /// The pixels, for fast access. The image stays Format_RGB32: replace it through SetImage only.
  const QImage& Image() const { return FImage; }
  QImage& Image() { return FImage; }
  /// Replaces the picture by Image (converted to Format_RGB32) and takes its size; the pixel
  /// format is kept.
  void SetImage(const QImage& Image);

 private:
  QImage FImage;
  int FWidth = 0;
  int FHeight = 0;
  TCanvas FCanvas{&FImage};
  TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
  TProgressEvent FOnProgress;
};

/// Copies SourceRect of Source into DestRect of Dest, resampled by Mode when the sizes differ.
/// Parts of SourceRect outside the source image draw nothing (Dest keeps its pixels there);
/// the result is clipped to Dest's image. Empty or reversed rectangles draw nothing. The pen
/// mode is not applied. A 1:1 copy is a plain copy of rows.
VEK_PLATFORM_EXPORT void StretchBlt(TCanvas& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect,
                                    TStretchMode Mode);
inline void StretchBlt(TCanvas& Dest, const TRect& DestRect, const TBitmap& Source, const TRect& SourceRect,
                       TStretchMode Mode) {
  StretchBlt(Dest, DestRect, Source.Image(), SourceRect, Mode);
}

}  // namespace vek
