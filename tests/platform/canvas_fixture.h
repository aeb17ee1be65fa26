#pragma once
// A small black image with a canvas over it, and the pixels drawn on it as a set.

#include <vek/platform/canvas.h>

#include <QImage>

#include <set>
#include <utility>

namespace vek::test {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

class CanvasFixture {
 public:
  explicit CanvasFixture(int Width = 40, int Height = 40) : image(Width, Height, QImage::Format_RGB32) {
    image.fill(0xFF000000u);
  }

  /// The pixels that are not black.
  PixelSet Drawn() const {
    PixelSet s;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (canvas.Pixels(x, y) != 0) s.insert({x, y});
    return s;
  }
  /// The pixels of one colour.
  PixelSet InColor(TColor c) const {
    PixelSet s;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (canvas.Pixels(x, y) == c) s.insert({x, y});
    return s;
  }

  QImage image;
  TCanvas canvas{&image};
};

}  // namespace vek::test
