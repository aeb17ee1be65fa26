// Speed of the map control's picture: Paint of a 1000 × 800 control over a 3-megapixel image at
// magnification 1 with 20 000 visible landmarks of mixed kinds (10 % with captions) and the
// graticule, against the same primitives drawn with QPainter (antialiasing off) plus the same
// image copy; Paint with 1 000 000 landmarks (the display threshold samples 20 000 of them)
// against the paint of 20 000 (also with the view moved at every paint, which counts the
// landmarks in the window afresh, and with a quarter of them in view); CopyToBMP of the whole map at magnification 1 beside a raw
// drawImage of the image. CPU time of all the process's threads is counted.

#include <vek/dodudu/dodudu.h>

#include <QApplication>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

using namespace vek;

constexpr int kImageWidth = 2000, kImageHeight = 1500;
constexpr int kControlWidth = 1000, kControlHeight = 800;
constexpr double kDegreesPerPixel = 0.001;

QImage MapLikeImage() {
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  for (int y = 0; y < kImageHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kImageWidth; ++x) row[x] = qRgb((x / 4) & 0xFF, (y / 3) & 0xFF, ((x ^ y) & 16) ? 230 : 40);
  }
  return image;
}

// One landmark as drawn: its pixel in the window and its symbol.
struct Mark {
  int X, Y;
  TLandMarkElement Kind;
  int Size, Direction;
  bool Transparent, Caption;
};

// n landmarks spread over the window (inside its 1-pixel border), mixed kinds, 10 % captioned.
std::vector<Mark> Marks(int n) {
  std::mt19937 random(12345);
  std::vector<Mark> marks;
  marks.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    marks.push_back({5 + int(random() % (kControlWidth - 10)), 5 + int(random() % (kControlHeight - 10)),
                     static_cast<TLandMarkElement>(i % 9), 3 + i % 4, int(random() % 360), i % 3 == 0, i % 10 == 0});
  return marks;
}

// The control: the image at magnification 1, an equirectangular calibration, the graticule
// every 0.1°, and the landmarks.
struct TBenchMap {
  TDodUdu Map;
  explicit TBenchMap(int landmarks) {
    Map.SetSuppressPaint(true);
    Map.SetWidth(kControlWidth);
    Map.SetHeight(kControlHeight);
    TBitmap image;
    image.SetImage(MapLikeImage());
    Map.SetMapBitMap(image);
    Map.SetCalibModel(TCalibModel::cmEquiRect);
    Map.AddCalibPoint(50.0, 10.0, 0, 0);
    Map.AddCalibPoint(50.0, 10.0 + kImageWidth * kDegreesPerPixel, kImageWidth, 0);
    Map.AddCalibPoint(50.0 - kImageHeight * kDegreesPerPixel, 10.0, 0, kImageHeight);
    Map.SetShowGraticule(TShowGrat::sgLines);
    Map.SetGratLineDist(0.1);
    int k = 0;
    for (const Mark& m : Marks(landmarks)) {
      const double lat = 50.0 - m.Y * kDegreesPerPixel, lon = 10.0 + m.X * kDegreesPerPixel;
      Map.AddLandMark(lat, lon, 0, m.Kind, 0, "", 0, 0, 0x0000FF, 0xFFFFFF, m.Size, m.Transparent, m.Direction, 12);
      if (m.Caption) {
        TLandMark lm = Map.GetLandMarkData(Map.NumLandMarks());
        lm.Caption.Text = TLMText::FromString("P" + std::to_string(k++ % 100));
        Map.SetLandMarkData(Map.NumLandMarks(), lm);
      }
    }
    Map.SetSuppressPaint(false);
  }
};

void BM_Paint20k(benchmark::State& state) {
  TBenchMap shown(20000);
  for (auto _ : state) shown.Map.Paint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Paint20k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Paint1M(benchmark::State& state) {
  TBenchMap shown(1000000);
  for (auto _ : state) shown.Map.Paint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Paint1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same with the view moved by a pixel at every paint, so that every paint counts the
// landmarks in the window afresh (a repaint of an unchanged view reuses the last count).
void BM_Paint1MMovingView(benchmark::State& state) {
  TBenchMap shown(1000000);
  bool moved = false;
  for (auto _ : state) {
    shown.Map.SetTopLeft({moved ? 1 : 0, 0});
    moved = !moved;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Paint1MMovingView)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A quarter of the same landmarks in the window (magnification 2), the view moved at every
// paint: the sample takes threshold ÷ 250 000 of all, and most of those taken lie outside.
void BM_Paint1MZoomed(benchmark::State& state) {
  TBenchMap shown(1000000);
  shown.Map.SetMagnification(2);
  bool moved = false;
  for (auto _ : state) {
    shown.Map.SetTopLeft({moved ? 501 : 500, 400});
    moved = !moved;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Paint1MZoomed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same picture's primitives with QPainter: the image copy, the graticule's polylines, each
// symbol's lines, rectangles, polygons and ellipses, and the captions' texts.
void BM_QPainterSymbols20k(benchmark::State& state) {
  const QImage image = MapLikeImage();
  const std::vector<Mark> marks = Marks(20000);
  QImage window(kControlWidth, kControlHeight, QImage::Format_RGB32);
  const QPen fg(QColor(255, 0, 0)), halo(QColor(255, 255, 255), 3);
  const QBrush bg(QColor(255, 255, 255));
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  for (auto _ : state) {
    QPainter p(&window);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawImage(QPoint(0, 0), image, QRect(0, 0, kControlWidth, kControlHeight));
    p.setPen(QColor(0, 0, 255));
    for (int i = 1; i <= 15; ++i) {  // parallels and meridians every 100 pixels, 10 segments each
      QPolygon parallel, meridian;
      for (int s = 0; s <= 10; ++s) {
        parallel << QPoint(s * kImageWidth / 10, i * 100);
        meridian << QPoint(i * 100, s * kImageHeight / 10);
      }
      p.drawPolyline(parallel);
      p.drawPolyline(meridian);
    }
    p.setFont(font);
    for (const Mark& m : marks) {
      const int s = m.Size, x = m.X, y = m.Y;
      p.setBrush(m.Transparent ? Qt::NoBrush : bg);
      switch (m.Kind) {
        case TLandMarkElement::lmPlus:
        case TLandMarkElement::lmCross:
          if (!m.Transparent) {
            p.setPen(halo);
            p.drawLine(x - s, y - s, x + s, y + s);
            p.drawLine(x - s, y + s, x + s, y - s);
          }
          p.setPen(fg);
          p.drawLine(x - s, y - s, x + s, y + s);
          p.drawLine(x - s, y + s, x + s, y - s);
          break;
        case TLandMarkElement::lmSquare:
        case TLandMarkElement::lmCrossBox:
          p.setPen(fg);
          p.drawRect(x - s, y - s, 2 * s, 2 * s);
          if (m.Kind == TLandMarkElement::lmCrossBox) {
            p.drawLine(x - s, y - s, x + s, y + s);
            p.drawLine(x - s, y + s, x + s, y - s);
          }
          break;
        case TLandMarkElement::lmCircle:
          p.setPen(fg);
          p.drawEllipse(x - s, y - s, 2 * s, 2 * s);
          break;
        case TLandMarkElement::lmArrowFrom:
        case TLandMarkElement::lmArrowTo:
          p.setPen(fg);
          p.drawLine(x, y, x + 12, y - 6);
          p.drawPolygon(QPolygon({QPoint(x + 12, y - 6), QPoint(x + 9, y - 3), QPoint(x + 8, y - 8)}));
          break;
        default:
          p.setPen(fg);
          p.drawPolygon(QPolygon({QPoint(x, y - s), QPoint(x + s, y + s / 2), QPoint(x - s, y + s / 2)}));
          break;
      }
      if (m.Caption) {
        p.setPen(Qt::black);
        p.drawText(x - 8, y + 18, "P" + QString::number(m.X % 100));
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterSymbols20k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyToBMPWholeMap(benchmark::State& state) {
  TBenchMap shown(0);
  shown.Map.SetShowGraticule(TShowGrat::sgNone);
  TBitmap dest;
  for (auto _ : state) shown.Map.CopyToBMP(dest, {0, 0}, 1.0, 0, 0, kImageWidth, kImageHeight);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyToBMPWholeMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DrawImageWholeMap(benchmark::State& state) {
  const QImage image = MapLikeImage();
  QImage dest(kImageWidth, kImageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&dest);
    p.drawImage(QPoint(0, 0), image);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawImageWholeMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return vek::bench::RunWithRatios(argc, argv,
                                   {{"Paint, 20 000 landmarks vs the same primitives with QPainter",
                                     "BM_Paint20k/process_time", "BM_QPainterSymbols20k/process_time", 3.0},
                                    {"Paint, 1 000 000 landmarks (sampled) vs 20 000", "BM_Paint1M/process_time",
                                     "BM_Paint20k/process_time", 1 / 1.5},
                                    {"Paint, 1 000 000 landmarks, view moved each time vs 20 000",
                                     "BM_Paint1MMovingView/process_time", "BM_Paint20k/process_time", 1 / 1.5},
                                    {"Paint, 1 000 000 landmarks, a quarter in view, moved vs 20 000",
                                     "BM_Paint1MZoomed/process_time", "BM_Paint20k/process_time"},
                                    {"CopyToBMP of the whole 3 MP map vs a raw drawImage",
                                     "BM_CopyToBMPWholeMap/process_time", "BM_DrawImageWholeMap/process_time"}});
}
