// Fits and conversions of the six calibration models on synthetic maps of known projection.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>
#include <vek/geobasics/utm.h>
#include <vek/support/math_feedback.h>
#include <vek/support/numeric.h>
#include <cmath>
#include <limits>

#include "calibration_fixtures.h"

namespace vek {
namespace {

using testing::Calibrate;
using testing::SyntheticMap;

// The true geographic position of a pixel (latitude/longitude also for the UTM grid map).
TCoords TrueGeo(const SyntheticMap& m, TCalibModel model, double x, double y) {
  TCoords g = m.ToGeo(x, y);
  if (model == TCalibModel::cmUTM)
    UTMToLatLong(g.Longit, g.Latit, 33, false, TGeoEllipsoid::gelWGS84, g.Latit, g.Longit);
  return g;
}

struct ModelCase {
  const char* name;
  TCalibModel model;
  SyntheticMap (*map)();
  int cols, rows;  // grid of calibration points
  double geoTol;   // degrees, pixel → geographic against the true projection
};

class ModelRoundTrip : public ::testing::TestWithParam<ModelCase> {};

// Each model fitted on its own kind of map converts pixels to coordinates close to the true
// projection and back to the same pixel (within one pixel), all over the image.
TEST_P(ModelRoundTrip, PixelToGeoAndBack) {
  const ModelCase& c = GetParam();
  const SyntheticMap m = c.map();
  TMapCalibration cal;
  Calibrate(cal, m, c.model, testing::GridPixels(m, c.cols, c.rows));
  for (std::int32_t x = 0; x <= m.Width; x += 125) {
    for (std::int32_t y = 0; y <= m.Height; y += 100) {
      bool validLat, validLon;
      const double lat = cal.CalcLatitude(x, y, validLat), lon = cal.CalcLongitude(TPoint{x, y}, validLon);
      ASSERT_TRUE(validLat && validLon);
      const TCoords truth = TrueGeo(m, c.model, x, y);
      EXPECT_NEAR(lat, truth.Latit, c.geoTol) << x << "," << y;
      EXPECT_NEAR(lon, truth.Longit, c.geoTol) << x << "," << y;
      std::int32_t px = -1, py = -1;
      ASSERT_TRUE(cal.CalcPixelCoords(lat, lon, px, py));
      EXPECT_LE(std::abs(px - x), 1) << x << "," << y;
      EXPECT_LE(std::abs(py - y), 1) << x << "," << y;
    }
  }
  double qx, qy;
  cal.CalibQuality(qx, qy);
  EXPECT_LT(qx, 1);
  EXPECT_LT(qy, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelRoundTrip,
    ::testing::Values(ModelCase{"EquiRect", TCalibModel::cmEquiRect, testing::EquiRectMap, 2, 2, 1e-9},
                      ModelCase{"Miller", TCalibModel::cmMillerCylindrical, testing::MillerMap, 3, 3, 1e-9},
                      ModelCase{"LambertConic", TCalibModel::cmConicConformal, testing::LambertMap, 4, 4, 5e-4},
                      ModelCase{"Biquadratic", TCalibModel::cmBiquadraticPn, testing::QuadraticMap, 4, 4, 1e-4},
                      ModelCase{"UTM", TCalibModel::cmUTM, testing::UTMGridMap, 2, 2, 1e-8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConicFit, FindsTheApexOfALambertMap) {
  const SyntheticMap m = testing::LambertMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmConicConformal, testing::GridPixels(m, 5, 5));
  double x0, y0;
  m.ToPixel({90, 13}, x0, y0);  // the pole is the apex
  EXPECT_NEAR(cal.ConicPars()[0], x0, 40);
  EXPECT_NEAR(cal.ConicPars()[1], y0, 40);
  EXPECT_NEAR(cal.ConicPars()[4], 1 / 0.75 * 180 / std::numbers::pi, 0.5);  // degrees per radian of angle
  // Latitude 0 and below choose the branch below or above the apex by the sign alone.
  const auto& c = cal.ConicPars();
  std::int32_t x, y;
  ASSERT_TRUE(cal.CalcPixelCoords(0.0, c[5], x, y));
  EXPECT_EQ(y, RoundInt(c[1] + (0.0 - c[3]) / c[2]));
  ASSERT_TRUE(cal.CalcPixelCoords(-0.5, c[5], x, y));
  EXPECT_EQ(y, RoundInt(c[1] - (-0.5 - c[3]) / c[2]));
}

// The inverse rounds the row to the nearest pixel first and takes the column from that rounded
// row; the positions include rows whose fraction is .5 or more and columns that the rounded row
// moves, where truncation or the unrounded row would give other pixels.
TEST(ConicFit, InversePixelsRoundTheRowFirst) {
  const SyntheticMap m = testing::LambertMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmConicConformal, testing::GridPixels(m, 5, 5));
  const auto& c = cal.ConicPars();
  int roundedUp = 0, movedColumns = 0;
  for (double lat = 46.05; lat < 50; lat += 0.37) {
    for (double lon = 10.1; lon < 16; lon += 0.53) {
      const double t = std::tan((lon - c[5]) / c[4]);
      const double row = c[1] + (lat - c[3]) / c[2] / std::sqrt(t * t + 1);
      const long y = std::lround(row), x = std::lround(c[0] + (static_cast<double>(y) - c[1]) * t);
      roundedUp += row - std::floor(row) >= 0.5;
      movedColumns += x != std::lround(c[0] + (row - c[1]) * t);
      std::int32_t px = 0, py = 0;
      ASSERT_TRUE(cal.CalcPixelCoords(lat, lon, px, py));
      EXPECT_EQ(py, y) << lat << ' ' << lon;
      EXPECT_EQ(px, x) << lat << ' ' << lon;
    }
  }
  EXPECT_GT(roundedUp, 0);
  EXPECT_GT(movedColumns, 0);
}

TEST(ConicFit, NeedsThreePointsAndSkipsTheApexRowInTheLongitudeFit) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmConicConformal);
  cal.AddCalibPoint(50.0, 10.0, 100, 100);
  cal.AddCalibPoint(49.0, 11.0, 300, 300);
  EXPECT_EQ(cal.ConicPars(), (std::array<double, 6>{}));  // two points: left as they were
  std::int32_t x = 7, y = 7;
  EXPECT_TRUE(cal.CalcPixelCoords(49.5, 10.5, x, y));  // zero parameters give (0, 0)
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Several points on one row: the apex search still ends with finite parameters.
  cal.AddCalibPoint(48.0, 12.0, 500, 300);
  cal.AddCalibPoint(48.5, 12.5, 700, 300);
  for (double p : cal.ConicPars()) EXPECT_TRUE(std::isfinite(p));
}

TEST(MillerFit, RunsWithThreePointsAndKeepsParametersWithTwo) {
  const SyntheticMap m = testing::MillerMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmMillerCylindrical, {{10, 10}, {900, 20}, {400, 700}});
  const auto fitted = cal.MillercylPar();
  EXPECT_NEAR(fitted[1][0], 5000, 1e-6);
  EXPECT_NEAR(fitted[0][0], -6000, 1e-6);
  ASSERT_TRUE(cal.RemoveCalibPoint(400, 700));
  EXPECT_EQ(cal.MillercylPar(), fitted);
  // A zero scale makes the conversion invalid.
  TMapCalibration flat;
  flat.SetCalibModel(TCalibModel::cmMillerCylindrical);
  bool valid = true;
  EXPECT_EQ(flat.CalcLatitude(1, 2, valid), 0);
  EXPECT_FALSE(valid);
  valid = true;
  flat.CalcLongitude(1, 2, valid);
  EXPECT_FALSE(valid);
}

TEST(PointFits, TooFewPointsLeaveZeroParameters) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmBiquadraticPn);
  for (int i = 0; i < 5; ++i) cal.AddCalibPoint(50.0 + i, 10.0 + i * i, 100 * i, 50 * i * i);
  for (const auto& row : cal.CalParsPLSP()) EXPECT_EQ(row, (std::array<double, 6>{}));
  cal.AddCalibPoint(40.0, 3.0, 17, 900);
  EXPECT_NE(cal.CalParsPLSP()[0], (std::array<double, 6>{}));

  cal.SetCalibModel(TCalibModel::cmEquiRect);
  cal.ClearCalibData();
  cal.AddCalibPoint(50.0, 10.0, 0, 0);
  cal.AddCalibPoint(49.0, 11.0, 100, 100);
  for (const auto& row : cal.EquRectSPPL()) EXPECT_EQ(row, (std::array<double, 3>{}));
}

TEST(PointFits, AbortLeavesTheBiquadraticParametersZero) {
  const SyntheticMap m = testing::QuadraticMap();
  TMapCalibration cal;
  AbortMathProc = true;
  Calibrate(cal, m, TCalibModel::cmBiquadraticPn, testing::GridPixels(m, 3, 3));
  AbortMathProc = false;
  for (const auto& row : cal.CalParsPLSP()) EXPECT_EQ(row, (std::array<double, 6>{}));
  for (const auto& row : cal.CalParsSPPL()) EXPECT_EQ(row, (std::array<double, 6>{}));
}

TEST(PointFits, CollinearPixelsStillGiveAnAffineFit) {
  // Three points on one pixel row: x, y and 1 are dependent, a singular value is dropped and
  // the minimum-norm parameters still reproduce the three points.
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  cal.AddCalibPoint(50.0, 10.0, 100, 200);
  cal.AddCalibPoint(50.0, 11.0, 300, 200);
  cal.AddCalibPoint(50.0, 12.0, 500, 200);
  EXPECT_NE(cal.EquRectPLSP()[1], (std::array<double, 3>{}));
  bool valid;
  EXPECT_NEAR(cal.CalcLongitude(300, 200, valid), 11.0, 1e-9);
  EXPECT_NEAR(cal.CalcLongitude(500, 200, valid), 12.0, 1e-9);
  EXPECT_NEAR(cal.CalcLatitude(100, 200, valid), 50.0, 1e-9);
}

// A parabolic calibration: two parallels and two meridians with three points each.
TMapCalibration Graticule() {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  for (std::int32_t x : {100, 500, 900}) {
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, x, 200);
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.0, x, 100);
  }
  for (std::int32_t y : {0, 300, 600}) {
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, 10.0, 200, y);
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, 12.0, 600, y);
  }
  return cal;
}

TEST(Parabolic, InterpolatesAndExtrapolatesBetweenTheNearestLines) {
  TMapCalibration cal = Graticule();
  ASSERT_EQ(cal.GratMat().NrOfRows(), 4);
  bool valid = false;
  EXPECT_NEAR(cal.CalcLatitude(400, 150, valid), 51.0, 1e-9);  // equally far: the earlier line is nearest
  EXPECT_TRUE(valid);
  EXPECT_NEAR(cal.CalcLatitude(400, 0, valid), 54.0, 1e-9);
  EXPECT_NEAR(cal.CalcLongitude(400, 999, valid), 11.0, 1e-9);
  EXPECT_NEAR(cal.CalcLongitude(1000, 50, valid), 14.0, 1e-9);
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(cal.CalcPixelCoords(51.0, 11.0, x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 150);
}

TEST(Parabolic, CurvedLinesConvertBothWays) {
  // Parallels y = c + 0.0002·(x − 500)², meridians x = c' − 0.0001·(y − 400)², two of each
  // plus a third parallel and a two-point meridian that is kept but not fitted.
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  for (std::int32_t x : {0, 250, 500, 750, 1000}) {
    for (const auto& [lat, row] : {std::pair{50.0, 700}, {51.0, 400}, {52.0, 100}})
      cal.AddCalibPoint(TGratLineKind::gtlParallel, lat, x, row + RoundInt(0.0002 * (x - 500) * (x - 500)));
  }
  for (std::int32_t y : {0, 200, 400, 600, 800}) {
    for (const auto& [lon, col] : {std::pair{10.0, 100}, {12.0, 900}})
      cal.AddCalibPoint(TGratLineKind::gtlMeridian, lon, col - RoundInt(0.0001 * (y - 400) * (y - 400)), y);
  }
  cal.AddCalibPoint(TGratLineKind::gtlMeridian, 11.0, 700, 10);
  cal.AddCalibPoint(TGratLineKind::gtlMeridian, 11.0, 700, 20);
  ASSERT_TRUE(cal.RecalcGratMat());
  EXPECT_TRUE(std::isnan(cal.GratMat().GetVal(3, 6)));  // the two-point meridian is not fitted
  for (std::int32_t x = 150; x <= 850; x += 100) {
    for (std::int32_t y = 150; y <= 650; y += 100) {
      bool v1, v2;
      const double lat = cal.CalcLatitude(x, y, v1), lon = cal.CalcLongitude(x, y, v2);
      ASSERT_TRUE(v1 && v2);
      std::int32_t px, py;
      ASSERT_TRUE(cal.CalcPixelCoords(lat, lon, px, py));
      EXPECT_LE(std::abs(px - x), 1) << x << "," << y;
      EXPECT_LE(std::abs(py - y), 1) << x << "," << y;
    }
  }
}

TEST(Parabolic, TooFewLinesMakeEverythingInvalid) {
  TMapCalibration cal = Graticule();
  ASSERT_TRUE(cal.RecalcGratMat());
  cal.RemoveCalibPoint(TGratLineKind::gtlMeridian, 12.0, 600, 300);
  EXPECT_EQ(cal.GratMat().NrOfRows(), 1);
  for (std::int32_t c = 1; c <= 5; ++c) EXPECT_EQ(cal.GratMat().GetVal(c, 1), 0);
  bool valid = true;
  EXPECT_EQ(cal.CalcLatitude(1, 1, valid), 0);
  EXPECT_FALSE(valid);
  std::int32_t x = 5, y = 6;
  EXPECT_FALSE(cal.CalcPixelCoords(51, 11, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

TEST(Parabolic, InverseStopsOnlyWhenBothCoordinatesDiverge) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  // Meridians far out at x = 60000 and 60100: x alone is large, the iteration goes on.
  for (std::int32_t y : {0, 300, 600}) {
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, 10.0, 60000, y);
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, 12.0, 60100, y);
  }
  for (std::int32_t x : {0, 300, 600}) {
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, x, 200);
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.0, x, 100);
  }
  std::int32_t x, y;
  EXPECT_TRUE(cal.CalcPixelCoords(51, 11, x, y));
  EXPECT_EQ(x, 60050);
  EXPECT_EQ(y, 150);
  // Steep parallels: y grows with x², x with y², both beyond 50000.
  for (std::int32_t x0 : {0, 300, 600}) cal.RemoveCalibPoint(TGratLineKind::gtlParallel, 52.0, x0, 100);
  for (std::int32_t x0 : {0, 10, 20}) cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.0, x0, 100 + x0 * x0 * 100);
  EXPECT_FALSE(cal.CalcPixelCoords(51.9, 11, x, y));
}

TEST(Conversions, UndefinedModelAndUTMOnlyForms) {
  TMapCalibration cal;
  bool valid = true;
  EXPECT_EQ(cal.CalcLongitude(3, 4, valid), 0);
  EXPECT_FALSE(valid);
  std::int32_t x = 11, y = 12;
  EXPECT_TRUE(cal.CalcPixelCoords(50, 10, x, y));  // nothing written
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 12);
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  EXPECT_FALSE(cal.CalcPixelCoordsUTM(5800000, 400000, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(Conversions, UTMGridLinesAndUTMPixels) {
  const SyntheticMap m = testing::UTMGridMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmUTM, testing::GridPixels(m, 3, 3));
  std::int32_t x, y;
  ASSERT_TRUE(cal.CalcPixelCoordsUTM(5800000 - 2 * 300 + 0.01 * 200, 400000 + 2 * 200 + 0.01 * 300, x, y));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 300);
  // The grid line of northing N crosses column 200 at the row whose northing is N.
  const double n = m.ToGeo(200, 345).Latit, e = m.ToGeo(321, 100).Longit;
  EXPECT_EQ(cal.CalcUTMyFromNorthingX(n, 200), 345);
  EXPECT_EQ(cal.CalcUTMxFromEastingY(e, 100), 321);
  // Uncalibrated: a non-finite row is never undefined behaviour.
  TMapCalibration empty;
  EXPECT_EQ(empty.CalcUTMyFromNorthingX(n, 200), 0);
}

TEST(Conversions, NonFinitePixelsAreReportedInvalid) {
  // Miller far south of -112.5° takes the logarithm of a negative number (NaN).
  const SyntheticMap m = testing::MillerMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmMillerCylindrical, testing::GridPixels(m, 2, 2));
  std::int32_t x = 1, y = 1;
  EXPECT_FALSE(cal.CalcPixelCoords(-150, 10, x, y));
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(cal.CalcPixelCoords(std::numeric_limits<double>::quiet_NaN(), 10, x, y));
  EXPECT_FALSE(cal.CalcPixelCoords(50, std::numeric_limits<double>::infinity(), x, y));
  EXPECT_TRUE(cal.CalcPixelCoords(50, 15, x, y));
  // Affine: a longitude of 1e300 gives a pixel beyond 32 bits.
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  EXPECT_FALSE(cal.CalcPixelCoords(50, 1e300, x, y));
}

TEST(Extents, CornersResolutionAndPositionInMap) {
  const SyntheticMap m = testing::EquiRectMap();
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmEquiRect, testing::GridPixels(m, 2, 2));
  const TCalibData& d = cal.CalibData();
  const TCoords tl = m.ToGeo(0, 0), br = m.ToGeo(1000, 800);
  EXPECT_NEAR(d.Corners[TCorners::gcoTopLeft].Latit, tl.Latit, 1e-9);
  EXPECT_NEAR(d.Corners[TCorners::gcoBottomRight].Longit, br.Longit, 1e-9);
  const TCoords l = m.ToGeo(0, 400), r = m.ToGeo(1000, 400);
  EXPECT_NEAR(d.Resolution, SphereGreatCircleDist(6378000, l.Latit, l.Longit, r.Latit, r.Longit) / 1000, 1e-6);
  EXPECT_TRUE(cal.IsPositionWithinMap(52.1, 13.7));
  EXPECT_FALSE(cal.IsPositionWithinMap(52.1, 12.9));
  // A point exactly on the top edge, and all-zero corners, are outside.
  TCornerArray square;
  square[TCorners::gcoTopLeft] = {1, 0};
  square[TCorners::gcoBottomLeft] = {0, 0};
  square[TCorners::gcoBottomRight] = {0, 1};
  square[TCorners::gcoTopRight] = {1, 1};
  EXPECT_TRUE(PositionInMap(0.5, 0.5, square));
  EXPECT_FALSE(PositionInMap(1.0, 0.5, square));
  EXPECT_FALSE(PositionInMap(0.0, 0.0, TCornerArray{}));

  // Width 0 gives resolution 0; more than 180° of longitude adds half a circumference, the whole
  // globe (360°, where the middle line's ends coincide) and more add a full one.
  cal.SetMapImageSize(0, 800);
  cal.CalcExtentsAndResolution();
  EXPECT_EQ(cal.CalibData().Resolution, 0);
  const double circumference = 40074155.889191404;
  struct Span {
    double west, east, resolution;
  };
  for (const Span& s : {Span{-100, 100, (circumference * 160 / 360 + circumference / 2) / 360},
                        Span{-180, 180, circumference / 360}, Span{-190, 190, circumference * 380 / 360 / 360}}) {
    TMapCalibration world;
    world.SetMapImageSize(360, 180);
    world.SetCalibModel(TCalibModel::cmEquiRect);
    world.AddCalibPoint(90.0, s.west, 0, 0);
    world.AddCalibPoint(-90.0, s.west, 0, 180);
    world.AddCalibPoint(-90.0, s.east, 360, 180);
    EXPECT_NEAR(world.CalibData().Resolution, s.resolution, 1e-3) << s.west << " " << s.east;
  }
}

TEST(Quality, RmsPixelResidualsAndNoPoints) {
  TMapCalibration cal;
  double qx = -1, qy = -1;
  cal.CalibQuality(qx, qy);
  EXPECT_EQ(qx, 0);
  EXPECT_EQ(qy, 0);
  // Four points of an affine map, one of them 3 pixels off in x: the residuals' RMS.
  const SyntheticMap m = testing::EquiRectMap();
  Calibrate(cal, m, TCalibModel::cmEquiRect, {{0, 0}, {1000, 0}, {0, 800}});
  const TCoords g = m.ToGeo(1000, 800);
  cal.AddCalibPoint(g.Latit, g.Longit, 1003, 800);
  cal.CalibQuality(qx, qy);
  // Least squares spreads the 3 px as residuals of ±0.75 px over the corners of the rectangle;
  // the predicted pixels are rounded, so every point is 1 px off in x and none in y.
  EXPECT_NEAR(qx, 1.0, 1e-12);
  EXPECT_EQ(qy, 0);
}

}  // namespace
}  // namespace vek
