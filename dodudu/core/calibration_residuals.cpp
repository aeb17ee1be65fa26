#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/map_crs.h>
#include <vek/dodudu/svd.h>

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

// Whether the points' geographic coordinates (φ, λ: latitude/longitude or northing/easting)
// determine the columns built from them: the design matrix, on coordinates centred and scaled
// to unit spread, has full rank (smallest singular value at least 10⁻⁹ of the largest).
template <class Columns>
bool FullRank(const std::vector<TCalQuad>& points, std::int32_t m, Columns columns) {
  const auto n = static_cast<std::int32_t>(points.size());
  if (n < m) return false;
  double meanU = 0, meanV = 0, spreadU = 0, spreadV = 0;
  for (const TCalQuad& q : points) {
    meanU += q.Latitude / n;
    meanV += q.Longitude / n;
  }
  for (const TCalQuad& q : points) {
    spreadU = std::max(spreadU, std::fabs(q.Latitude - meanU));
    spreadV = std::max(spreadV, std::fabs(q.Longitude - meanV));
  }
  TMatrix a(m, n), v;
  TVector w;
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = points[static_cast<std::size_t>(i)];
    const std::vector<double> row = columns(spreadU > 0 ? (q.Latitude - meanU) / spreadU : 0,
                                            spreadV > 0 ? (q.Longitude - meanV) / spreadV : 0);
    for (std::int32_t c = 0; c < m; ++c) a.SetVal(c + 1, i + 1, row[static_cast<std::size_t>(c)]);
  }
  if (!SVDecompose(a, w, v)) return false;
  double smallest = w.GetVal(1), largest = w.GetVal(1);
  for (std::int32_t c = 2; c <= m; ++c) {
    smallest = std::min(smallest, w.GetVal(c));
    largest = std::max(largest, w.GetVal(c));
  }
  return smallest >= 1e-9 * largest && largest > 0;
}

// Whether the points determine the model's fit: enough of them, and not in a configuration that
// leaves a direction open (all on one line for the affine models, one latitude or longitude for
// Miller's). The conic model's apex search is not checked beyond the count.
bool DeterminesModel(TCalibModel model, const std::vector<TCalQuad>& points) {
  if (points.size() < static_cast<std::size_t>(MinimumCalQuads(model))) return false;
  switch (model) {
    case TCalibModel::cmEquiRect:
    case TCalibModel::cmUTM:
      return FullRank(points, 3, [](double u, double v) { return std::vector<double>{1, u, v}; });
    case TCalibModel::cmBiquadraticPn:
      return FullRank(points, 6, [](double u, double v) { return std::vector<double>{1, u, v, u * u, u * v, v * v}; });
    case TCalibModel::cmMillerCylindrical:
      return FullRank(points, 2, [](double u, double) { return std::vector<double>{1, u}; }) &&
             FullRank(points, 2, [](double, double v) { return std::vector<double>{1, v}; });
    default:
      return true;
  }
}

double RootMeanSquare(const std::vector<TPointResidual>& points, double TPointResidual::*field) {
  if (points.empty()) return 0;
  double sum = 0;
  for (const TPointResidual& r : points) sum += r.*field * (r.*field);
  return std::sqrt(sum / static_cast<double>(points.size()));
}

// Descending to a millionth of a pixel (rounding noise of exact fits does not order points),
// NaN after every number: the key that sorts ascending.
double DescendingKey(double v) {
  return std::isnan(v) ? std::numeric_limits<double>::infinity() : -std::round(v * 1e6);
}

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
  const std::vector<TCalQuad> all(data.CalQuads.begin(), data.CalQuads.begin() + n);
  const bool fitted = DeterminesModel(calibration.CalibModel(), all), redundant = fitted && n > minimum;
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
    std::vector<TCalQuad> others = all;
    others.erase(others.begin() + i);
    if (redundant && DeterminesModel(calibration.CalibModel(), others)) {
      // A detached copy (no owner: its refit repaints nothing) without point i.
      TMapCalibration without;
      without.Assign(calibration);
      TCalibData reduced = data;
      std::copy(others.begin(), others.end(), reduced.CalQuads.begin());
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
