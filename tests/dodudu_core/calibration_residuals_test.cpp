// Residuals per calibration point: ordinary, on the ground and leave-one-out.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration_residuals.h>

#include <cmath>

#include "calibration_fixtures.h"

namespace vek {
namespace {

using testing::Calibrate;
using testing::SyntheticMap;

// Adds a point whose geographic position is that of pixel p but whose pixel was entered off by
// (dx, dy).
void AddMistyped(TMapCalibration& cal, const SyntheticMap& m, TPoint p, std::int32_t dx, std::int32_t dy) {
  const TCoords g = m.ToGeo(p.X, p.Y);
  if (cal.CalibModel() == TCalibModel::cmUTM)
    cal.AddCalibPoint(g.Latit, g.Longit, 33, THemisphere::hemiNorth, p.X + dx, p.Y + dy);
  else
    cal.AddCalibPoint(g.Latit, g.Longit, p.X + dx, p.Y + dy);
}

struct ModelCase {
  const char* name;
  TCalibModel model;
  SyntheticMap (*map)();
};

const ModelCase kExactModels[] = {{"equirect", TCalibModel::cmEquiRect, testing::EquiRectMap},
                                  {"utm", TCalibModel::cmUTM, testing::UTMGridMap},
                                  {"biquadratic", TCalibModel::cmBiquadraticPn, testing::QuadraticMap},
                                  {"miller", TCalibModel::cmMillerCylindrical, testing::MillerMap}};

class MistypedPoint : public ::testing::TestWithParam<ModelCase> {};

// One point of twelve entered 9.8 pixels off: the fit leans towards it, so its ordinary residual
// shows only part of the error, while the model of the other (exact) points puts it exactly where
// it belongs: its leave-one-out residual is the whole error, and it is listed first.
TEST_P(MistypedPoint, LeaveOneOutShowsTheWholeError) {
  const ModelCase& c = GetParam();
  const SyntheticMap m = c.map();
  TMapCalibration cal;
  Calibrate(cal, m, c.model, testing::GridPixels(m, 4, 3));
  AddMistyped(cal, m, {420, 333}, 9, -4);

  TCalibrationResiduals table = CalcCalibrationResiduals(cal);
  ASSERT_EQ(table.Points.size(), 13u);
  const TPointResidual bad = table.Points.back();
  EXPECT_EQ(bad.Number, 13);
  // The UTM fit solves on raw northings of millions of metres: a thousandth of a pixel.
  EXPECT_NEAR(bad.LeaveOneOutDx, -9, 1e-3);
  EXPECT_NEAR(bad.LeaveOneOutDy, 4, 1e-3);
  EXPECT_NEAR(bad.LeaveOneOutLength, std::hypot(9, 4), 1e-3);
  EXPECT_GT(bad.Length, 0.5);
  EXPECT_LT(bad.Length, bad.LeaveOneOutLength - 0.5);
  EXPECT_GT(bad.GroundMetres, 0);
  EXPECT_GT(table.RmsPixels, 0);
  EXPECT_GT(table.RmsMetres, 0);

  SortWorstFirst(table.Points);
  EXPECT_EQ(table.Points.front().Number, 13);
  for (std::size_t i = 1; i < table.Points.size(); ++i)
    EXPECT_LT(table.Points[i].LeaveOneOutLength, bad.LeaveOneOutLength) << "point " << table.Points[i].Number;
}

INSTANTIATE_TEST_SUITE_P(Models, MistypedPoint, ::testing::ValuesIn(kExactModels),
                         [](const auto& info) { return std::string(info.param.name); });

// The ground residual is the distance on the ellipsoid: on a map of 0.001° of latitude per row, a
// residual along the rows of d pixels is d · 111.25 m (the meridian degree at 52.5°N).
TEST(CalibrationResiduals, GroundResidualInMetres) {
  SyntheticMap m;
  m.ToGeo = [](double x, double y) { return TCoords{52.5 - 0.001 * y, 13 + 0.0015 * x}; };
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmEquiRect, testing::GridPixels(m, 3, 3));
  AddMistyped(cal, m, {500, 400}, 0, 20);
  const TPointResidual bad = CalcCalibrationResiduals(cal).Points.back();
  EXPECT_NEAR(bad.Dx, 0, 1e-6);
  EXPECT_NEAR(bad.GroundMetres, std::fabs(bad.Dy) * 111.25, std::fabs(bad.Dy) * 0.2);
}

// Without redundancy the fit passes through every point: residuals 0, no leave-one-out residual.
TEST(CalibrationResiduals, NoRedundancyGivesZeroAndNoLeaveOneOut) {
  const struct {
    TCalibModel model;
    SyntheticMap (*map)();
    std::vector<TPoint> pixels;
    bool exact;  // the model reproduces its minimum of points exactly
  } cases[] = {
      {TCalibModel::cmEquiRect, testing::EquiRectMap, {{10, 10}, {900, 30}, {400, 700}}, true},
      {TCalibModel::cmUTM, testing::UTMGridMap, {{10, 10}, {900, 30}, {400, 700}}, true},
      {TCalibModel::cmMillerCylindrical, testing::MillerMap, {{10, 10}, {900, 30}, {400, 700}}, false},
      {TCalibModel::cmBiquadraticPn,
       testing::QuadraticMap,
       {{10, 10}, {900, 30}, {400, 700}, {700, 500}, {100, 600}, {500, 200}},
       true},
      {TCalibModel::cmConicConformal, testing::LambertMap, {{10, 10}, {900, 30}, {400, 700}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    TMapCalibration cal;
    Calibrate(cal, c.map(), c.model, c.pixels);
    const TCalibrationResiduals table = CalcCalibrationResiduals(cal);
    ASSERT_EQ(table.Points.size(), c.pixels.size());
    for (const TPointResidual& r : table.Points) {
      if (c.exact) {
        EXPECT_NEAR(r.Length, 0, 1e-3);
      }
      EXPECT_TRUE(std::isfinite(r.Length));
      EXPECT_TRUE(std::isnan(r.LeaveOneOutDx) && std::isnan(r.LeaveOneOutDy) && std::isnan(r.LeaveOneOutLength));
    }
  }
}

// Points that cannot determine the model give NaN figures, never a crash; models without
// calibration points give an empty table.
TEST(CalibrationResiduals, UndeterminedModelsGiveNaN) {
  const SyntheticMap m = testing::EquiRectMap();
  const auto figures = [](const TPointResidual& r) {
    return std::vector<double>{r.Dx, r.Dy, r.Length, r.GroundMetres, r.LeaveOneOutLength};
  };
  for (const std::vector<TPoint>& pixels : {std::vector<TPoint>{{10, 10}, {900, 30}},
                                            std::vector<TPoint>{{0, 0}, {100, 100}, {200, 200}, {300, 300}}}) {
    TMapCalibration cal;
    Calibrate(cal, m, TCalibModel::cmEquiRect, pixels);
    const TCalibrationResiduals table = CalcCalibrationResiduals(cal);
    ASSERT_EQ(table.Points.size(), pixels.size());
    for (const TPointResidual& r : table.Points)
      for (const double v : figures(r)) EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(table.RmsPixels));
  }

  // Four points, three of them on one line: without the fourth the rest cannot fix the model.
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmEquiRect, {{0, 0}, {100, 100}, {200, 200}, {0, 300}});
  const TCalibrationResiduals table = CalcCalibrationResiduals(cal);
  EXPECT_TRUE(std::isnan(table.Points[3].LeaveOneOutLength));
  EXPECT_NEAR(table.Points[0].LeaveOneOutLength, 0, 1e-6);

  for (const TCalibModel model : {TCalibModel::cmParabolicIp, TCalibModel::cmUndefined}) {
    TMapCalibration none;
    none.SetCalibModel(model);
    EXPECT_TRUE(CalcCalibrationResiduals(none).Points.empty());
    EXPECT_EQ(CalcCalibrationResiduals(none).RmsPixels, 0);
  }
}

TEST(CalibrationResiduals, SortWorstFirstPutsUndefinedLast) {
  const double nan = std::nan("");
  std::vector<TPointResidual> points(5);
  const double loo[] = {1, nan, 7, nan, 7};
  const double length[] = {0.5, 3, 0.1, 2, 0.2};
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].Number = static_cast<std::int32_t>(i + 1);
    points[i].LeaveOneOutLength = loo[i];
    points[i].Length = length[i];
  }
  SortWorstFirst(points);
  std::vector<std::int32_t> order;
  for (const TPointResidual& r : points) order.push_back(r.Number);
  EXPECT_EQ(order, (std::vector<std::int32_t>{5, 3, 1, 2, 4}));
}

// The unrounded pixel of a position is the one CalcPixelCoords rounds (the conic model rounds
// its row before it computes the column, which may move the column by up to a pixel).
TEST(CalibrationResiduals, PixelPositionIsTheUnroundedPixel) {
  const ModelCase cases[] = {{"equirect", TCalibModel::cmEquiRect, testing::EquiRectMap},
                             {"utm", TCalibModel::cmUTM, testing::UTMGridMap},
                             {"biquadratic", TCalibModel::cmBiquadraticPn, testing::QuadraticMap},
                             {"miller", TCalibModel::cmMillerCylindrical, testing::MillerMap},
                             {"conic", TCalibModel::cmConicConformal, testing::LambertMap}};
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SyntheticMap m = c.map();
    TMapCalibration cal;
    Calibrate(cal, m, c.model, testing::GridPixels(m, 4, 4));
    for (const TPoint p : {TPoint{123, 456}, TPoint{800, 77}, TPoint{-40, 900}}) {
      bool valid;
      const double lat = cal.CalcLatitude(p, valid), lon = cal.CalcLongitude(p, valid);
      double px, py;
      std::int32_t x, y;
      ASSERT_TRUE(cal.CalcPixelPosition(lat, lon, px, py));
      ASSERT_TRUE(cal.CalcPixelCoords(lat, lon, x, y));
      EXPECT_NEAR(px, p.X, 0.05);
      EXPECT_NEAR(py, p.Y, 0.05);
      EXPECT_EQ(y, RoundInt(py));
      EXPECT_LE(std::fabs(x - px), c.model == TCalibModel::cmConicConformal ? 1.5 : 0.5);
    }
  }
  TMapCalibration none;
  double px, py;
  EXPECT_FALSE(none.CalcPixelPosition(52, 13, px, py));
  EXPECT_TRUE(std::isnan(px) && std::isnan(py));
  EXPECT_FALSE(none.CalcPixelPositionUTM(5800000, 400000, px, py));
}

}  // namespace
}  // namespace vek
