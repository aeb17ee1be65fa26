// Zoom and pan operations of the map control that the host calls: fitting the map, centring,
// and the ring of past views. (The view conversions and the magnification limits of the
// Magnification property are tested with the control's state.)

#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include "mouse_fixtures.h"

namespace vek {
namespace {

using testing::Drag;
using testing::MouseMap;

TEST(DodUduZoom, ZoomFitPageFitsTheWholeImageWithoutTheLimits) {
  struct Case {
    int imageW, imageH;
    double magnification;
  } cases[] = {
      {2000, 1000, 0.2},  // 400 / 2000 < 300 / 1000; below 0.5 and accepted
      {200, 600, 0.5},    // the height decides
      {100, 100, 3.0},    // above 2 and accepted
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, c.imageW, c.imageH);
    m.Map.SetTopLeft({30, 40});
    m.Map.ZoomFitPage();
    EXPECT_DOUBLE_EQ(m.Map.Magnification(), c.magnification) << c.imageW << " x " << c.imageH;
    EXPECT_EQ(m.Map.TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(m.ZoomPans, 0);
  }
}

TEST(DodUduZoom, ZoomFitPageWithoutAnImageOnlyResetsTheTopLeft) {
  TDodUdu map;
  map.SetMagnification(1.5);
  map.SetTopLeft({7, 9});
  map.ZoomFitPage();
  EXPECT_EQ(map.Magnification(), 1.5);
  EXPECT_EQ(map.TopLeft(), (TPoint{0, 0}));
  // A control of no width: the magnification stays finite and unchanged.
  MouseMap flat(400, 300, 800, 600);
  flat.Map.SetWidth(0);
  flat.Map.ZoomFitPage();
  EXPECT_EQ(flat.Map.Magnification(), 1.0);
}

TEST(DodUduZoom, PanMapToFillWindowWithoutAnImageGoesToTheOrigin) {
  TDodUdu map;
  map.SetTopLeft({70, -20});
  map.PanMapToFillWindow();
  EXPECT_EQ(map.TopLeft(), (TPoint{0, 0}));
}

TEST(DodUduZoom, BringMapPixelToCenter) {
  struct Case {
    TPoint pixel;
    double magnification;
    TPoint topLeft;
  } cases[] = {
      {{1000, 700}, 1.0, {800, 550}},     // 400 × 300 window: half is (200, 150)
      {{1000, 700}, 2.0, {900, 625}},     // half is (100, 75) image pixels
      {{50, 20}, 1.0, {0, 0}},            // held inside the image at the top-left
      {{1990, 1490}, 1.0, {1600, 1200}},  // and at the bottom-right
  };
  for (const Case& c : cases) {
    MouseMap m(400, 300, 2000, 1500);
    m.Map.SetMagnification(c.magnification);
    m.Map.BringMapPixelToCenter(c.pixel);
    EXPECT_EQ(m.Map.TopLeft(), c.topLeft) << c.pixel.X << ", " << c.pixel.Y << " at " << c.magnification;
  }
}

TEST(DodUduZoom, BringLocationToCenterKeepsTheWindowInsideTheImage) {
  MouseMap m(400, 300, 2000, 1500);
  // Latitude 50 − y/1000, longitude 10 + x/1000.
  m.Map.SetCalibModel(TCalibModel::cmEquiRect);
  m.Map.AddCalibPoint(50.0, 10.0, 0, 0);
  m.Map.AddCalibPoint(50.0, 12.0, 2000, 0);
  m.Map.AddCalibPoint(48.5, 10.0, 0, 1500);
  m.Map.BringLocationToCenter(49.5, 10.5);  // pixel (500, 500)
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{300, 350}));
  m.Map.BringLocationToCenter(48.51, 11.99);  // pixel (1990, 1490): lowered to 2000 − 400, 1500 − 300
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{1600, 1200}));
}

TEST(DodUduZoom, ANewControlRingHoldsOneView) {
  TDodUdu map;
  map.SetMagnification(2);
  map.SetTopLeft({10, 10});
  map.ZoomHistory(-1);  // empty entry: nothing
  EXPECT_EQ(map.TopLeft(), (TPoint{10, 10}));
  map.ZoomHistory(0);
  EXPECT_EQ(map.TopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(map.Magnification(), 1.0);
  for (int outside : {1, -16, 1000, -1000}) EXPECT_EQ(map.ZoomStack(outside), TgmZoomStackEntry{}) << outside;
}

TEST(DodUduZoom, TheRingKeepsTheSixteenNewestPans) {
  MouseMap m(400, 300, 2000, 1500);
  for (int pan = 1; pan <= 17; ++pan) Drag(m.Map, {{200, 100}, {195, 100}});  // 5 pixels to the right each
  for (int i = 0; i >= -15; --i) EXPECT_EQ(m.Map.ZoomStack(i), (TgmZoomStackEntry{5 * (17 + i), 0, 1.0})) << i;
  // ZoomHistory shows a stored view, changes neither the ring nor raises OnZoomPan, and does
  // nothing outside −15..0.
  const int zoomPans = m.ZoomPans;
  m.Map.ZoomHistory(-15);
  EXPECT_EQ(m.Map.TopLeft(), (TPoint{10, 0}));
  for (int outside : {1, -16}) {
    m.Map.ZoomHistory(outside);
    EXPECT_EQ(m.Map.TopLeft(), (TPoint{10, 0})) << outside;
  }
  EXPECT_EQ(m.Map.ZoomStack(0), (TgmZoomStackEntry{85, 0, 1.0}));
  EXPECT_EQ(m.ZoomPans, zoomPans);
  // ClearZoomHistory keeps only the current view.
  m.Map.ClearZoomHistory();
  EXPECT_EQ(m.Map.ZoomStack(0), (TgmZoomStackEntry{10, 0, 1.0}));
  EXPECT_EQ(m.Map.ZoomStack(-1), TgmZoomStackEntry{});
}

TEST(DodUduZoom, ZoomHistoryRestoresMagnificationsBeyondTheLimits) {
  MouseMap m(400, 300, 2000, 1500);
  m.Map.ZoomFitPage();  // 0.2
  m.Map.ClearZoomHistory();
  m.Map.SetMagnification(1);
  m.Map.ZoomHistory(0);
  EXPECT_DOUBLE_EQ(m.Map.Magnification(), 0.2);
}

}  // namespace
}  // namespace vek
