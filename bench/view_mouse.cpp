// Map control speed under the mouse, over the 3 MP map picture with 20 000 landmarks in a
// 1000 × 800 control: one pan step (a mouse move that repaints) against one Paint of the same
// view reached without the mouse, at magnification 0.5 (picture from the image cache) and 1.5 (smooth stretch); and one
// zoom-drag step below the cache limit against a plain paint and against a paint that refills the
// image cache (what each step of the drag would cost if it rescaled the whole image). Mouse
// events go through Qt's event delivery as a user's would. CPU time of all the process's threads.

#include <vek/dodudu/dodudu.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>

#include "map_picture.h"
#include "ratio_reporter.h"

namespace {

using namespace vek;

constexpr int kControlWidth = 1000, kControlHeight = 800;
constexpr int kLandmarks = 20000;

// The control showing the map picture, calibrated (latitude 50 − y/1000, longitude
// 10 + x/1000) and with landmarks spread over the whole picture.
struct TMapUnderTheMouse {
  TDodUdu Map;
  explicit TMapUnderTheMouse(double magnification) {
    Map.SetSuppressPaint(true);
    Map.SetBounds(0, 0, kControlWidth, kControlHeight);
    TBitmap picture;
    picture.SetImage(bench::MapLikeImage());
    Map.SetMapBitMap(picture);
    Map.SetCalibModel(TCalibModel::cmEquiRect);
    Map.AddCalibPoint(50.0, 10.0, 0, 0);
    Map.AddCalibPoint(50.0, 12.0, 2000, 0);
    Map.AddCalibPoint(48.5, 10.0, 0, 1500);
    for (int i = 0; i < kLandmarks; ++i)
      Map.AddLandMark(50.0 - (i % 150) * 0.01 - 0.005, 10.0 + (i / 150) * 0.015 + 0.005, 0);
    Map.SetMagnification(magnification);
    // The view a pan reaches (held inside the image), so that Paint and pan show the same part.
    Map.SetTopLeft({100, 100});
    Map.PanMapToFillWindow();
    Map.SetSuppressPaint(false);
  }
  void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(x, y), Map.mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&Map, &e);
  }
};

double Magnification(const benchmark::State& state) { return state.range(0) / 10.0; }

// The paint a pan step makes, without the mouse: the view is set through SetTopLeft (which
// repaints) to the two top-left pixels the pan below alternates between, so that both do the
// work of a view that has just moved (the landmark window counted afresh, among others). At
// M = 0.5 the whole image fits in the window and neither moves.
void BM_PaintMovedView(benchmark::State& state) {
  TMapUnderTheMouse m(Magnification(state));
  const TPoint from = m.Map.TopLeft();
  m.Send(QEvent::MouseButtonPress, 500, 400, Qt::LeftButton, Qt::LeftButton);
  m.Send(QEvent::MouseMove, 498, 400, Qt::NoButton, Qt::LeftButton);
  m.Send(QEvent::MouseButtonRelease, 498, 400, Qt::LeftButton, Qt::NoButton);
  const TPoint to = m.Map.TopLeft();
  bool there = false;
  for (auto _ : state) {
    there = !there;
    m.Map.SetTopLeft(there ? to : from);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintMovedView)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The left button is held; each move pans the map by 2 control pixels and back.
void BM_PanStep(benchmark::State& state) {
  TMapUnderTheMouse m(Magnification(state));
  m.Send(QEvent::MouseButtonPress, 500, 400, Qt::LeftButton, Qt::LeftButton);
  int x = 500;
  for (auto _ : state) {
    x = x == 500 ? 498 : 500;
    m.Send(QEvent::MouseMove, x, 400, Qt::NoButton, Qt::LeftButton);
  }
  m.Send(QEvent::MouseButtonRelease, x, 400, Qt::LeftButton, Qt::NoButton);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PanStep)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Zoom drag about magnification 0.6 (below the cache limit 2/3): each move changes the
// magnification by about 1 % up or down.
void BM_ZoomDragStep(benchmark::State& state) {
  TMapUnderTheMouse m(0.6);
  m.Map.SetMouseAction(TMouseActMode::mamZoomDrag);
  m.Send(QEvent::MouseButtonPress, 500, 400, Qt::LeftButton, Qt::LeftButton);
  for (auto _ : state) {
    const int y = m.Map.Magnification() > 0.6 ? 408 : 392;
    m.Send(QEvent::MouseMove, 500, y, Qt::NoButton, Qt::LeftButton);
  }
  m.Send(QEvent::MouseButtonRelease, 500, 400, Qt::LeftButton, Qt::NoButton);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomDragStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A paint at magnification 0.6 that rescales the whole image into the cache (the magnification
// alternates between 0.6 and 0.61).
void BM_PaintRefillingTheCache(benchmark::State& state) {
  TMapUnderTheMouse m(0.6);
  bench::PaintRefillingTheCache(state, m.Map, 0.6, 0.61);
}
BENCHMARK(BM_PaintRefillingTheCache)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PaintCachedAt06(benchmark::State& state) {
  TMapUnderTheMouse m(0.6);
  for (auto _ : state) m.Map.Paint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintCachedAt06)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return vek::bench::RunWithRatios(
      argc, argv,
      {{"pan step vs Paint of the same view, M = 0.5", "BM_PanStep/5/process_time", "BM_PaintMovedView/5/process_time",
        1 / 1.1},
       {"pan step vs Paint of the same view, M = 1.5", "BM_PanStep/15/process_time", "BM_PaintMovedView/15/process_time",
        1 / 1.1},
       {"zoom-drag step vs Paint from the cache, M = 0.6", "BM_ZoomDragStep/process_time",
        "BM_PaintCachedAt06/process_time"},
       {"zoom-drag step vs Paint refilling the cache, M = 0.6", "BM_ZoomDragStep/process_time",
        "BM_PaintRefillingTheCache/process_time"}});
}
