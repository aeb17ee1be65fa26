// The image error, the size of an image file from its header, and TJPEGImage.

#include <vek/platform/image_io.h>

#include "bmp_header.h"
#include "image_files.h"

#include <vek/support/file_names.h>
#include <vek/support/streams.h>

#include <QImageReader>

#include <algorithm>
#include <array>

namespace vek {

// The message quotes the file name before the reason, and FFileName keeps the bare name.
TImageError::TImageError(std::string FileName, const std::string& Reason)
    : std::runtime_error("Cannot read image file \"" + FileName + "\": " + Reason), FFileName(std::move(FileName)) {}

TImageSize ImageFileSize(std::string_view FileName) {
  // Opening through the library's stream gives the file-system error of a missing file.
  TFileStream file(FileName, TFileMode::fmOpenRead);
  // A BMP's size is read here: Qt's reader refuses to say the size of a very large one.
  std::array<std::uint8_t, kBmpHeaderBytes> start{};
  const auto got = static_cast<std::size_t>(file.Read(start.data(), static_cast<std::int64_t>(start.size())));
  // A leading 'BM' marks a BMP, and the header parser gets only the got bytes actually read.
  if (got >= 2 && start[0] == 'B' && start[1] == 'M') {
    const auto header = ReadBmpHeader(std::span(start.data(), got));
    if (!header) throw TImageError(std::string(FileName), "not a readable BMP header");
    return TImageSize{header->Width, header->Height};
  }
  // Other formats are sized by Qt from the name the stream opened.
  QImageReader reader(QString::fromStdString(file.FileName()));
  const QSize size = reader.size();
  // An invalid size means Qt could not read the header; its error text becomes the reason.
  if (!size.isValid()) throw TImageError(std::string(FileName), reader.errorString().toStdString());
  return TImageSize{size.width(), size.height()};
}

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() = default;

// Kept within 1..100, so 0 becomes 1 and 150 becomes 100.
void TJPEGImage::SetCompressionQuality(int Value) { FQuality = std::clamp(Value, 1, 100); }

void TJPEGImage::LoadFromFile(std::string_view FileName) {
  ReportProgress(FOnProgress, this, TProgressStage::psStarting, 0);
  // If reading or decoding throws, FImage keeps its old picture and psEnding is not reported.
  FImage = DecodeImage(ReadImageFile(FileName), "jpeg", FileName);
  ReportProgress(FOnProgress, this, TProgressStage::psEnding, 100);
}

void TJPEGImage::SaveToFile(std::string_view FileName) const {
  // An empty picture is refused before progress is reported or the file is created.
  if (FImage.isNull()) throw TImageError(std::string(FileName), "the picture is empty");
  ReportProgress(FOnProgress, const_cast<TJPEGImage*>(this), TProgressStage::psStarting, 0);
  WriteImageFile(FileName, EncodeImage(FImage, "jpeg", FQuality, FileName));
  ReportProgress(FOnProgress, const_cast<TJPEGImage*>(this), TProgressStage::psEnding, 100);
}

void TJPEGImage::Assign(const TPersistent* Source) {
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
    // An empty bitmap becomes a null image, which SaveToFile refuses; the quality stays as it was.
    FImage = bitmap->Empty() ? QImage() : bitmap->Image();
    return;
  }
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(Source)) {
    FImage = jpeg->FImage;
    FQuality = jpeg->FQuality;
    return;
  }
  TPersistent::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->SetImage(FImage);
    // Marked 24-bit, so the bitmap's SaveToFile writes 24 bits per pixel.
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    return;
  }
  TPersistent::AssignTo(Dest);
}

}  // namespace vek
