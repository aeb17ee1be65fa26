/*
 * Exchanges bitmaps with the system clipboard through Qt's application clipboard. Clipboard()
 * returns one function-static instance.
 */
#include <vek/platform/clipboard.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vek {

void TClipboard::Assign(const TBitmap& Bitmap) { QGuiApplication::clipboard()->setImage(Bitmap.Image()); }

bool TClipboard::HasBitmap() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasImage();
}

bool TClipboard::GetBitmap(TBitmap& Bitmap) const {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return false;
  Bitmap.SetImage(image);
  // A pasted picture is always given the 24-bit pixel format.
  Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  return true;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace vek
