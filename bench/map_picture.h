#pragma once
// Shared parts of the map control benchmarks: the map picture, 2000 × 1500 pixels (3 MP, the
// control's limit) with smooth gradients and fine detail as a scanned map has, and the paint that
// refills the image cache.

#include <vek/dodudu/dodudu.h>

#include <benchmark/benchmark.h>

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

/// One paint per iteration that rescales the whole image into the cache: the magnification of
/// map alternates between a and b (both below the cache limit).
inline void PaintRefillingTheCache(benchmark::State& state, TDodUdu& map, double a, double b) {
  bool other = false;
  for (auto _ : state) {
    map.SetMagnification(other ? a : b);
    other = !other;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace vek::bench
