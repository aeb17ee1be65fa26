#pragma once
// Synthetic maps whose true projection is known, for the calibration tests.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace vek::testing {

/// A map image of Width × Height pixels with its exact pixel → geographic relation and back.
struct SyntheticMap {
  std::int32_t Width = 1000, Height = 800;
  std::function<TCoords(double x, double y)> ToGeo;              ///< pixel → (lat, lon), or (northing, easting)
  std::function<void(TCoords g, double& x, double& y)> ToPixel;  ///< the inverse
};

/// Equirectangular: latitude and longitude affine in the pixel (a little rotated).
inline SyntheticMap EquiRectMap() {
  SyntheticMap m;
  m.ToGeo = [](double x, double y) { return TCoords{52.5 - 0.001 * y + 0.00002 * x, 13.0 + 0.0015 * x + 0.00001 * y}; };
  m.ToPixel = [](TCoords g, double& x, double& y) {
    // Solve the 2 × 2 system of ToGeo.
    const double a = 0.00002, b = -0.001, c = 0.0015, d = 0.00001;
    const double r = g.Latit - 52.5, s = g.Longit - 13.0, det = a * d - b * c;
    x = (r * d - b * s) / det;
    y = (a * s - c * r) / det;
  };
  return m;
}

/// Miller cylindrical: x = 5000·λ(rad) − 1000, y = −6000·ln tan(π/4 + 0.4·φ) + 5000.
inline SyntheticMap MillerMap() {
  SyntheticMap m;
  m.ToGeo = [](double x, double y) {
    const double u = (y - 5000) / -6000;
    return TCoords{(std::atan(std::exp(u)) - std::numbers::pi / 4) * 2.5 * 180 / std::numbers::pi,
                   (x + 1000) / 5000 * 180 / std::numbers::pi};
  };
  m.ToPixel = [](TCoords g, double& x, double& y) {
    x = 5000 * g.Longit * std::numbers::pi / 180 - 1000;
    y = -6000 * std::log(std::tan(std::numbers::pi / 4 + 0.4 * g.Latit * std::numbers::pi / 180)) + 5000;
  };
  return m;
}

/// Lambert conformal conic (cone constant 0.75, central meridian 13°) of latitudes 46..50 over
/// 800 rows; its apex lies above the map at (500, about −9822).
inline SyntheticMap LambertMap() {
  constexpr double n = 0.75, x0 = 500, lon0 = 13, deg = std::numbers::pi / 180;
  static const auto rho = [](double lat) { return std::pow(std::tan(std::numbers::pi / 4 - lat * deg / 2), n); };
  static const double k = 800 / (rho(46) - rho(50));
  static const double y0 = -k * rho(50);
  SyntheticMap m;
  m.ToGeo = [](double x, double y) {
    const double r = std::hypot(x - x0, y - y0) / k;
    const double lat = (std::numbers::pi / 2 - 2 * std::atan(std::pow(r, 1 / n))) / deg;
    return TCoords{lat, lon0 + std::atan2(x - x0, y - y0) / n / deg};
  };
  m.ToPixel = [](TCoords g, double& x, double& y) {
    const double r = k * rho(g.Latit), theta = n * (g.Longit - lon0) * deg;
    x = x0 + r * std::sin(theta);
    y = y0 + r * std::cos(theta);
  };
  return m;
}

/// A scan with a mild quadratic distortion of an equirectangular map: the pixel is a
/// second-order polynomial of latitude and longitude.
inline SyntheticMap QuadraticMap() {
  SyntheticMap m;
  m.ToPixel = [](TCoords g, double& x, double& y) {
    const double u = g.Longit - 13, v = 52.5 - g.Latit;
    x = 600 * u + 30 * v + 4 * u * u + 3 * u * v;
    y = 900 * v - 20 * u + 5 * v * v - 2 * u * v;
  };
  m.ToGeo = [inv = m.ToPixel](double x, double y) {
    // Newton's method on the polynomial.
    TCoords g{52.5 - y / 900, 13 + x / 600};
    for (int i = 0; i < 30; ++i) {
      double px, py;
      inv(g, px, py);
      const double u = g.Longit - 13, v = 52.5 - g.Latit;
      const double xu = 600 + 8 * u + 3 * v, xv = 30 + 3 * u, yu = -20 - 2 * v, yv = 900 + 10 * v - 2 * u;
      const double det = xu * yv - xv * yu, dx = x - px, dy = y - py;
      const double du = (dx * yv - xv * dy) / det, dv = (xu * dy - yu * dx) / det;
      g.Longit += du;
      g.Latit -= dv;
    }
    return g;
  };
  return m;
}

/// A map in a UTM grid (zone 33 north): 2 m per pixel, slightly rotated; coordinates are
/// (northing, easting).
inline SyntheticMap UTMGridMap() {
  SyntheticMap m;
  m.ToGeo = [](double x, double y) { return TCoords{5800000 - 2 * y + 0.01 * x, 400000 + 2 * x + 0.01 * y}; };
  m.ToPixel = [](TCoords g, double& x, double& y) {
    const double a = 0.01, b = -2, c = 2, d = 0.01;
    const double r = g.Latit - 5800000, s = g.Longit - 400000, det = a * d - b * c;
    x = (r * d - b * s) / det;
    y = (a * s - c * r) / det;
  };
  return m;
}

/// Pixels of a grid of cols × rows calibration points spread over the map (with a margin).
inline std::vector<TPoint> GridPixels(const SyntheticMap& m, int cols, int rows) {
  std::vector<TPoint> pts;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j)
      pts.push_back({static_cast<std::int32_t>(50 + (m.Width - 100) * i / (cols - 1)),
                     static_cast<std::int32_t>(40 + (m.Height - 80) * j / (rows - 1))});
  return pts;
}

/// A calibration of model from calibration points at the given pixels of map (UTM: zone 33
/// north, the map's coordinates being northing and easting).
inline void Calibrate(TMapCalibration& cal, const SyntheticMap& m, TCalibModel model, const std::vector<TPoint>& pixels) {
  cal.SetMapImageSize(m.Width, m.Height);
  if (model == TCalibModel::cmUTM) {
    cal.SetUTMZone(33);
    cal.SetUTMHemisphere(THemisphere::hemiNorth);
  }
  cal.SetCalibModel(model);
  for (const TPoint& p : pixels) {
    const TCoords g = m.ToGeo(p.X, p.Y);
    if (model == TCalibModel::cmUTM)
      ASSERT_TRUE(cal.AddCalibPoint(g.Latit, g.Longit, 33, THemisphere::hemiNorth, p.X, p.Y));
    else
      ASSERT_TRUE(cal.AddCalibPoint(g.Latit, g.Longit, p.X, p.Y));
  }
}

}  // namespace vek::testing
