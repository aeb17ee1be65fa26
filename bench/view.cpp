// Map control speed over a 3-megapixel map image (2000 × 1500): loading a JPEG through MapImgFile
// against QImageReader alone on the same file, and Paint of a 1000 × 800 control at magnification
// 0.5 (from the image cache) and 1.5 (smooth stretch of the visible part) against a bare
// QPainter::drawImage of the same pixels; the cache refill itself is reported. Every benchmark
// counts the CPU time of all the process's threads: Qt spreads a smooth drawImage over a thread
// pool, so the main thread's time would understate the baselines, and the clock on the wall of a
// shared machine measures its other work too.

#include <vek/dodudu/dodudu.h>

#include <QApplication>
#include <QImageReader>
#include <QPainter>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "map_picture.h"
#include "ratio_reporter.h"

namespace {

using namespace vek;

constexpr int kImageWidth = bench::kMapWidth, kImageHeight = bench::kMapHeight;
constexpr int kControlWidth = 1000, kControlHeight = 800;
using bench::MapLikeImage;

// The JPEG file of MapLikeImage(), written once and removed at exit.
const std::string& JpegFile() {
  struct TFile {
    std::string Name =
        (std::filesystem::temp_directory_path() / ("vek_bench_map_" + std::to_string(::getpid()) + ".jpg")).string();
    TFile() { MapLikeImage().save(QString::fromStdString(Name), "JPG", 90); }
    ~TFile() { std::filesystem::remove(Name); }
  };
  static const TFile file;
  return file.Name;
}

void BM_QImageReader(benchmark::State& state) {
  const QString name = QString::fromStdString(JpegFile());
  for (auto _ : state) {
    QImageReader reader(name);
    QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QImageReader)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Loading through the control: name check, header size check, decoding, and the repaint of a
// default (500 × 400) control at magnification 1.
void BM_MapImgFile(benchmark::State& state) {
  TDodUdu map;
  for (auto _ : state) map.SetMapImgName(JpegFile());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapImgFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A 1000 × 800 control showing the decoded JPEG, without a frame.
struct TShownMap {
  TDodUdu Map;
  explicit TShownMap(double magnification) {
    Map.SetSuppressPaint(true);
    Map.SetWidth(kControlWidth);
    Map.SetHeight(kControlHeight);
    Map.SetMapImgName(JpegFile());
    Map.SetMagnification(magnification);
    Map.SetSuppressPaint(false);
  }
};

void BM_PaintCached(benchmark::State& state) {
  TShownMap shown(0.5);
  for (auto _ : state) shown.Map.Paint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintCached)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same visible part copied by QPainter from the scaled image into a window-sized picture.
void BM_QPainterCopy(benchmark::State& state) {
  QImage scaled = QImage(QString::fromStdString(JpegFile()))
                      .scaled(kImageWidth / 2, kImageHeight / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
  QImage window(kControlWidth, kControlHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&window);
    painter.drawImage(QPoint(0, 0), scaled, QRect(0, 0, kControlWidth, kControlHeight));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterCopy)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PaintStretched(benchmark::State& state) {
  TShownMap shown(1.5);
  for (auto _ : state) shown.Map.Paint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintStretched)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same source rectangle (the control's size divided by 1.5) smoothly stretched by QPainter.
void BM_QPainterSmoothStretch(benchmark::State& state) {
  const QImage image = QImage(QString::fromStdString(JpegFile())).convertToFormat(QImage::Format_RGB32);
  QImage window(kControlWidth, kControlHeight, QImage::Format_RGB32);
  const QRect source(0, 0, qRound(kControlWidth / 1.5), qRound(kControlHeight / 1.5));
  for (auto _ : state) {
    QPainter painter(&window);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, kControlWidth, kControlHeight), image, source);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterSmoothStretch)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A paint that refills the cache each time (the magnification alternates between 0.5 and 0.55).
void BM_PaintWithCacheRefill(benchmark::State& state) {
  TShownMap shown(0.5);
  bench::PaintRefillingTheCache(state, shown.Map, 0.5, 0.55);
}
BENCHMARK(BM_PaintWithCacheRefill)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return vek::bench::RunWithRatios(
      argc, argv,
      {{"loading a 3 MP JPEG through MapImgFile vs QImageReader alone", "BM_MapImgFile/process_time",
        "BM_QImageReader/process_time", 1 / 1.15},
       {"Paint at M = 0.5 (cache valid) vs QPainter copy of the same part", "BM_PaintCached/process_time",
        "BM_QPainterCopy/process_time", 1 / 1.3},
       {"Paint at M = 1.5 vs QPainter smooth stretch of the same rect", "BM_PaintStretched/process_time",
        "BM_QPainterSmoothStretch/process_time", 1 / 1.3},
       {"Paint with the cache refilled vs with the cache valid", "BM_PaintWithCacheRefill/process_time",
        "BM_PaintCached/process_time"}});
}
