#include "calibration_check.h"

#include <vek/cli/cli.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/calibration_residuals.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

using TColumn = std::vector<double>;

double Dot(const TColumn& a, const TColumn& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// True when the columns are linearly independent: each keeps more than a tiny part of its
// length once its projections on the columns before it are removed (modified Gram–Schmidt).
bool Independent(std::vector<TColumn> columns) {
  constexpr double kTiny = 1e-9;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    TColumn& c = columns[j];
    const double length = std::sqrt(Dot(c, c));
    for (std::size_t k = 0; k < j; ++k) {
      const double projection = Dot(columns[k], c);
      for (std::size_t i = 0; i < c.size(); ++i) c[i] -= projection * columns[k][i];
    }
    const double rest = std::sqrt(Dot(c, c));
    if (!(rest > kTiny * length)) return false;  // also a zero or non-finite column
    for (double& value : c) value /= rest;
  }
  return true;
}

// The values centred on their mean and scaled to a largest magnitude of 1 (all zero when they
// are all equal), so that the test does not depend on the units or the offset of coordinates.
TColumn Normalised(TColumn values) {
  double mean = 0;
  for (double v : values) mean += v / static_cast<double>(values.size());
  double largest = 0;
  for (double& v : values) largest = std::max(largest, std::abs(v -= mean));
  if (largest > 0)
    for (double& v : values) v /= largest;
  return values;
}

// True when the polynomials of degree 1 (or 2 when quadratic) in (u, v) take independent values
// at the points: not all on one line (or one line or conic).
bool DeterminesFit(const TColumn& uValues, const TColumn& vValues, bool quadratic) {
  const TColumn u = Normalised(uValues), v = Normalised(vValues);
  std::vector<TColumn> columns = {TColumn(u.size(), 1.0), u, v};
  if (quadratic) {
    TColumn uu(u.size()), uv(u.size()), vv(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) uu[i] = u[i] * u[i], uv[i] = u[i] * v[i], vv[i] = v[i] * v[i];
    columns.insert(columns.end(), {uu, uv, vv});
  }
  return Independent(std::move(columns));
}

// True when the values are not all the same.
bool Varies(const TColumn& values) {
  return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) != values.end();
}

// Why the calibration points do not determine the model's fit; empty when they do.
std::string PointGeometryReason(const TCalibData& d, TCalibModel model) {
  TColumn x, y, lat, lon;
  for (std::int32_t i = 0; i < d.NumCalQuads; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    x.push_back(q.MapX), y.push_back(q.MapY), lat.push_back(q.Latitude), lon.push_back(q.Longitude);
  }
  const char* coordinates = model == TCalibModel::cmUTM ? "northings and eastings" : "latitudes and longitudes";
  if (model == TCalibModel::cmMillerCylindrical) {
    if (!Varies(x) || !Varies(y)) return "the calibration points share one x or one y pixel coordinate";
    if (!Varies(lat) || !Varies(lon)) return "the calibration points share one latitude or one longitude";
    return {};
  }
  const bool quadratic = model == TCalibModel::cmBiquadraticPn;
  const std::string shape = quadratic ? "on one line or conic" : "on one line";
  if (!DeterminesFit(x, y, quadratic)) return "the pixels of the calibration points lie " + shape;
  if (!DeterminesFit(lat, lon, quadratic))
    return std::string("the ") + coordinates + " of the calibration points lie " + shape;
  return {};
}

}  // namespace

std::string UnusableCalibrationReason(const TMapCalibration& cal) {
  const TCalibModel model = cal.CalibModel();
  const TCalibData& d = cal.CalibData();
  if (model == TCalibModel::cmUndefined) return "it has no calibration model";
  if (model == TCalibModel::cmParabolicIp) {
    if (cal.GratMat().NrOfRows() > 1) return {};
    return "its graticule lines give no fit (it needs 2 parallels and 2 meridians of at least 3 points each)";
  }
  const int minimum = MinimumCalQuads(model);
  if (d.NumCalQuads < minimum)
    return "the " + CalibModelKeywords[static_cast<std::size_t>(model)] + " model needs at least " +
           std::to_string(minimum) + " calibration points, it has " + std::to_string(d.NumCalQuads);
  if (std::string reason = PointGeometryReason(d, model); !reason.empty()) return reason;
  double qx = 0, qy = 0;
  cal.CalibQuality(qx, qy);
  const double rms = std::hypot(qx, qy);
  if (!std::isfinite(rms)) return "the fit has no finite solution";
  const double diagonal = std::hypot(cal.MapImgWidth(), cal.MapImgHeight());
  if (diagonal > 0 && rms > diagonal)
    return "the fit misses its points by " + cli::FormatFixed(rms, 0) + " px (RMS), more than the image's diagonal";
  return {};
}

}  // namespace vek
