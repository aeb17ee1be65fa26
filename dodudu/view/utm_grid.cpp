// The UTM grid in the picture (maps calibrated with the UTM model): lines of constant northing
// and easting, clipped to the image's area in the window.

#include <vek/dodudu/dodudu.h>

#include <vek/geobasics/utm.h>
#include <vek/support/numeric.h>
#include <vek/support/rounding.h>
#include <vek/support/sline.h>

#include "grid_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The range of values v whose grid line crosses the rows (or columns) lo..hi, from the rows at
// which two values vA and vB cross at either end of the image (rows are affine in v on a UTM
// map); unbounded when that cannot be told.
std::pair<double, double> VisibleValues(double vA, double vB, std::int32_t rowA0, std::int32_t rowB0,
                                        std::int32_t rowA1, std::int32_t rowB1, double lo, double hi) {
  double low = kInf, high = -kInf;
  for (const auto& [ra, rb] : {std::pair{rowA0, rowB0}, std::pair{rowA1, rowB1}}) {
    if (ra == rb || vA == vB) return {-kInf, kInf};
    for (const double row : {lo, hi}) {
      const double v = vA + (row - ra) * (vB - vA) / (double(rb) - ra);
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  const double margin = 0.1 * (high - low);
  return {low - margin, high + margin};
}

}  // namespace

void TDodUdu::DrawUTMGrid(TCanvas& canvas) {
  const TCalibData& data = FCalibration.CalibData();
  const TCornerArray& k = data.Corners;
  auto utm = [&](TCorners c, double& easting, double& northing) {
    std::int32_t zone = 0;
    LatLongToUTM(k[c].Latit, k[c].Longit, data.Ellipsoid, zone, easting, northing);
  };
  double eTL = 0, nTL = 0, eBL = 0, nBL = 0, eBR = 0, nBR = 0;
  utm(TCorners::gcoTopLeft, eTL, nTL);
  utm(TCorners::gcoBottomLeft, eBL, nBL);
  utm(TCorners::gcoBottomRight, eBR, nBR);
  double f = 0;
  if (FUTMGridDist < 1) {
    f = 1 / Round125(std::fabs(nTL - nBL) / 10);
    if (f > 1) f = 1;
  } else {
    f = 1.0 / FUTMGridDist;
  }
  // The image's area in the window: the lines end at the image's edges whatever the view.
  const std::int32_t imgW = MapImgWidth(), imgH = MapImgHeight();
  const TPoint c0 = MapImageToControl({0, 0}), c1 = MapImageToControl({imgW, imgH});
  const double left = std::max(c0.X, 0), top = std::max(c0.Y, 0);
  const double right = std::min(c1.X, FPicW), bottom = std::min(c1.Y, FPicH);
  if (left > right || top > bottom) return;
  canvas.Pen().SetColor(FColorGratLine);
  auto drawClipped = [&](TPoint a, TPoint b) {
    TSLine line;
    line.LineFrom2Points(a.X, a.Y, b.X, b.Y);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!line.ClipBox(left, top, right, bottom, x1, y1, x2, y2)) return;
    canvas.MoveTo(RoundInt(x1), RoundInt(y1));
    canvas.LineTo(RoundInt(x2), RoundInt(y2));
  };
  const double maxLines = 2.0 * std::max(FPicW, FPicH);
  // The window's rows and columns in map-image pixels.
  const double winTop = FTopLeft.Y, winBottom = FTopLeft.Y + FPicH / FMagnify;
  const double winLeft = FTopLeft.X, winRight = FTopLeft.X + FPicW / FMagnify;
  const double step = 1 / f;

  const auto [nLow, nHigh] = VisibleValues(
      nBL, nTL, FCalibration.CalcUTMyFromNorthingX(nBL, 0), FCalibration.CalcUTMyFromNorthingX(nTL, 0),
      FCalibration.CalcUTMyFromNorthingX(nBL, imgW), FCalibration.CalcUTMyFromNorthingX(nTL, imgW), winTop, winBottom);
  gridlines::ForEach(std::trunc(f * nBL) / f, step, nTL + step, nLow, nHigh, maxLines, [&](double N) {
    drawClipped(MapImageToControl({0, FCalibration.CalcUTMyFromNorthingX(N, 0)}),
                MapImageToControl({imgW, FCalibration.CalcUTMyFromNorthingX(N, imgW)}));
  });
  const auto [eLow, eHigh] = VisibleValues(
      eBL, eBR, FCalibration.CalcUTMxFromEastingY(eBL, 0), FCalibration.CalcUTMxFromEastingY(eBR, 0),
      FCalibration.CalcUTMxFromEastingY(eBL, imgH), FCalibration.CalcUTMxFromEastingY(eBR, imgH), winLeft, winRight);
  gridlines::ForEach(std::trunc(f * eBL) / f, step, eBR, eLow, eHigh, maxLines, [&](double E) {
    drawClipped(MapImageToControl({FCalibration.CalcUTMxFromEastingY(E, 0), 0}),
                MapImageToControl({FCalibration.CalcUTMxFromEastingY(E, imgH), imgH}));
  });
}

}  // namespace vek
