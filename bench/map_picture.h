#pragma once
// The map picture of the map control benchmarks: 2000 × 1500 pixels (3 MP, the control's limit)
// with smooth gradients and fine detail, as a scanned map has.

#include <QImage>

namespace vek::bench {

inline constexpr int kMapWidth = 2000, kMapHeight = 1500;

inline QImage MapLikeImage() {
  QImage image(kMapWidth, kMapHeight, QImage::Format_RGB32);
  for (int y = 0; y < kMapHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kMapWidth; ++x) row[x] = qRgb((x / 4) & 0xFF, (y / 3) & 0xFF, ((x ^ y) & 16) ? 230 : 40);
  }
  return image;
}

}  // namespace vek::bench
