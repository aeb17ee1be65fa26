#pragma once
// Conversions between the library's colours ($00BBGGRR) and Qt's 32-bit pixels (0xAARRGGBB).

#include <vek/support/types.h>

#include <QColor>
#include <QRgb>

namespace vek {

/// The pixel value of an opaque colour in a Format_RGB32 image (0xFFRRGGBB). The high byte of
/// the TColor is ignored.
constexpr QRgb ColorToQRgb(TColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

/// The colour of a pixel, alpha ignored: 0xAARRGGBB -> $00BBGGRR.
constexpr TColor QRgbToColor(QRgb p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

/// The colour as an opaque QColor.
inline QColor ColorToQColor(TColor c) { return QColor::fromRgb(ColorToQRgb(c)); }

}  // namespace vek
