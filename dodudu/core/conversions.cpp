// Conversions between map pixels and geographic coordinates, corners, resolution and the
// point-in-map test.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/map_crs.h>
#include <vek/geobasics/utm.h>
#include <vek/support/numeric.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vek {
namespace {

// π/4, the offset inside the Miller model's tan and atan terms in both directions.
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kEarthRadius = 6378000;  // sphere of the resolution, metres

// The two rows of the graticule matrix nearest by key(row) (a distance), the nearest first;
// among equal distances the earlier row wins. Rows whose column 1 differs from kind, and rows of
// lines that were not fitted (NaN coefficients), take no part. Returns false when fewer than two
// rows qualify.
template <class Key>
bool NearestTwo(const TMatrix& g, double kind, Key key, std::int32_t& a, std::int32_t& b) {
  // Matrix rows count from 1, so 0 marks an empty slot; a starting distance of 1e20 lets the first
  // qualifying row with a finite key take slot a.
  double da = 1e20, db = 1e20;
  a = b = 0;
  for (std::int32_t k = 1; k <= g.NrOfRows(); ++k) {
    // Column 3 holds the constant coefficient of a line's parabola, so its NaN marks a line
    // without a fit.
    if (g.GetVal(1, k) != kind || std::isnan(g.GetVal(3, k))) continue;
    const double dist = key(k);
    // Only a strictly smaller distance displaces a row, which keeps the earlier row on ties:
    // distances 5, 3, 3 for rows 1, 2, 3 give a = 2 and b = 3.
    if (dist < da) {
      b = a;
      db = da;
      a = k;
      da = dist;
    } else if (dist < db) {
      b = k;
      db = dist;
    }
  }
  return a != 0 && b != 0;
}

// The parabola of graticule row k at t: k0 + k1·t + k2·t².
double Parabola(const TMatrix& g, std::int32_t k, double t) {
  return g.GetVal(3, k) + g.GetVal(4, k) * t + g.GetVal(5, k) * t * t;
}

}  // namespace

double TMapCalibration::GraticuleInterpolation(bool parallels, std::int32_t x, std::int32_t y, bool& valid) const {
  valid = false;
  const TMatrix& g = FGratMat;
  std::int32_t nPar = 0, nMer = 0;
  // RoundInt on column 1 counts 1 as a parallel and 0 as a meridian, again skipping lines without
  // a fit.
  for (std::int32_t k = 1; k <= g.NrOfRows(); ++k) {
    if (std::isnan(g.GetVal(3, k))) continue;
    const std::int32_t kind = RoundInt(g.GetVal(1, k));
    nPar += kind == 1;
    nMer += kind == 0;
  }
  // Each family needs two fitted lines even though one call reads only one of them; otherwise
  // valid stays false and 0 is returned.
  if (nPar < 2 || nMer < 2) return 0;
  // Parallels give y along x, meridians x along y.
  const double along = parallels ? x : y, across = parallels ? y : x;
  std::int32_t a, b;
  // Each line's key is how far the point lies across from that line's parabola, evaluated at the
  // point's own along coordinate.
  if (!NearestTwo(
          g, parallels ? 1.0 : 0.0, [&](std::int32_t k) { return std::fabs(across - Parabola(g, k, along)); }, a, b))
    return 0;
  const double posA = Parabola(g, a, along), posB = Parabola(g, b, along);
  const double valA = g.GetVal(2, a), valB = g.GetVal(2, b);
  valid = true;
  // Linear in the across position between the two lines. For example, valA = 48 at posA = 100 and
  // valB = 47 at posB = 300 give 47.5 at across = 200; a point outside the pair is extrapolated.
  return valB + (valA - valB) * (across - posB) / (posA - posB);
}

bool TMapCalibration::GraticuleInverse(double Lat, double Long, std::int32_t& x, std::int32_t& y) const {
  const TMatrix& g = FGratMat;
  // Two meridians and two parallels need at least four rows; NearestTwo then checks each family on
  // its own.
  if (g.NrOfRows() < 4) return false;
  std::int32_t m1, m2, p1, p2;
  // Lines are ranked by their value in column 2, the longitude of a meridian (kind 0) or the
  // latitude of a parallel (kind 1).
  if (!NearestTwo(
          g, 0.0, [&](std::int32_t k) { return std::fabs(Long - g.GetVal(2, k)); }, m1, m2) ||
      !NearestTwo(
          g, 1.0, [&](std::int32_t k) { return std::fabs(Lat - g.GetVal(2, k)); }, p1, p2))
    return false;
  // The curves of latitude Lat and longitude Long, interpolated between the two nearest lines.
  std::array<double, 3> par, mer;
  // Every coefficient is interpolated linearly in value, so par is y as a parabola in x at
  // latitude Lat, and mer is x as a parabola in y at longitude Long.
  for (std::int32_t c = 3; c <= 5; ++c) {
    par[static_cast<std::size_t>(c - 3)] = g.GetVal(c, p2) + (g.GetVal(c, p1) - g.GetVal(c, p2)) *
                                                                 (Lat - g.GetVal(2, p2)) /
                                                                 (g.GetVal(2, p1) - g.GetVal(2, p2));
    mer[static_cast<std::size_t>(c - 3)] = g.GetVal(c, m2) + (g.GetVal(c, m1) - g.GetVal(c, m2)) *
                                                                 (Long - g.GetVal(2, m2)) /
                                                                 (g.GetVal(2, m1) - g.GetVal(2, m2));
  }
  // Their intersection by fixed-point iteration: 15 steps, no convergence test.
  double px = 500.0, py = 0.0;
  bool diverged = false;
  // Each step puts x into the parallel to get y, then puts y into the meridian to get a new x.
  for (int i = 0; i < 15 && !diverged; ++i) {
    py = par[0] + par[1] * px + par[2] * px * px;
    px = mer[0] + mer[1] * py + mer[2] * py * py;
    // The loop stops early only when both coordinates exceed 50000 in magnitude, and such a result
    // counts as failure.
    diverged = std::fabs(px) > 50000 && std::fabs(py) > 50000;
  }
  // A pixel counts as found only when StorePixel succeeds and the iteration did not stop early.
  const bool finite = StorePixel(px, py, x, y);
  return finite && !diverged;
}

TCoords TMapCalibration::UTMPosition(double X, double Y) const {
  TCoords c;
  // The two affine rows take the pixel into the calibration's UTM grid, which is converted using
  // its stored zone, hemisphere and ellipsoid.
  UTMToLatLong(Affine(FEquRectPLSP[1], X, Y), Affine(FEquRectPLSP[0], X, Y), FCalibData.UTMZone, FCalibData.UTMSouth,
               FCalibData.Ellipsoid, c.Latit, c.Longit);
  return c;
}

double TMapCalibration::CalcLatitudeOther(std::int32_t x, std::int32_t y, bool& valid) const {
  // valid stays false unless a model's branch sets it.
  valid = false;
  const double X = x, Y = y;
  switch (FCalibModel) {
    case TCalibModel::cmParabolicIp:
      return GraticuleInterpolation(true, x, y, valid);
    case TCalibModel::cmConicConformal: {
      const auto& c = FConicPars;
      valid = true;
      // Latitude is linear in the distance from the apex (c[0], c[1]), with slope c[2] and offset
      // c[3].
      return c[2] * std::sqrt((X - c[0]) * (X - c[0]) + (Y - c[1]) * (Y - c[1])) + c[3];
    }
    case TCalibModel::cmMillerCylindrical: {
      const auto& p = FMillercylPar[0];
      // A zero scale means the model has no fit, so valid stays false.
      if (p[0] == 0) return 0;
      valid = true;
      return (std::atan(std::exp((Y - p[1]) / p[0])) - kQuarterPi) * 143.2394487827058;
    }
    case TCalibModel::cmUTM:
      valid = true;
      return UTMPosition(X, Y).Latit;
    default:  // cmUndefined; the inline models never come here
      break;
  }
  return 0;
}

double TMapCalibration::CalcLongitudeOther(std::int32_t x, std::int32_t y, bool& valid) const {
  valid = false;
  const double X = x, Y = y;
  switch (FCalibModel) {
    case TCalibModel::cmParabolicIp:
      return GraticuleInterpolation(false, x, y, valid);
    case TCalibModel::cmConicConformal: {
      const auto& c = FConicPars;
      valid = true;
      // Longitude is linear in the same angle atan(dx / dy) from the apex that the fit regresses
      // on.
      return c[4] * std::atan((X - c[0]) / (Y - c[1])) + c[5];
    }
    case TCalibModel::cmMillerCylindrical: {
      const auto& p = FMillercylPar[1];
      if (p[0] == 0) return 0;
      valid = true;
      // Longitude is linear in x, and the quotient in radians is turned into degrees.
      return (X - p[1]) / p[0] / std::numbers::pi * 180;
    }
    case TCalibModel::cmUTM:
      valid = true;
      return UTMPosition(X, Y).Longit;
    default:  // cmUndefined; the inline models never come here
      break;
  }
  return 0;
}

bool TMapCalibration::CalcPixelCoordsOther(double Lat, double Long, std::int32_t& x, std::int32_t& y) const {
  switch (FCalibModel) {
    case TCalibModel::cmParabolicIp:
      return GraticuleInverse(Lat, Long, x, y);
    case TCalibModel::cmConicConformal: {
      const auto& c = FConicPars;
      // A zero slope in either regression cannot be inverted; the pixel becomes (0, 0) and the
      // call still reports success.
      if (c[2] == 0 || c[4] == 0) {
        x = y = 0;
        return true;
      }
      const double t = std::tan((Long - c[5]) / c[4]);
      const double rho = (Lat - c[3]) / c[2];
      // The apex lies above a northern map and below a southern one.
      const double py = Lat >= 0 ? c[1] + rho / std::sqrt(t * t + 1) : c[1] - rho / std::sqrt(t * t + 1);
      y = RoundInt(py);
      // x is taken from the rounded y, so it lies on the meridian's ray at that whole row.
      const double px = c[0] + (y - c[1]) * t;
      return StorePixel(px, py, x, y);
    }
    case TCalibModel::cmMillerCylindrical: {
      const auto& p = FMillercylPar;
      return StorePixel(p[1][0] * (Long / 180) * std::numbers::pi + p[1][1],
                        p[0][0] * std::log(std::tan(Lat / 180 * 1.2566370614359172 + kQuarterPi)) + p[0][1], x, y);
    }
    case TCalibModel::cmUTM: {
      std::int32_t zone;
      double e, n;
      LatLongToUTM(Lat, Long, FCalibData.Ellipsoid, zone, e, n);
      // Northing goes first and easting second as the affine inputs, the same order
      // CalcPixelPositionUTM uses.
      return StorePixel(Affine(FEquRectSPPL[0], n, e), Affine(FEquRectSPPL[1], n, e), x, y);
    }
    default:  // cmUndefined (x, y not written); the inline models never come here
      break;
  }
  return true;
}

bool TMapCalibration::CalcPixelPosition(double Lat, double Long, double& px, double& py) const {
  // The NaN preset means any branch that returns early leaves NaN in both outputs.
  px = py = std::numeric_limits<double>::quiet_NaN();
  switch (FCalibModel) {
    case TCalibModel::cmEquiRect:
      px = Affine(FEquRectSPPL[0], Lat, Long);
      py = Affine(FEquRectSPPL[1], Lat, Long);
      break;
    case TCalibModel::cmBiquadraticPn:
      px = Quadratic(FCalParsSPPL[0], Lat, Long);
      py = Quadratic(FCalParsSPPL[1], Lat, Long);
      break;
    case TCalibModel::cmConicConformal: {
      const auto& c = FConicPars;
      // Unlike the integer variant above, zero slopes here give false and NaN.
      if (c[2] == 0 || c[4] == 0) return false;
      const double t = std::tan((Long - c[5]) / c[4]);
      const double rho = (Lat - c[3]) / c[2];
      py = Lat >= 0 ? c[1] + rho / std::sqrt(t * t + 1) : c[1] - rho / std::sqrt(t * t + 1);
      // Here py is not rounded, so px follows the exact ray.
      px = c[0] + (py - c[1]) * t;
      break;
    }
    case TCalibModel::cmMillerCylindrical: {
      const auto& p = FMillercylPar;
      px = p[1][0] * (Long / 180) * std::numbers::pi + p[1][1];
      py = p[0][0] * std::log(std::tan(Lat / 180 * 1.2566370614359172 + kQuarterPi)) + p[0][1];
      break;
    }
    case TCalibModel::cmUTM: {
      // Into the map's own zone, also beyond its edge.
      double e, n;
      // The projection writes northing before easting, and the affine rows read them in that
      // order.
      ProjectToUTMZone(Lat, Long, FCalibData.UTMZone, FCalibData.UTMSouth, FCalibData.Ellipsoid, n, e);
      return CalcPixelPositionUTM(n, e, px, py);
    }
    // The graticule model has no double-precision inverse, so both outputs stay NaN.
    case TCalibModel::cmParabolicIp:
    case TCalibModel::cmUndefined:
      return false;
  }
  return std::isfinite(px) && std::isfinite(py);
}

bool TMapCalibration::CalcPixelPositionUTM(double Northing, double Easting, double& px, double& py) const {
  px = py = std::numeric_limits<double>::quiet_NaN();
  if (FCalibModel != TCalibModel::cmUTM) return false;
  px = Affine(FEquRectSPPL[0], Northing, Easting);
  py = Affine(FEquRectSPPL[1], Northing, Easting);
  return std::isfinite(px) && std::isfinite(py);
}

bool TMapCalibration::CalcPixelCoordsUTM(double Northing, double Easting, std::int32_t& x, std::int32_t& y) const {
  x = y = 0;
  if (FCalibModel != TCalibModel::cmUTM) return false;
  return StorePixel(Affine(FEquRectSPPL[0], Northing, Easting), Affine(FEquRectSPPL[1], Northing, Easting), x, y);
}

std::int32_t TMapCalibration::CalcUTMyFromNorthingX(double N, std::int32_t x) const {
  const auto& r = FEquRectSPPL[0];
  const auto& s = FEquRectSPPL[1];
  // Solves the x row for the easting at northing N and column x, then puts it into the y row. For
  // example, r = (10, 0, 2) and x = 30 give e = 10; s = (5, 0.5, 1) with N = 4 then give y = 17.
  const double e = (x - r[0] - r[1] * N) / r[2];
  return RoundInt(s[0] + s[1] * N + s[2] * e);
}

std::int32_t TMapCalibration::CalcUTMxFromEastingY(double E, std::int32_t y) const {
  const auto& r = FEquRectSPPL[0];
  const auto& s = FEquRectSPPL[1];
  // Mirrors CalcUTMyFromNorthingX: solves the y row for the northing at E and y, then evaluates
  // the x row.
  const double n = (y - s[0] - s[2] * E) / s[1];
  return RoundInt(r[0] + r[1] * n + r[2] * E);
}

void TMapCalibration::CalcExtentsAndResolution() {
  const std::int32_t w = FMapImgWidth, h = FMapImgHeight;
  bool valid;
  auto at = [&](std::int32_t x, std::int32_t y) {
    return TCoords{CalcLatitude(x, y, valid), CalcLongitude(x, y, valid)};
  };
  TCornerArray& c = FCalibData.Corners;
  // Corners are sampled at x in {0, w} and y in {0, h}; their validity flags are not kept.
  c[TCorners::gcoTopLeft] = at(0, 0);
  c[TCorners::gcoBottomLeft] = at(0, h);
  c[TCorners::gcoBottomRight] = at(w, h);
  c[TCorners::gcoTopRight] = at(w, 0);
  // A zero-width image still gets its corners, but its resolution is 0.
  if (w < 1) {
    FCalibData.Resolution = 0;
    return;
  }
  // Resolution is the length in metres of the image's middle row divided by its width in pixels.
  const TCoords left = at(0, h / 2), right = at(w, h / 2);
  double d = SphereGreatCircleDist(kEarthRadius, left.Latit, left.Longit, right.Latit, right.Longit);
  // The middle line's two ends coincide on a map of the whole globe: its 360° count as a full
  // circumference (to a rounding of the fit), not as the half one of a span beyond 180°.
  const double dLong = right.Longit - left.Longit;
  if (dLong >= 360 - 1e-9)
    d += 40074155.889191404;  // 2π·6378000
  else if (dLong > 180)
    d += 20037077.944595702;  // π·6378000
  // The result is in metres per pixel on the sphere of kEarthRadius.
  FCalibData.Resolution = d / w;
}

bool TMapCalibration::IsPositionWithinMap(double Latit, double Longit) const {
  // This test depends on Corners, so it means something only after CalcExtentsAndResolution has
  // run for the current fit.
  return PositionInMap(Latit, Longit, FCalibData.Corners);
}

bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners) {
  // TMapQuadrilateral, built from the four corner coordinates, decides containment.
  return TMapQuadrilateral(Corners).Contains(Latit, Longit);
}

}  // namespace vek
