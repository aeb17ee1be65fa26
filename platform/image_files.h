#pragma once
// File input and output of the image classes: whole files in and out through the library's
// streams (file-system errors as std::filesystem::filesystem_error), decoding and encoding
// through Qt's image I/O (damaged content as TImageError).

#include <vek/platform/bitmap.h>

#include <QByteArray>
#include <QImage>

#include <string_view>

namespace vek {

/// The bytes of a file (name resolved with ResolveFileName).
QByteArray ReadImageFile(std::string_view FileName);
/// Creates or overwrites a file with the bytes.
void WriteImageFile(std::string_view FileName, const QByteArray& Bytes);

/// Decodes Bytes as an image of Format ("bmp", "jpeg"; the content must be of that format) into
/// a Format_RGB32 image. Raises TImageError naming FileName when they cannot be decoded.
QImage DecodeImage(const QByteArray& Bytes, const char* Format, std::string_view FileName);
/// Encodes Image in Format (Quality -1 for the format's default). Raises TImageError naming
/// FileName when Qt cannot encode it.
QByteArray EncodeImage(const QImage& Image, const char* Format, int Quality, std::string_view FileName);

/// Reports a stage to a progress handler, if one is installed.
inline void ReportProgress(const TProgressEvent& Handler, TObject* Sender, TProgressStage Stage, int Percent) {
  if (Handler) Handler(Sender, Stage, Percent);
}

}  // namespace vek
