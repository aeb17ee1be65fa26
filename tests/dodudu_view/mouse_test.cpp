// The map control's mouse modes, driven by Qt mouse events on an offscreen control; what the user
// sees is read from the window image.

#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include <memory>

#include "mouse_fixtures.h"

namespace vek {
namespace {

using testing::Drag;
using testing::ExceptionSink;
using testing::MouseMap;
using testing::PixelAt;
using testing::SendMouse;

// Boxes, bands and traces are drawn as exclusive-or with white, so an affected pixel is the
// picture's pixel XOR White, and drawing the same shape twice restores the picture.
constexpr TColor White = 0xFFFFFF;

// The pressed button is both the cause of the event and the one held afterwards.
void Press(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  SendMouse(w, QEvent::MouseButtonPress, at, b, b, keys);
}
void MoveHeld(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
// After a release no button is held.
void Release(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}

// At magnification 2 a mouse move of 100 and 60 control pixels is 50 and 30 image pixels, so the
// view goes from (100, 100) to (150, 130), along one axis for the horizontal and vertical modes
// and not at all for mamNone and mamReserved4.
TEST(DodUduMouse, PanModesMoveTheMapWithTheMouse) {
  struct Case {
    TMouseActMode mode;
    TPoint topLeft;
  } cases[] = {
      {TMouseActMode::mamPan, {150, 130}},  // 100 and 60 control pixels at M = 2
      {TMouseActMode::mamPanHoriz, {150, 100}}, {TMouseActMode::mamPanVert, {100, 130}},
      {TMouseActMode::mamNone, {100, 100}},     {TMouseActMode::mamReserved4, {100, 100}},
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, 2000, 1500);
    m.Map.SetMagnification(2);
    m.Map.SetTopLeft({100, 100});
    m.Map.SetMouseAction(c.mode);
    Drag(m.Map, {{300, 200}, {250, 170}, {200, 140}});
    EXPECT_EQ(m.Map.TopLeft(), c.topLeft) << int(c.mode);
    // The window shows the view reached.
    const QImage shown = m.Map.WindowImage().copy();
    // A fresh paint must give the same image, so the picture left by the drag is neither stale nor
    // half drawn.
    m.Map.Paint();
    EXPECT_EQ(shown, m.Map.WindowImage()) << int(c.mode);
  }
}

TEST(DodUduMouse, PanRaisesOnZoomPanAndPushesTheViewOnRelease) {
  MouseMap m(400, 300, 2000, 1500);
  Drag(m.Map, {{300, 200}, {290, 200}, {280, 200}});
  // Two moves with the button held give two OnZoomPan events.
  EXPECT_EQ(m.ZoomPans, 2);
  // At magnification 1 the 20-pixel drag to the left gives the view (20, 0); index 0 is that view
  // and index −1 the one before the drag.
  EXPECT_EQ(m.Map.ZoomStack(0), (TgmZoomStackEntry{20, 0, 1.0}));
  EXPECT_EQ(m.Map.ZoomStack(-1), (TgmZoomStackEntry{0, 0, 1.0}));
}

TEST(DodUduMouse, ANewDragStartsWhereItsButtonWentDown) {
  // Without a move between release and the next press, the new drag must not continue the old one.
  MouseMap m(400, 300, 2000, 1500);
  Drag(m.Map, {{300, 200}, {200, 200}});
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{100, 0}));
  // The new drag starts at (50, 50); continuing from the old end (200, 200) would make the first
  // move jump by 160 pixels instead of 10.
  Drag(m.Map, {{50, 50}, {40, 50}});
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{110, 0}));
}

TEST(DodUduMouse, ConfinedPanStopsAtTheImageEdge) {
  for (const bool confine : {true, false}) {
    MouseMap m(500, 400, 1000, 800);
    m.Map.SetConfinePanToMapImage(confine);
    // Each drag moves the view 400 image pixels, 800 in all; confined, it stops at 1000 − 500 =
    // 500, where the image's right edge meets the control's.
    Drag(m.Map, {{450, 200}, {250, 200}, {50, 200}});
    Drag(m.Map, {{450, 200}, {250, 200}, {50, 200}});
    EXPECT_EQ(m.Map.TopLeft().X, confine ? 500 : 800) << confine;
  }
}

TEST(DodUduMouse, ZoomWindowFillsTheWindowWithTheBox) {
  MouseMap m(400, 300, 2000, 1500);
  m.Map.SetMagnification(0.5);
  m.Map.SetMouseAction(TMouseActMode::mamZoomWindow);
  // Dragged from the lower right to the upper left: image pixels (200, 150)–(600, 450).
  Drag(m.Map, {{300, 225}, {200, 150}, {100, 75}});
  EXPECT_EQ(m.Map.Magnification(), 1.0);
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{200, 150}));
  EXPECT_EQ(m.Map.ZoomState(), TZoomState::zsIdle);
  EXPECT_EQ(m.ZoomPans, 1);
}

TEST(DodUduMouse, ZoomBoxBeyondTheLimitStopsAtTwoAndReportsThroughTheSink) {
  ExceptionSink sink;
  MouseMap m(400, 300, 2000, 1500);
  m.Map.SetMouseAction(TMouseActMode::mamZoomWindow);
  Drag(m.Map, {{10, 10}, {60, 40}, {110, 60}});  // dx = 100 > dy = 50: M = 4
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].find("Magnification factor too high"), std::string::npos) << sink.Messages[0];
  // The limit 2 replaces 4, and the error goes to the application's exception handler rather than
  // out of the event.
  EXPECT_EQ(m.Map.Magnification(), 2.0);
  // The box is centred at the magnification reached, the window shows it, the gesture is over.
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{10 + (100 - 200) / 2, 10 + (50 - 150) / 2}));
  EXPECT_EQ(m.Map.ZoomState(), TZoomState::zsIdle);
  EXPECT_EQ(m.ZoomPans, 1);
  const QImage shown = m.Map.WindowImage().copy();
  m.Map.Paint();
  EXPECT_EQ(shown, m.Map.WindowImage());
}

TEST(DodUduMouse, TheXorBoxFollowsTheMouseAndIsGoneAfterTheRelease) {
  struct Case {
    const char* name;
    QPoint release;
    Qt::MouseButton button;
  } cases[] = {
      {"right button cancels", {110, 60}, Qt::RightButton},
      {"no extent in x", {10, 60}, Qt::LeftButton},
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, 2000, 1500);
    m.Map.SetMouseAction(TMouseActMode::mamZoomWindow);
    const QImage picture = m.Map.WindowImage().copy();
    Press(m.Map, {10, 10});
    MoveHeld(m.Map, {60, 40});
    MoveHeld(m.Map, {110, 60});
    const QImage& window = m.Map.WindowImage();
    // The box (10, 10)–(110, 60) is white exclusive-or; the old box (10, 10)–(60, 40) is gone.
    EXPECT_EQ(PixelAt(window, 50, 10), PixelAt(picture, 50, 10) ^ White) << c.name;
    EXPECT_EQ(PixelAt(window, 109, 30), PixelAt(picture, 109, 30) ^ White) << c.name;
    // Column 59 was the old box's right edge; drawing it a second time erased it.
    EXPECT_EQ(PixelAt(window, 59, 30), PixelAt(picture, 59, 30)) << c.name;
    EXPECT_EQ(PixelAt(window, 50, 50), PixelAt(picture, 50, 50)) << c.name;  // not filled
    // Moving back to x = 10 leaves the box without width, so the left release must not zoom.
    if (c.release.x() == 10) MoveHeld(m.Map, c.release);
    Release(m.Map, c.release, c.button);
    // Cancelled or empty, the release erases the box and changes neither magnification nor view.
    EXPECT_EQ(m.Map.WindowImage(), picture) << c.name;
    EXPECT_EQ(m.Map.ZoomState(), TZoomState::zsIdle) << c.name;
    EXPECT_EQ(m.Map.Magnification(), 1.0) << c.name;
    EXPECT_EQ(m.ZoomPans, 0) << c.name;
  }
}

TEST(DodUduMouse, APaintDuringTheDragLeavesNoGhostBox) {
  MouseMap m(400, 300, 2000, 1500);
  m.Map.SetMouseAction(TMouseActMode::mamZoomWindow);
  const QImage picture = m.Map.WindowImage().copy();
  Press(m.Map, {10, 10});
  MoveHeld(m.Map, {60, 40});
  m.Map.Paint();  // wipes the box out
  // The paint already removed the old box; erasing it again by XOR would draw a ghost, so the
  // control must forget it.
  MoveHeld(m.Map, {110, 60});
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 59, 30), PixelAt(picture, 59, 30));
  Release(m.Map, {110, 60}, Qt::RightButton);
  EXPECT_EQ(m.Map.WindowImage(), picture);
}

TEST(DodUduMouse, ZoomDragZoomsAboutTheCentre) {
  MouseMap m(400, 300, 2000, 1500);
  m.Map.SetTopLeft({500, 500});  // centre (700, 650)
  m.Map.SetMouseAction(TMouseActMode::mamZoomDrag);
  Press(m.Map, {200, 200});
  // Moving up half the height multiplies by 1.5, moving down half the height by 0.5, as the limit
  // cases below use too.
  MoveHeld(m.Map, {200, 50});  // up by half the height: × 1.5
  EXPECT_DOUBLE_EQ(m.Map.Magnification(), 1.5);
  // The centre (700, 650) stays: at 1.5 the window spans about 266.7 × 200 image pixels, so the
  // corner lies 133 and 100 above and left of it.
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{700 - 133, 650 - 100}));
  Release(m.Map, {200, 50});
  EXPECT_EQ(m.Map.ZoomStack(0), (TgmZoomStackEntry{567, 550, 1.5}));
  // After the release the window shows the smooth picture of that view.
  const QImage shown = m.Map.WindowImage().copy();
  m.Map.Paint();
  EXPECT_EQ(shown, m.Map.WindowImage());
  EXPECT_EQ(m.ZoomPans, 1);
}

TEST(DodUduMouse, ZoomDragBelowTheCacheLimitShowsTheCachedPictureAfterTheRelease) {
  // Also when the host changes MouseAction while the button is held.
  for (const TMouseActMode atRelease : {TMouseActMode::mamZoomDrag, TMouseActMode::mamNone}) {
    MouseMap m(400, 300, 2000, 1500);
    m.Map.SetMagnification(0.6);
    m.Map.SetMouseAction(TMouseActMode::mamZoomDrag);
    // From 0.6 the mouse goes down 30 and back up 10 rows, a net downward move that zooms out
    // below 0.6.
    Press(m.Map, {200, 150});
    MoveHeld(m.Map, {200, 180});
    MoveHeld(m.Map, {200, 160});
    // Changing the mode with the button held must not keep the release from finishing the zoom.
    m.Map.SetMouseAction(atRelease);
    Release(m.Map, {200, 160});
    const double reached = m.Map.Magnification();
    ASSERT_LT(reached, 0.6);
    m.Map.Paint();
    const QImage shown = m.Map.WindowImage().copy();
    // A control that goes to the same view directly draws the same picture.
    MouseMap direct(400, 300, 2000, 1500);
    direct.Map.SetSuppressPaint(true);
    direct.Map.SetMagnification(reached);
    direct.Map.SetTopLeft(m.Map.TopLeft());
    direct.Map.SetSuppressPaint(false);
    EXPECT_EQ(shown, direct.Map.WindowImage()) << int(atRelease);
  }
}

TEST(DodUduMouse, ZoomDragBeyondTheLimitsStopsThereAndReportsThroughTheSink) {
  struct Case {
    double from;
    QPoint to;
    double magnification;
    const char* words;
  } cases[] = {
      {1.5, {200, 0}, 2.0, "Magnification factor too high"},     // × 1.5: 2.25
      {0.6, {200, 300}, 0.5, "Magnification factor too small"},  // × 0.5: 0.3
  };
  // 2.25 exceeds the maximum 2 and 0.3 falls below the minimum 0.5; each drag stops at the limit,
  // reports one error, and the zoom stack stores the limit.
  for (const Case& c : cases) {
    ExceptionSink sink;
    MouseMap m(400, 300, 2000, 1500);
    m.Map.SetMagnification(c.from);
    m.Map.SetMouseAction(TMouseActMode::mamZoomDrag);
    Press(m.Map, {200, 150});
    MoveHeld(m.Map, c.to);
    Release(m.Map, c.to);
    ASSERT_EQ(sink.Messages.size(), 1u) << c.words;
    EXPECT_NE(sink.Messages[0].find(c.words), std::string::npos) << sink.Messages[0];
    EXPECT_EQ(m.Map.Magnification(), c.magnification);
    EXPECT_EQ(m.Map.ZoomStack(0).MagF, c.magnification);
  }
}

TEST(DodUduMouse, SelectRectReportsCornersAndRemovesItsDottedBox) {
  struct Case {
    bool calibrated;
    std::int32_t kind;
    double x1, y1, x2, y2;
  } cases[] = {
      {false, 0, 10, 20, 110, 70},
      {true, 1, 10.010, 49.980, 10.110, 49.930},
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, 2000, 1500);
    if (c.calibrated) {  // latitude 50 − y/1000, longitude 10 + x/1000
      m.Map.SetCalibModel(TCalibModel::cmEquiRect);
      m.Map.AddCalibPoint(50.0, 10.0, 0, 0);
      // 2000 pixels span 2° of longitude and 1500 pixels 1.5° of latitude, so a pixel is 0.001°
      // both ways.
      m.Map.AddCalibPoint(50.0, 12.0, 2000, 0);
      m.Map.AddCalibPoint(48.5, 10.0, 0, 1500);
    }
    m.Map.SetMouseAction(TMouseActMode::mamSelectRect);
    std::vector<TPoint> begun;
    m.Map.SetOnBeginRubberBand([&](TObject*, TPoint p) { begun.push_back(p); });
    std::int32_t kind = -1;
    double r[4] = {};
    // Kind 0 carries image-pixel corners on an uncalibrated map, kind 1 longitude and latitude:
    // (10, 20) becomes 10.010 and 49.980.
    m.Map.SetOnSelectRect([&](TObject*, std::int32_t k, double x1, double y1, double x2, double y2) {
      kind = k;
      r[0] = x1, r[1] = y1, r[2] = x2, r[3] = y2;
    });
    const QImage picture = m.Map.WindowImage().copy();
    Press(m.Map, {10, 20});
    MoveHeld(m.Map, {110, 70});
    // Dotted: the first three pixels of the top edge are changed, the next three are not.
    EXPECT_EQ(PixelAt(m.Map.WindowImage(), 11, 20), PixelAt(picture, 11, 20) ^ White);
    // The top edge begins at x = 10, so columns 10 to 12 are inverted and 13 to 15 are not.
    EXPECT_EQ(PixelAt(m.Map.WindowImage(), 14, 20), PixelAt(picture, 14, 20));
    Release(m.Map, {110, 70});
    EXPECT_EQ(m.Map.WindowImage(), picture);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0], (TPoint{10, 20}));
    EXPECT_EQ(kind, c.kind);
    EXPECT_NEAR(r[0], c.x1, 1e-9);
    EXPECT_NEAR(r[1], c.y1, 1e-9);
    EXPECT_NEAR(r[2], c.x2, 1e-9);
    EXPECT_NEAR(r[3], c.y2, 1e-9);
  }
}

TEST(DodUduMouse, RubberBandOpensContinuesAndCloses) {
  MouseMap m(400, 300, 2000, 1500);
  // At magnification 2 the reported points are the control points halved, so (20, 20) becomes (10,
  // 10).
  m.Map.SetMagnification(2);
  m.Map.SetMouseAction(TMouseActMode::mamRubberBand);
  std::vector<std::string> events;
  const auto log = [&](const char* what) {
    return [&events, what](TObject*, TPoint p) {
      events.push_back(std::string(what) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
    };
  };
  m.Map.SetOnBeginRubberBand(log("begin"));
  m.Map.SetOnContinueRubberBand(log("continue"));
  m.Map.SetOnEndRubberBand(log("end"));
  const QImage picture = m.Map.WindowImage().copy();
  const auto click = [&](QPoint at, Qt::KeyboardModifiers keys) {
    Press(m.Map, at, Qt::LeftButton, keys);
    Release(m.Map, at);
  };
  // A plain click begins the band, a Ctrl-click adds a vertex and a later plain click ends it;
  // between clicks the band follows the mouse without any button.
  click({20, 20}, Qt::NoModifier);
  SendMouse(m.Map, QEvent::MouseMove, {60, 20});  // no button needed
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 40, 20), PixelAt(picture, 40, 20) ^ White);
  click({60, 20}, Qt::ControlModifier);
  SendMouse(m.Map, QEvent::MouseMove, {60, 80});
  click({60, 80}, Qt::NoModifier);
  EXPECT_EQ(events, (std::vector<std::string>{"begin 10,10", "continue 30,10", "end 30,40"}));
  // The closed segment is gone, the first one stays until the next picture.
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 60, 50), PixelAt(picture, 60, 50));
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 40, 20), PixelAt(picture, 40, 20) ^ White);
  m.Map.Paint();
  EXPECT_EQ(m.Map.WindowImage(), picture);
}

TEST(DodUduMouse, DrawTraceStoresAtMost5000Points) {
  MouseMap m(400, 300, 2000, 1500);
  m.Map.SetMouseAction(TMouseActMode::mamDrawTrace);
  const QImage picture = m.Map.WindowImage().copy();
  Press(m.Map, {10, 10});
  // The move onto the press position adds no segment; the next move draws (10, 10)–(30, 10) at
  // once.
  MoveHeld(m.Map, {10, 10});
  MoveHeld(m.Map, {30, 10});
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 20, 10), PixelAt(picture, 20, 10) ^ White);  // drawn at once, xor
  // With the press and earlier moves more than 5000 positions are offered, yet only 5000 are kept.
  for (int i = 3; i <= 5001; ++i) MoveHeld(m.Map, {i % 300, 100 + i % 7});
  Release(m.Map, {1, 1});
  EXPECT_EQ(m.Map.NumMTracePoints(), 5000);
  const TColoredPoint last = m.Map.MouseTrace(5000);  // uncalibrated: absent
  EXPECT_EQ(last.State, 0xFFFF);
  // The stored trace ends its stroke and is part of the next picture.
  m.Map.Paint();
  // Painting draws the stored trace into the new picture with the same XOR look.
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 20, 10), PixelAt(picture, 20, 10) ^ White);
}

// ---- MouseBox ----

TEST(DodUduMouseBox, ReturnsTheOrderedCornersOfTheDraggedBox) {
  MouseMap m(400, 300, 2000, 1500);
  const QImage picture = m.Map.WindowImage().copy();
  QImage during;
  // MouseBox runs events while it waits for the box, so the gesture is queued on a zero-delay
  // timer that fires inside that wait.
  QTimer::singleShot(0, [&] {
    Press(m.Map, {120, 90});
    MoveHeld(m.Map, {40, 30});
    during = m.Map.WindowImage().copy();
    Release(m.Map, {40, 30});
  });
  std::int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  EXPECT_TRUE(m.Map.MouseBox(x1, y1, x2, y2));
  // Dragged from lower right to upper left, the corners still come back smallest first.
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{40, 30, 120, 90}));
  EXPECT_EQ(PixelAt(during, 80, 30), PixelAt(picture, 80, 30) ^ White);
  EXPECT_EQ(m.Map.WindowImage(), picture);                // the box is gone
  // The mouse mode is switched only for the wait; mamPan is back afterwards and the drag did not
  // pan.
  EXPECT_EQ(m.Map.MouseAction(), TMouseActMode::mamPan);  // restored
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{0, 0}));             // the drag did not pan
}

TEST(DodUduMouseBox, EndsWithFalse) {
  using Interrupt = std::function<void(TDodUdu&)>;
  struct Case {
    const char* name;
    Interrupt interrupt;
  } cases[] = {
      {"right-button release",
       [](TDodUdu& map) {
         Press(map, {10, 10});
         MoveHeld(map, {50, 50});
         // A right-button release cancels a box already being drawn.
         Release(map, {50, 50}, Qt::RightButton);
       }},
      {"right-button press",
       [](TDodUdu& map) {
         // A right-button press cancels before any box exists.
         Press(map, {10, 10}, Qt::RightButton);
       }},
      {"MouseBoxAbort", [](TDodUdu& map) { map.MouseBoxAbort(); }},
      {"hidden", [](TDodUdu& map) { map.SetVisible(false); }},
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, 2000, 1500);
    const QImage picture = m.Map.WindowImage().copy();
    QTimer::singleShot(0, [&] { c.interrupt(m.Map); });
    std::int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // Every interruption returns false without writing the four outputs, and restores picture and
    // mouse mode.
    EXPECT_FALSE(m.Map.MouseBox(x1, y1, x2, y2)) << c.name;
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{-1, -1, -1, -1})) << c.name;
    EXPECT_EQ(m.Map.WindowImage(), picture) << c.name;
    EXPECT_EQ(m.Map.MouseAction(), TMouseActMode::mamPan) << c.name;
  }
}

TEST(DodUduMouseBox, EndsWithFalseWhenTheControlIsDestroyedWhileItWaits) {
  // The control is on the heap so that the timer can delete it while MouseBox still waits.
  auto* map = new TDodUdu;
  // QPointer turns null when the control is destroyed, showing the deletion happened during the
  // call.
  QPointer<TDodUdu> alive(map);
  QTimer::singleShot(0, [map] { delete map; });
  std::int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  EXPECT_FALSE(map->MouseBox(x1, y1, x2, y2));
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(x1, -1);
}

TEST(DodUduMouseBox, OneBoxAtATime) {
  MouseMap m(400, 300, 2000, 1500);
  bool inner = true;
  QTimer::singleShot(0, [&] {
    std::int32_t a, b, c, d;
    // A MouseBox started inside the first one's wait returns false, and the abort then ends the
    // outer wait, which also returns false.
    inner = m.Map.MouseBox(a, b, c, d);
    m.Map.MouseBoxAbort();
  });
  std::int32_t x1, y1, x2, y2;
  EXPECT_FALSE(m.Map.MouseBox(x1, y1, x2, y2));
  EXPECT_FALSE(inner);
}

}  // namespace
}  // namespace vek
