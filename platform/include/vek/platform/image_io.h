#pragma once
// Image files: the image error, the JPEG image class and the size of an image file read from
// its header.

#include <vek/platform/bitmap.h>
#include <vek/platform/export.h>
#include <vek/support/component.h>

#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vek {

/// A damaged or unreadable image file (not a file-system error: those are
/// std::filesystem::filesystem_error). The message names the file and says what is wrong:
/// "Cannot read image file \"<name>\": <reason>". Not an EVEKError.
class VEK_PLATFORM_EXPORT TImageError : public std::runtime_error {
 public:
  TImageError(std::string FileName, const std::string& Reason);
  /// The file's name as the caller gave it.
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

/// The size of an image in pixels.
struct TImageSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TImageSize&, const TImageSize&) = default;
};

/// The size of the image in a file (JPEG, BMP or any format Qt reads), read from its header
/// without decoding the pixels, so a caller can refuse a huge image before it is allocated.
/// The name is resolved with ResolveFileName. Raises std::filesystem::filesystem_error when the
/// file cannot be opened, TImageError when its header cannot be read.
VEK_PLATFORM_EXPORT TImageSize ImageFileSize(std::string_view FileName);

/// A JPEG picture. Assign it to a TBitmap to draw it; assign a TBitmap to it to write one.
class VEK_PLATFORM_EXPORT TJPEGImage : public TPersistent {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  bool Empty() const { return FImage.isNull(); }

  /// Quality of SaveToFile, 1..100 (values outside are clamped); 90 by default.
  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int Value);

  /// Reads a JPEG file (name resolved with ResolveFileName); the content must be JPEG whatever
  /// the extension. OnProgress sees psStarting and psEnding. Raises
  /// std::filesystem::filesystem_error when the file cannot be opened, TImageError (naming the
  /// file) when it is not a readable JPEG; the picture is then unchanged.
  void LoadFromFile(std::string_view FileName);
  /// Writes the picture as a JPEG file. Raises std::filesystem::filesystem_error when the file
  /// cannot be written, TImageError for an empty picture.
  void SaveToFile(std::string_view FileName) const;

  /// Takes the pixels of a TBitmap (or another TJPEGImage); other sources: inherited rules.
  void Assign(const TPersistent* Source) override;

  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressEvent Handler) { FOnProgress = std::move(Handler); }

  /// The decoded pixels (Format_RGB32).
  const QImage& Image() const { return FImage; }

 protected:
  /// Gives a TBitmap this picture's pixels (pixel format pf24bit).
  void AssignTo(TPersistent* Dest) const override;

 private:
  QImage FImage;
  int FQuality = 90;
  TProgressEvent FOnProgress;
};

}  // namespace vek
