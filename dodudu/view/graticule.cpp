// The graticule in the picture: parallels and meridians by calibration model, the fitted curves
// of the parabolic model, and the calibration point markers. The UTM grid is in utm_grid.cpp.

#include <vek/dodudu/dodudu.h>

#include <vek/support/curve_fit.h>
#include <vek/support/rounding.h>

#include "grid_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// Draws what lies over the map image: parallels and meridians traced through the calibration, the
// parabolas fitted to calibration lines of the parabolic model, and the calibration point markers.
// DrawGraticule chooses what to draw from the calibration model and FShowGrat. For the
// non-parabolic models, DrawParallelsAndMeridians bounds the lines by the calibrated corners and
// by WindowGeoRange, hands each series to gridlines::ForEach, and draws each line with
// DrawGeoPolyline. DrawGeoPolyline converts degrees to map-image pixels through the calibration,
// then to control pixels of the picture being built (FPicW × FPicH).
constexpr double kInf = std::numeric_limits<double>::infinity();

// Points on each side of the window at which its geographic range is sampled.
constexpr int kBorderSamples = 16;

}  // namespace

// Any GratLineDist not above 0 means automatic. Examples: 0.25 gives 4; automatic over Extent
// 0.004 scales 0.04, 0.4, 4 and gives 1000; Extent 12 gives 1; a NaN Extent gives 0.
double GraticuleLinesPerDegree(double GratLineDist, double Extent) {
  if (GratLineDist > 0) return 1.0 / GratLineDist;
  const double e = std::fabs(Extent);
  if (!(e > 0) || !std::isfinite(e)) return 0;
  double f = 1;
  for (double scaled = e; scaled < 1; scaled *= 10) f *= 10;
  return f;
}

void TDodUdu::DrawCalibPointMarker(TCanvas& canvas, TPoint P) {
  // Widened to 64 bits so P ± 10 cannot overflow, then clamped to ±2^30 before reaching the
  // canvas.
  const long long x = P.X, y = P.Y;
  auto to = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
  // A cross with 8-pixel arms, then diamonds of radius 8, 9 and 10 in the marker colour, white and
  // the marker colour again; the pen ends in the marker colour.
  canvas.Pen().SetColor(FColorGratPoints);
  canvas.MoveTo(to(x - 8), to(y));
  canvas.LineTo(to(x + 8), to(y));
  canvas.MoveTo(to(x), to(y - 8));
  canvas.LineTo(to(x), to(y + 8));
  for (const auto& [r, colour] :
       {std::pair{8LL, FColorGratPoints}, std::pair{9LL, TColor{0xFFFFFF}}, std::pair{10LL, FColorGratPoints}}) {
    canvas.Pen().SetColor(colour);
    canvas.MoveTo(to(x - r), to(y));
    canvas.LineTo(to(x), to(y - r));
    canvas.LineTo(to(x + r), to(y));
    canvas.LineTo(to(x), to(y + r));
    canvas.LineTo(to(x - r), to(y));
  }
}

TDodUdu::TGeoRange TDodUdu::WindowGeoRange() const {
  // Starts inverted so that the first sample sets all four bounds.
  TGeoRange r{kInf, -kInf, kInf, -kInf};
  const double w = FPicW, h = FPicH;
  // Walks the border clockwise (top left to right, right side down, bottom right to left, left
  // side up), 17 samples a side including both corners.
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i <= kBorderSamples; ++i) {
      const double t = double(i) / kBorderSamples;
      const double cx = side == 0 ? t * w : side == 1 ? w : side == 2 ? (1 - t) * w : 0;
      const double cy = side == 0 ? 0 : side == 1 ? t * h : side == 2 ? h : (1 - t) * h;
      const TPoint m = ControlToMapImage({RoundInt(cx), RoundInt(cy)});
      bool valid = false;
      // valid is not read, so positions outside the calibration's valid area still widen the
      // range.
      const double lat = FCalibration.CalcLatitude(m, valid), lon = FCalibration.CalcLongitude(m, valid);
      // A sample the calibration cannot convert gives the unbounded range, which ForEach treats as
      // no visibility limit.
      if (!std::isfinite(lat) || !std::isfinite(lon)) return {-kInf, kInf, -kInf, kInf};
      r.LatLow = std::min(r.LatLow, lat);
      r.LatHigh = std::max(r.LatHigh, lat);
      r.LongLow = std::min(r.LongLow, lon);
      r.LongHigh = std::max(r.LongHigh, lon);
    }
  // A margin for curved lines between the samples.
  const double dLat = 0.1 * (r.LatHigh - r.LatLow), dLong = 0.1 * (r.LongHigh - r.LongLow);
  // Example: samples spanning latitudes 40..50 give 39..51.
  return {r.LatLow - dLat, r.LatHigh + dLat, r.LongLow - dLong, r.LongHigh + dLong};
}

void TDodUdu::DrawGeoPolyline(TCanvas& canvas, double lat0, double long0, double lat1, double long1, int segments) {
  // Draws segments + 1 points evenly spaced in degrees; segments must be at least 1, and the
  // callers here pass 1, 10 or 100.
  for (int i = 0; i <= segments; ++i) {
    const double lat = lat0 + i * (lat1 - lat0) / segments, lon = long0 + i * (long1 - long0) / segments;
    TPoint m;
    FCalibration.CalcPixelCoords(lat, lon, m.X, m.Y);  // drawn also where the conversion is not valid
    const TPoint c = MapImageToControl(m);
    if (i == 0)
      canvas.MoveTo(c.X, c.Y);
    else
      canvas.LineTo(c.X, c.Y);
  }
}

void TDodUdu::DrawParallelsAndMeridians(TCanvas& canvas, int segments, bool straightMeridians) {
  const TCornerArray& k = FCalibration.CalibData().Corners;
  // The lines span the bounding box of the four calibrated corners, whatever the window shows.
  const double latLow = std::min(k[TCorners::gcoBottomLeft].Latit, k[TCorners::gcoBottomRight].Latit);
  const double latHigh = std::max(k[TCorners::gcoTopLeft].Latit, k[TCorners::gcoTopRight].Latit);
  const double longLow = std::min(k[TCorners::gcoTopLeft].Longit, k[TCorners::gcoBottomLeft].Longit);
  const double longHigh = std::max(k[TCorners::gcoTopRight].Longit, k[TCorners::gcoBottomRight].Longit);
  canvas.Pen().SetColor(FColorGratLine);
  const TGeoRange visible = WindowGeoRange();
  // More lines than the window has pixels would fill it anyway.
  const double maxLines = 2.0 * std::max(FPicW, FPicH);
  // Example: a 500 × 400 window allows 1000 lines per direction; each direction gets its own
  // automatic spacing from its own extent.
  const double fLat = GraticuleLinesPerDegree(FGratLineDist, latHigh - latLow);
  // The first line is latLow rounded toward zero on the spacing: 47.35 at one line per degree
  // starts at 47, and -47.35 starts at -47.
  if (fLat > 0)
    gridlines::ForEach(std::trunc(latLow * fLat) / fLat, 1 / fLat, latHigh, visible.LatLow, visible.LatHigh, maxLines,
                       [&](double L) { DrawGeoPolyline(canvas, L, longLow, L, longHigh, segments); });
  const double fLong = GraticuleLinesPerDegree(FGratLineDist, longHigh - longLow);
  // Meridians are a single segment when straightMeridians, which DrawGraticule sets for the conic
  // conformal model; parallels always use segments.
  if (fLong > 0)
    gridlines::ForEach(
        std::trunc(fLong * longLow) / fLong, 1 / fLong, longHigh, visible.LongLow, visible.LongHigh, maxLines,
        [&](double M) { DrawGeoPolyline(canvas, latLow, M, latHigh, M, straightMeridians ? 1 : segments); });
}

// Each calibration line gets a parabola in map-image pixels: y = a + b·x + c·x² for parallels and
// x = a + b·y + c·y² for meridians.
void TDodUdu::DrawFittedCurves(TCanvas& canvas, bool markers) {
  const TCalibData& data = FCalibration.CalibData();
  TCurveFit fit;
  for (std::int32_t l = 0; l < ValidCalLines(data); ++l) {
    const TCalibLine& line = data.CalLines[static_cast<std::size_t>(l)];
    const bool parallel = line.LineType == TGratLineKind::gtlParallel;
    // Reset for each line so each fit uses only that line's points.
    fit.Init();
    for (std::int32_t i = 0; i < ValidLinePoints(line); ++i) {
      const TPoint q = line.CalPoints[static_cast<std::size_t>(i)];
      parallel ? fit.EnterStatValue(q.X, q.Y) : fit.EnterStatValue(q.Y, q.X);
    }
    double a = 0, b = 0, c = 0, quality = 0;
    // The fit quality is not used here.
    fit.CalcParabolFit(a, b, c, quality);
    canvas.Pen().SetColor(FColorGratLine);
    // One map-image column (parallels) or row (meridians) at a time across the window.
    const std::int64_t start = parallel ? FTopLeft.X : FTopLeft.Y;
    // Example: a 500-pixel-wide window at magnification 2 with TopLeft.X 100 walks columns 100 to
    // 350.
    const double stop = start + (parallel ? FPicW : FPicH) / FMagnify;
    auto point = [&](std::int64_t u) {
      // u is 64-bit so stepping past the window edge cannot overflow; it is clamped to 32 bits
      // only for the point.
      const std::int32_t v = RoundInt(a + b * double(u) + c * double(u) * double(u));
      const auto uu = static_cast<std::int32_t>(std::clamp<std::int64_t>(u, INT32_MIN, INT32_MAX));
      return MapImageToControl(parallel ? TPoint{uu, v} : TPoint{v, uu});
    };
    TPoint p = point(start);
    canvas.MoveTo(p.X, p.Y);
    // u is raised before each point, so the last point is the first column at or beyond stop and
    // the curve reaches the window's far edge.
    for (std::int64_t u = start; double(u) < stop;) {
      p = point(++u);
      canvas.LineTo(p.X, p.Y);
    }
    // Markers follow the curve so they are drawn on top of it.
    if (markers)
      for (std::int32_t i = 0; i < ValidLinePoints(line); ++i)
        DrawCalibPointMarker(canvas, MapImageToControl(line.CalPoints[static_cast<std::size_t>(i)]));
  }
}

void TDodUdu::DrawGraticule(TCanvas& canvas) {
  const TCalibModel model = FCalibration.CalibModel();
  // The UTM modes apply only to UTM maps; with any other model nothing at all is drawn.
  const bool utmModes = FShowGrat == TShowGrat::sgUTMGrid || FShowGrat == TShowGrat::sgPointsAndUTMGrid;
  if (model == TCalibModel::cmUndefined || FShowGrat == TShowGrat::sgNone) return;
  if (utmModes && model != TCalibModel::cmUTM) return;
  const bool lines = FShowGrat == TShowGrat::sgLines || FShowGrat == TShowGrat::sgPointsAndLines;
  const bool markers = FShowGrat == TShowGrat::sgPoints || FShowGrat == TShowGrat::sgPointsAndLines ||
                       (model == TCalibModel::cmUTM && FShowGrat == TShowGrat::sgPointsAndUTMGrid);
  const TCalibData& data = FCalibration.CalibData();
  // The parabolic model works from calibration lines, not quads, so it never draws geographic
  // lines or the UTM grid.
  if (model == TCalibModel::cmParabolicIp) {
    // The markers of each calibration line follow that line's curve.
    if (lines) {
      DrawFittedCurves(canvas, markers);
    } else if (markers) {
      for (std::int32_t l = 0; l < ValidCalLines(data); ++l) {
        const TCalibLine& line = data.CalLines[static_cast<std::size_t>(l)];
        for (std::int32_t i = 0; i < ValidLinePoints(line); ++i)
          DrawCalibPointMarker(canvas, MapImageToControl(line.CalPoints[static_cast<std::size_t>(i)]));
      }
    }
    return;
  }
  const std::int32_t quads = ValidCalQuads(data);
  // Equirectangular and UTM maps get 10 segments per line, the other models 100.
  const int segments = model == TCalibModel::cmEquiRect || model == TCalibModel::cmUTM ? 10 : 100;
  // The biquadratic model needs 6 calibration points before lines are drawn, the others 3; markers
  // are drawn with any number.
  const std::int32_t needed = model == TCalibModel::cmBiquadraticPn ? 6 : 3;
  if (lines && quads >= needed) DrawParallelsAndMeridians(canvas, segments, model == TCalibModel::cmConicConformal);
  if (utmModes && quads >= 3) DrawUTMGrid(canvas);
  // Drawn last, over the lines and the grid.
  if (markers)
    for (std::int32_t i = 0; i < quads; ++i) {
      const TCalQuad& q = data.CalQuads[static_cast<std::size_t>(i)];
      DrawCalibPointMarker(canvas, MapImageToControl({q.MapX, q.MapY}));
    }
}

}  // namespace vek
