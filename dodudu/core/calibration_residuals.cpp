#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/map_crs.h>

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace vek {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pixel the model gives point q (northing/easting under cmUTM), NaN when it has none.
void ModelPixel(const TMapCalibration& cal, const TCalQuad& q, double& px, double& py) {
  if (cal.CalibModel() == TCalibModel::cmUTM)
    cal.CalcPixelPositionUTM(q.Latitude, q.Longitude, px, py);
  else
    cal.CalcPixelPosition(q.Latitude, q.Longitude, px, py);
}

double GroundDistance(const TMapCalibration& cal, const TCalQuad& q) {
  bool validLat, validLong;
  const double lat = cal.CalcLatitude(q.MapX, q.MapY, validLat), lon = cal.CalcLongitude(q.MapX, q.MapY, validLong);
  if (!validLat || !validLong || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90) return kNaN;
  const TEllipsoidAxes& axes =
      EllipsoidAxes(cal.CalibModel() == TCalibModel::cmUTM ? cal.CalibData().Ellipsoid : TGeoEllipsoid::gelWGS84);
  const GeographicLib::Geodesic geodesic(axes.a, (axes.a - axes.b) / axes.a);
  const TCoords entered = GeographicPosition(cal, q);
  if (!(std::fabs(entered.Latit) <= 90) || !std::isfinite(entered.Longit)) return kNaN;
  double metres;
  geodesic.Inverse(entered.Latit, entered.Longit, lat, lon, metres);
  return metres;
}

double RootMeanSquare(const std::vector<TPointResidual>& points, double TPointResidual::*field) {
  if (points.empty()) return 0;
  double sum = 0;
  for (const TPointResidual& r : points) sum += r.*field * (r.*field);
  return std::sqrt(sum / static_cast<double>(points.size()));
}

// Descending with NaN after every number: the key that sorts ascending.
double DescendingKey(double v) { return std::isnan(v) ? std::numeric_limits<double>::infinity() : -v; }

}  // namespace

std::int32_t MinimumCalQuads(TCalibModel model) {
  switch (model) {
    case TCalibModel::cmBiquadraticPn:
      return 6;
    case TCalibModel::cmConicConformal:
    case TCalibModel::cmMillerCylindrical:
    case TCalibModel::cmEquiRect:
    case TCalibModel::cmUTM:
      return 3;
    case TCalibModel::cmParabolicIp:
    case TCalibModel::cmUndefined:
      break;
  }
  return 0;
}

TCalibrationResiduals CalcCalibrationResiduals(const TMapCalibration& calibration) {
  TCalibrationResiduals result;
  const std::int32_t minimum = MinimumCalQuads(calibration.CalibModel());
  if (minimum == 0) return result;
  const TCalibData& data = calibration.CalibData();
  const std::int32_t n = ValidCalQuads(data);
  const bool fitted = n >= minimum, redundant = n > minimum;
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = data.CalQuads[static_cast<std::size_t>(i)];
    TPointResidual r;
    r.Number = i + 1;
    r.Dx = r.Dy = r.GroundMetres = r.LeaveOneOutDx = r.LeaveOneOutDy = kNaN;
    if (fitted) {
      double px, py;
      ModelPixel(calibration, q, px, py);
      r.Dx = px - q.MapX;
      r.Dy = py - q.MapY;
      r.GroundMetres = GroundDistance(calibration, q);
    }
    if (redundant) {
      // A detached copy (no owner: its refit repaints nothing) without point i.
      TMapCalibration without;
      without.Assign(calibration);
      TCalibData reduced = data;
      std::copy(reduced.CalQuads.begin() + i + 1, reduced.CalQuads.begin() + n, reduced.CalQuads.begin() + i);
      reduced.NumCalQuads = n - 1;
      without.SetCalibData(reduced);
      without.RecalcCalibration();
      double px, py;
      ModelPixel(without, q, px, py);
      r.LeaveOneOutDx = px - q.MapX;
      r.LeaveOneOutDy = py - q.MapY;
    }
    r.Length = std::hypot(r.Dx, r.Dy);
    r.LeaveOneOutLength = std::hypot(r.LeaveOneOutDx, r.LeaveOneOutDy);
    result.Points.push_back(r);
  }
  result.RmsPixels = RootMeanSquare(result.Points, &TPointResidual::Length);
  result.RmsMetres = RootMeanSquare(result.Points, &TPointResidual::GroundMetres);
  return result;
}

void SortWorstFirst(std::vector<TPointResidual>& points) {
  std::stable_sort(points.begin(), points.end(), [](const TPointResidual& a, const TPointResidual& b) {
    return std::tuple(DescendingKey(a.LeaveOneOutLength), DescendingKey(a.Length), a.Number) <
           std::tuple(DescendingKey(b.LeaveOneOutLength), DescendingKey(b.Length), b.Number);
  });
}

}  // namespace vek
