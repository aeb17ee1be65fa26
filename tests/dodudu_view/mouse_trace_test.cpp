/*
 * Tests the control's mouse trace. Points appended in window pixels are stored as degrees through
 * the calibration. They are grouped into strokes that are drawn as separate polylines and follow
 * the view. They are drawn by exclusive-or or by plain copy, limited to a maximum count, and
 * emptied by ClearMouseTrace or Clear. Every test starts from a fresh TraceMap, so no trace state
 * passes from one test to the next.
 */
#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::PixelAt;
using testing::Plain;

constexpr TColor Black = 0x000000;

// A black 300 × 200 map, equirectangular: longitude 10 + x / 1000, latitude 50 − y / 1000.
struct TraceMap {
  TDodUdu Map;
  TraceMap() {
    Map.SetMapBitMap(*BitmapOf(Plain(300, 200, Black)));
    Map.SetCalibModel(TCalibModel::cmEquiRect);
    // The first point anchors the origin, the second fixes the x scale from 300 pixels east and
    // the third fixes the y scale from 200 pixels south.
    Map.AddCalibPoint(50.0, 10.0, 0, 0);
    Map.AddCalibPoint(50.0, 10.3, 300, 0);
    Map.AddCalibPoint(49.8, 10.0, 0, 200);
  }
};

TEST(DodUduMouseTrace, TwoStrokesDrawNoSegmentBetweenThem) {
  TraceMap m;
  m.Map.SetMouseTraceColor(0x00FF00);
  m.Map.SetMouseTraceInvert(false);
  // Each append returns true while the trace is below its limit; these two points make one segment
  // from (20, 20) to (60, 20).
  for (const TPoint p : {TPoint{20, 20}, TPoint{60, 20}}) ASSERT_TRUE(m.Map.AppendMTracePoint(p));
  // Ending the stroke keeps the next point from being joined to (60, 20); without it a segment
  // would cross the map to (100, 50).
  m.Map.EndMTraceStroke();
  for (const TPoint p : {TPoint{100, 50}, TPoint{100, 90}}) ASSERT_TRUE(m.Map.AppendMTracePoint(p));
  m.Map.EndMTraceStroke();
  m.Map.Paint();
  // The count holds the points of both strokes: 2 + 2 = 4.
  EXPECT_EQ(m.Map.NumMTracePoints(), 4);
  const QImage& w = m.Map.WindowImage();
  // First stroke: (20, 20)..(59, 20); the end pixel is left out.
  EXPECT_EQ(PixelAt(w, 20, 20), 0x00FF00u);
  EXPECT_EQ(PixelAt(w, 59, 20), 0x00FF00u);
  EXPECT_EQ(PixelAt(w, 60, 20), Black);
  EXPECT_EQ(PixelAt(w, 100, 50), 0x00FF00u);
  EXPECT_EQ(PixelAt(w, 100, 89), 0x00FF00u);
  // Nothing between (60, 20) and (100, 50).
  EXPECT_EQ(PixelAt(w, 80, 35), Black);
  // (80, 35) is the midpoint of the segment that must not exist, and the rows above and below
  // catch a line rounded one pixel off.
  EXPECT_EQ(PixelAt(w, 80, 34), Black);
  EXPECT_EQ(PixelAt(w, 80, 36), Black);

  // Moved with the view: at magnification 2 from top-left (10, 10) the first stroke starts at (20, 20).
  m.Map.SetMagnification(2.0);
  m.Map.SetTopLeft({10, 10});
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 20, 20), 0x00FF00u);
  // The stroke's end maps to (60 − 10) × 2 = 100 in the window, so 99 is its last drawn pixel.
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 99, 20), 0x00FF00u);

  // Clearing empties the count and the picture, so the stroke's first pixel shows the black map
  // again.
  m.Map.ClearMouseTrace();
  EXPECT_EQ(m.Map.NumMTracePoints(), 0);
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 20, 20), Black);
}

TEST(DodUduMouseTrace, XorSegmentsAndTheLimit) {
  TraceMap m;  // MouseTraceInvert is on at creation: state 2, exclusive-or
  m.Map.SetMouseTraceColor(0x0000FF);
  ASSERT_TRUE(m.Map.AppendMTracePoint({10, 10}));
  ASSERT_TRUE(m.Map.AppendMTracePoint({10, 30}));
  // Points are indexed from 1, so 2 is the last point; while its stroke is open it carries state
  // 2, and ending the stroke turns it into 3.
  EXPECT_EQ(m.Map.GetMTracePoint(2).State, 2);
  m.Map.EndMTraceStroke();
  EXPECT_EQ(m.Map.GetMTracePoint(2).State, 3);
  m.Map.Paint();
  // Exclusive-or of the black map with the trace colour gives the trace colour itself, written as
  // Black ^ colour to state the rule.
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 10, 15), Black ^ 0x0000FFu);
  // Two points exist already, so the loop fills the trace exactly up to MaxMTracePoints, and i %
  // 300 keeps x inside the 300-pixel-wide map.
  for (int i = 2; i < TDodUdu::MaxMTracePoints; ++i) ASSERT_TRUE(m.Map.AppendMTracePoint({i % 300, 5}));
  // A point past the limit is refused with false and not stored, as the unchanged count shows.
  EXPECT_FALSE(m.Map.AppendMTracePoint({1, 1}));
  EXPECT_EQ(m.Map.NumMTracePoints(), TDodUdu::MaxMTracePoints);
  m.Map.Clear();  // forgetting the map empties the trace too
  EXPECT_EQ(m.Map.NumMTracePoints(), 0);
}

TEST(DodUduMouseTrace, PointsAreGivenInDegrees) {
  TraceMap m;
  m.Map.SetMouseTraceColor(0x123456);
  m.Map.AppendMTracePoint({150, 100});
  const TColoredPoint p = m.Map.GetMTracePoint(1);
  // Pixel (150, 100) traced: X = 10 + 150 / 1000 = 10.15 and Y = 50 − 100 / 1000 = 49.9.
  EXPECT_NEAR(p.X, 10.15, 1e-9);
  EXPECT_NEAR(p.Y, 49.9, 1e-9);
  EXPECT_EQ(p.Color, 0x123456u);
  // Index 0, index 2 past the single point, and −1 all give the marker state 0xFFFF instead of
  // failing.
  for (const int idx : {0, 2, -1}) EXPECT_EQ(m.Map.GetMTracePoint(idx).State, 0xFFFF) << idx;

  TDodUdu uncalibrated;  // no calibration: every point is absent
  uncalibrated.AppendMTracePoint({1, 1});
  EXPECT_EQ(uncalibrated.GetMTracePoint(1).State, 0xFFFF);
}

TEST(DodUduMouseTrace, DrawingLeavesPenAndBrushAsTheyWere) {
  TraceMap m;
  m.Map.AppendMTracePoint({1, 1});
  m.Map.AppendMTracePoint({9, 9});
  TBitmap target(20, 20);
  TCanvas& c = target.Canvas();
  c.Pen().SetColor(0x111111);
  c.Pen().SetWidth(3);
  c.Pen().SetStyle(TPenStyle::psDot);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  // The trace is drawn by exclusive-or here, yet the canvas must keep its pen colour, width, style
  // and brush style, with pen mode back at copy.
  m.Map.DrawMouseTrace(0, 0, target);
  EXPECT_EQ(c.Pen().Color(), 0x111111u);
  EXPECT_EQ(c.Pen().Width(), 3);
  EXPECT_EQ(c.Pen().Style(), TPenStyle::psDot);
  EXPECT_EQ(c.Brush().Style(), TBrushStyle::bsClear);
  EXPECT_EQ(c.Pen().Mode(), TPenMode::pmCopy);
}

}  // namespace
}  // namespace vek
