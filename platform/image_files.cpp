/*
 * Moves whole image files between disk and memory through the library's streams, and turns those
 * bytes into and out of QImage through Qt's reader and writer. Decode and encode failures raise
 * TImageError with the file name, and every decoded image comes back as Format_RGB32.
 */
#include "image_files.h"

#include <vek/platform/image_io.h>
#include <vek/support/streams.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace vek {

QByteArray ReadImageFile(std::string_view FileName) {
  TMemoryStream stream;
  stream.LoadFromFile(FileName);
  // QByteArray copies the stream's bytes, so the result outlives the local stream.
  return QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
}

void WriteImageFile(std::string_view FileName, const QByteArray& Bytes) {
  TFileStream file(FileName, TFileMode::fmCreate);
  file.WriteBuffer(Bytes.constData(), Bytes.size());
  file.Flush();
}

QImage DecodeImage(const QByteArray& Bytes, const char* Format, std::string_view FileName) {
  QBuffer buffer;
  buffer.setData(Bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, Format);
  // With detection off, only Format's plugin is tried, so bytes of another format fail instead of
  // being decoded as something else.
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull()) throw TImageError(std::string(FileName), reader.errorString().toStdString());
  // Any other decoded format is converted, so callers always get Format_RGB32 pixels.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  return image;
}

QByteArray EncodeImage(const QImage& Image, const char* Format, int Quality, std::string_view FileName) {
  QByteArray bytes;
  // The buffer writes straight into bytes, which holds the encoded file once write succeeds.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, Format);
  writer.setQuality(Quality);
  if (!writer.write(Image)) throw TImageError(std::string(FileName), writer.errorString().toStdString());
  return bytes;
}

}  // namespace vek
