#pragma once
// Small images and files made by the tests themselves, and helpers to read pictures.

#include <vek/dodudu/dodudu.h>
#include <vek/platform/color.h>

#include <QImage>

#include <cstdint>
#include <string>

#include "../support/temp_dir.h"

namespace vek::testing {

/// A picture of w × h pixels in which neighbouring pixels differ in every channel.
inline QImage Pattern(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 59) & 0xFF, (x * y + 3 * x) & 0xFF);
  }
  return image;
}

/// A picture of one colour.
inline QImage Plain(int w, int h, TColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ColorToQRgb(colour));
  return image;
}

/// Writes image to dir/name in the given Qt format ("JPG", "BMP", "PNG") and returns the path.
inline std::string SaveImage(const TempDir& dir, const std::string& name, const QImage& image, const char* format) {
  const std::string path = dir.Path(name);
  if (!image.save(QString::fromStdString(path), format)) throw std::runtime_error("cannot write " + path);
  return path;
}

/// A bitmap holding image.
inline std::unique_ptr<TBitmap> BitmapOf(const QImage& image) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetImage(image);
  return bitmap;
}

/// The colour of pixel (x, y).
inline TColor PixelAt(const QImage& image, int x, int y) { return QRgbToColor(image.pixel(x, y)); }

/// Whether image and reference have the same size and the same colours inside a border of
/// `border` pixels.
inline bool SameInside(const QImage& image, const QImage& reference, int border) {
  if (image.size() != reference.size()) return false;
  for (int y = border; y < image.height() - border; ++y)
    for (int x = border; x < image.width() - border; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

/// A map control that counts the pictures it builds (OnBeforeRenderData, so only with a map).
struct CountedMap {
  TDodUdu Map;
  int Pictures = 0;
  CountedMap() {
    Map.SetName("Map1");
    const auto image = BitmapOf(Pattern(800, 600));
    Map.SetMapBitMap(*image);
    Map.SetOnBeforeRenderData([this](TObject*, TCanvas*) { ++Pictures; });
  }
};

}  // namespace vek::testing
