// Platform layer speed: StretchBlt against bare QPainter drawImage calls on the same pixels
// (a 1:1 copy of a 1000 × 800 part of a 3-megapixel picture, and a smooth stretch of the part
// that magnification 1.5 shows), and the canvas's own one-pixel lines and small filled
// polygons against QPainter drawing the same figures, all in the same run. Rates are taken from
// the CPU time of the whole process: Qt's raster engine spreads a large drawImage over worker
// threads, whose wall-clock time depends on how busy the machine is.

#include <vek/platform/bitmap.h>
#include <vek/platform/canvas.h>

#include <QGuiApplication>
#include <QPainter>

#include <cstdlib>
#include <random>
#include <vector>

#include "ratio_reporter.h"

namespace {

using namespace vek;

constexpr int kViewWidth = 1000, kViewHeight = 800;
constexpr TRect kCopySource{300, 200, 300 + kViewWidth, 200 + kViewHeight};
// The part of the picture magnification 1.5 shows in the view: 1000 / 1.5 × 800 / 1.5.
constexpr TRect kStretchSource{300, 200, 967, 733};

// A 2000 × 1500 picture (3 megapixels) with detail in every pixel.
const TBitmap& Picture() {
  static const TBitmap* picture = [] {
    auto* b = new TBitmap(2000, 1500);
    QImage& image = b->Image();
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) row[x] = qRgb(x * 7, y * 3, (x ^ y) & 0xFF);
    }
    return b;
  }();
  return *picture;
}

// StretchBlt of Source into the whole view, as a paint of the map control does it.
void StretchIntoView(benchmark::State& state, const TRect& Source, TStretchMode Mode) {
  TBitmap view(kViewWidth, kViewHeight);
  for (auto _ : state) {
    StretchBlt(view.Canvas(), TRect{0, 0, kViewWidth, kViewHeight}, Picture(), Source, Mode);
    benchmark::DoNotOptimize(view.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}

// The same with a bare QPainter on a QImage, smooth or not.
void PaintIntoView(benchmark::State& state, const TRect& Source, bool Smooth) {
  QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const QRectF source(Source.Left, Source.Top, Source.Width(), Source.Height());
  for (auto _ : state) {
    QPainter painter(&view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
    painter.drawImage(QRectF(0, 0, kViewWidth, kViewHeight), Picture().Image(), source);
    painter.end();
    benchmark::DoNotOptimize(view.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}

void BM_StretchBltCopy(benchmark::State& state) { StretchIntoView(state, kCopySource, TStretchMode::smColorOnColor); }
BENCHMARK(BM_StretchBltCopy)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_QPainterCopy(benchmark::State& state) { PaintIntoView(state, kCopySource, false); }
BENCHMARK(BM_QPainterCopy)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_StretchBltSmooth(benchmark::State& state) { StretchIntoView(state, kStretchSource, TStretchMode::smHalftone); }
BENCHMARK(BM_StretchBltSmooth)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_QPainterSmooth(benchmark::State& state) { PaintIntoView(state, kStretchSource, true); }
BENCHMARK(BM_QPainterSmooth)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// 20 000 short segments and triangles spread over the view, as symbols of a map would be.
struct Figures {
  std::vector<TPoint> from, to, triangles;
  Figures() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kViewWidth - 1), y(0, kViewHeight - 1), d(-12, 12);
    for (int i = 0; i < 20000; ++i) {
      const TPoint p{x(rng), y(rng)};
      from.push_back(p);
      to.push_back({p.X + d(rng), p.Y + d(rng)});
      for (int k = 0; k < 3; ++k) triangles.push_back({p.X + d(rng), p.Y + d(rng)});
    }
  }
};
const Figures& TheFigures() {
  static const Figures f;
  return f;
}

void BM_CanvasLines(benchmark::State& state) {
  const Figures& f = TheFigures();
  TBitmap view(kViewWidth, kViewHeight);
  TCanvas& c = view.Canvas();
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.from.size(); ++i) {
      c.Pen().SetColor(static_cast<TColor>(i));
      c.MoveTo(f.from[i].X, f.from[i].Y);
      c.LineTo(f.to[i].X, f.to[i].Y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.from.size()));
}
BENCHMARK(BM_CanvasLines)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_QPainterLines(benchmark::State& state) {
  const Figures& f = TheFigures();
  QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&view);
    for (std::size_t i = 0; i < f.from.size(); ++i) {
      painter.setPen(QColor::fromRgb(static_cast<QRgb>(i)));
      painter.drawLine(f.from[i].X, f.from[i].Y, f.to[i].X, f.to[i].Y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.from.size()));
}
BENCHMARK(BM_QPainterLines)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_CanvasTriangles(benchmark::State& state) {
  const Figures& f = TheFigures();
  TBitmap view(kViewWidth, kViewHeight);
  TCanvas& c = view.Canvas();
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.from.size(); ++i) {
      c.Pen().SetColor(static_cast<TColor>(i));
      c.Brush().SetColor(static_cast<TColor>(~i));
      c.Polygon(std::span(f.triangles).subspan(3 * i, 3));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.from.size()));
}
BENCHMARK(BM_CanvasTriangles)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_QPainterTriangles(benchmark::State& state) {
  const Figures& f = TheFigures();
  QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&view);
    for (std::size_t i = 0; i < f.from.size(); ++i) {
      painter.setPen(QColor::fromRgb(static_cast<QRgb>(i)));
      painter.setBrush(QColor::fromRgb(static_cast<QRgb>(~i)));
      const TPoint* p = &f.triangles[3 * i];
      const QPoint points[3] = {{p[0].X, p[0].Y}, {p[1].X, p[1].Y}, {p[2].X, p[2].Y}};
      painter.drawPolygon(points, 3);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.from.size()));
}
BENCHMARK(BM_QPainterTriangles)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return vek::bench::RunWithRatios(
      argc, argv,
      {{"StretchBlt 1:1 copy vs QPainter drawImage", "BM_StretchBltCopy/process_time", "BM_QPainterCopy/process_time", 1.0 / 1.3},
       {"StretchBlt smooth at 1.5 vs QPainter smooth drawImage", "BM_StretchBltSmooth/process_time", "BM_QPainterSmooth/process_time",
        1.0 / 1.3},
       {"canvas one-pixel lines vs QPainter drawLine", "BM_CanvasLines/process_time", "BM_QPainterLines/process_time"},
       {"canvas filled triangles vs QPainter drawPolygon", "BM_CanvasTriangles/process_time", "BM_QPainterTriangles/process_time"}});
}
