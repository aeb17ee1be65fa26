#pragma once
// The system clipboard, for pictures.

#include <vek/platform/bitmap.h>
#include <vek/platform/export.h>

namespace vek {

/// The clipboard of the process's Qt application (a QGuiApplication must exist).
class VEK_PLATFORM_EXPORT TClipboard {
 public:
  /// Puts a copy of the bitmap's picture on the clipboard (replacing what was there).
  void Assign(const TBitmap& Bitmap);
  /// True when the clipboard holds a picture.
  bool HasBitmap() const;
  /// Copies the clipboard's picture into Bitmap (pixel format pf24bit) and returns true; returns
  /// false and leaves Bitmap alone when the clipboard holds no picture.
  bool GetBitmap(TBitmap& Bitmap) const;
};

/// The clipboard object.
VEK_PLATFORM_EXPORT TClipboard* Clipboard();

}  // namespace vek
