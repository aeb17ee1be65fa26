#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::PixelAt;
using testing::Plain;

constexpr TColor Black = 0, Grat = 0xFF00FF, Points = 0x00FFFF, White = 0xFFFFFF, Background = 0xC0C0C0;

// A black 400 × 300 map shown in a 500 × 400 control; latitude 50 at the top down to 50 − 0.35
// at the bottom, longitude 10 at the left to 10.4 at the right (equirectangular).
struct GratMap {
  TDodUdu Map;
  explicit GratMap(TCalibModel model = TCalibModel::cmEquiRect, double latExtent = 0.35) {
    Map.SetSuppressPaint(true);
    Map.SetMapBitMap(*BitmapOf(Plain(400, 300, Black)));
    Map.SetColorGraticule(Grat);
    Map.SetColorCalibPoints(Points);
    Map.SetCalibModel(model);
    if (model == TCalibModel::cmParabolicIp) {
      // The image's edges as graticule lines, three points each.
      for (const int x : {0, 200, 400}) {
        Map.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, x, 0);
        Map.AddCalibPoint(TGratLineKind::gtlParallel, 50.0 - latExtent, x, 300);
      }
      for (const int y : {0, 150, 300}) {
        Map.AddCalibPoint(TGratLineKind::gtlMeridian, 10.0, 0, y);
        Map.AddCalibPoint(TGratLineKind::gtlMeridian, 10.4, 400, y);
      }
    } else if (model != TCalibModel::cmUTM) {
      Map.AddCalibPoint(50.0, 10.0, 0, 0);
      Map.AddCalibPoint(50.0, 10.4, 400, 0);
      Map.AddCalibPoint(50.0 - latExtent, 10.0, 0, 300);
    }
    Map.SetSuppressPaint(false);
  }
  // Rows of the image's middle column that show the graticule colour (inside the image).
  std::set<int> GratRows(int column = 205) {
    std::set<int> rows;
    for (int y = 3; y < 297; ++y)
      if (PixelAt(Map.WindowImage(), column, y) == Grat) rows.insert(y);
    return rows;
  }
  int Count(TColor colour) {
    int n = 0;
    const QImage& w = Map.WindowImage();
    for (int y = 2; y < w.height() - 2; ++y)
      for (int x = 2; x < w.width() - 2; ++x) n += PixelAt(w, x, y) == colour;
    return n;
  }
};

TEST(Graticule, LinesPerDegree) {
  EXPECT_EQ(GraticuleLinesPerDegree(0, 0.35), 10);
  EXPECT_EQ(GraticuleLinesPerDegree(0, 12), 1);
  EXPECT_EQ(GraticuleLinesPerDegree(0, -0.035), 100);
  EXPECT_EQ(GraticuleLinesPerDegree(0.5, 12), 2);
  EXPECT_EQ(GraticuleLinesPerDegree(0, 0), 0);  // a zero extent draws no lines: no endless search
  EXPECT_EQ(GraticuleLinesPerDegree(0, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Graticule, AutomaticAndFixedSpacing) {
  GratMap m;
  m.Map.SetShowGraticule(TShowGrat::sgLines);
  // Every 0.1°: 49.9 at y = 0.1 / 0.35 × 300 = 85.7, 49.8 at 171.4, 49.7 at 257.1.
  EXPECT_EQ(m.GratRows(), (std::set<int>{86, 171, 257}));
  m.Map.SetGratLineDist(0.05);
  EXPECT_EQ(m.GratRows().size(), 6u);
  EXPECT_TRUE(m.GratRows().count(43));  // 49.95
  // An extent of 12°: one parallel per degree.
  GratMap wide(TCalibModel::cmEquiRect, 12);
  wide.Map.SetShowGraticule(TShowGrat::sgLines);
  EXPECT_EQ(wide.GratRows().size(), 11u);
  EXPECT_TRUE(wide.GratRows().count(25));  // 49° at 1 / 12 × 300
  wide.Map.SetGratLineDist(0.5);
  EXPECT_EQ(wide.GratRows().size(), 23u);
}

TEST(Graticule, AbsurdSpacingsFinishQuickly) {
  GratMap m(TCalibModel::cmEquiRect, 12);
  m.Map.SetShowGraticule(TShowGrat::sgLines);
  m.Map.SetGratLineDist(1e-9);  // 1.2e10 parallels and 4e8 meridians: a hang would time out
  // Lines denser than pixels fill the image with the graticule colour.
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 100, 100), Grat);
}

TEST(Graticule, WhatEachModelAndSettingDraws) {
  struct Case {
    const char* name;
    TCalibModel model;
    TShowGrat show;
    bool lines, markers;
  };
  const Case cases[] = {
      {"equirect none", TCalibModel::cmEquiRect, TShowGrat::sgNone, false, false},
      {"equirect points", TCalibModel::cmEquiRect, TShowGrat::sgPoints, false, true},
      {"equirect lines", TCalibModel::cmEquiRect, TShowGrat::sgLines, true, false},
      {"equirect both", TCalibModel::cmEquiRect, TShowGrat::sgPointsAndLines, true, true},
      {"equirect UTM grid: nothing", TCalibModel::cmEquiRect, TShowGrat::sgUTMGrid, false, false},
      {"equirect points and UTM grid: nothing", TCalibModel::cmEquiRect, TShowGrat::sgPointsAndUTMGrid, false, false},
      {"Miller lines", TCalibModel::cmMillerCylindrical, TShowGrat::sgLines, true, false},
      {"parabolic points", TCalibModel::cmParabolicIp, TShowGrat::sgPoints, false, true},
      {"parabolic lines", TCalibModel::cmParabolicIp, TShowGrat::sgLines, true, false},
      {"parabolic both", TCalibModel::cmParabolicIp, TShowGrat::sgPointsAndLines, true, true},
      {"parabolic UTM grid: nothing", TCalibModel::cmParabolicIp, TShowGrat::sgPointsAndUTMGrid, false, false},
      {"biquadratic with 3 points: markers only", TCalibModel::cmBiquadraticPn, TShowGrat::sgPointsAndLines, false,
       true},
  };
  for (const Case& c : cases) {
    GratMap m(c.model);
    m.Map.SetShowGraticule(c.show);
    EXPECT_EQ(m.Count(Grat) > 0, c.lines) << c.name;
    // The white diamond of radius 9 around the calibration point at (400, 0)... lies partly
    // outside the image; the one at (0, 300) shows its right corner at (9, 300).
    EXPECT_EQ(PixelAt(m.Map.WindowImage(), 9, 300) == White, c.markers) << c.name;
    EXPECT_EQ(m.Count(Points) > 0, c.markers) << c.name;
  }
}

TEST(Graticule, CalibPointMarker) {
  GratMap m;
  m.Map.SetTopLeft({-100, -50});  // the point (0, 0) at control (100, 50), over the background
  m.Map.SetShowGraticule(TShowGrat::sgPoints);
  const QImage& w = m.Map.WindowImage();
  // Cross ±8 (its end pixels left out, the diamond of radius 8 closes them), diamonds of radius
  // 8 and 10 in the marker colour and of radius 9 in white.
  for (const auto& [x, y, colour] :
       {std::tuple{92, 50, Points}, std::tuple{107, 50, Points}, std::tuple{100, 58, Points},
        std::tuple{96, 54, Points}, std::tuple{97, 53, Background}, std::tuple{91, 50, White},
        std::tuple{90, 50, Points}, std::tuple{89, 50, Background}, std::tuple{100, 59, White},
        std::tuple{100, 60, Points}, std::tuple{100, 41, White}, std::tuple{100, 40, Points}})
    EXPECT_EQ(PixelAt(w, x, y), colour) << x << "," << y;
}

// A UTM map of 400 × 300 pixels, 1 pixel = 10 m, zone 32 north, easting 500000 at the left and
// northing 5400000 at the top.
struct UTMMap : GratMap {
  UTMMap() : GratMap(TCalibModel::cmUTM) {
    Map.SetSuppressPaint(true);
    Map.SetUTMZone(32);
    Map.SetUTMHemisphere(THemisphere::hemiNorth);
    Map.AddCalibPoint(5400000.0, 500000.0, 32, THemisphere::hemiNorth, 0, 0);
    Map.AddCalibPoint(5400000.0, 504000.0, 32, THemisphere::hemiNorth, 400, 0);
    Map.AddCalibPoint(5397000.0, 500000.0, 32, THemisphere::hemiNorth, 0, 300);
    Map.SetSuppressPaint(false);
  }
};

TEST(UTMGrid, LinesEveryKilometreClippedToTheImage) {
  UTMMap m;
  m.Map.SetUTMGridDist(1000);
  m.Map.SetShowGraticule(TShowGrat::sgUTMGrid);
  // Northings 5399000, 5398000 at rows 100 and 200; eastings 501000.. at columns 100, 200, 300.
  const QImage& w = m.Map.WindowImage();
  EXPECT_EQ(PixelAt(w, 50, 100), Grat);
  EXPECT_EQ(PixelAt(w, 50, 200), Grat);
  EXPECT_EQ(PixelAt(w, 100, 50), Grat);
  EXPECT_EQ(PixelAt(w, 300, 250), Grat);
  EXPECT_EQ(PixelAt(w, 50, 150), Black);
  EXPECT_EQ(m.Count(Points), 0);  // no markers with sgUTMGrid
  // Outside the image (the background right of column 400 and below row 300) no line.
  EXPECT_NE(PixelAt(w, 450, 100), Grat);
  EXPECT_NE(PixelAt(w, 100, 350), Grat);

  // Another view: the clip box follows the image, whose right edge is now at column 350 and
  // bottom at row 250 (a box of the image's size at (0, 0) would let the lines run on to 400).
  m.Map.SetTopLeft({50, 50});
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 349, 150), Grat);  // row 200 of the image
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 360, 150), Background);
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 50, 249), Grat);  // column 100 of the image
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 50, 260), Background);

  m.Map.SetTopLeft({0, 0});
  m.Map.SetShowGraticule(TShowGrat::sgPointsAndUTMGrid);
  EXPECT_GT(m.Count(Points), 0);
  // One metre over the map finishes (5 million lines would not) and fills the image.
  m.Map.SetUTMGridDist(1);
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 20, 20), Grat);
}

}  // namespace
}  // namespace vek
