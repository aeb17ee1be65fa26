// Empty maps: a blank bitmap for a latitude/longitude rectangle, with a frame and a labelled
// graticule, calibrated so that it works like a scanned map.

#include <vek/dodudu/dodudu.h>

#include <vek/dodudu/calibration_file.h>
#include <vek/support/degree_text.h>
#include <vek/support/file_names.h>
#include <vek/support/numeric.h>
#include <vek/support/rounding.h>
#include <vek/support/text_file.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vek {

namespace {

// Builds a blank bitmap for a latitude/longitude rectangle and calibrates it so the control treats
// it like a scanned map. Both public entries first check the raw request with CheckEmptyMapRange,
// then Normalise orders the ranges and fixes the spacings and size. DrawEmptyMapGraticule draws
// frames, lines and labels. EmptyMapCalibration gives nine calibration points whose pixels lie on
// the same inner frame when the graticule is drawn, so the drawing and the calibration must agree
// on the 30-pixel margin. CreateEmptyMapInMemory hands the bitmap and calibration straight to the
// control; CreateAndLoadEmptyMap writes a bitmap and an XML calibration file and loads them back.
constexpr int kMargin = 30;        // the graticule's margin on every side
constexpr int kOuterFrame = 26;    // the dotted outer frame
constexpr int kLatLabelGap = 36;   // latitude labels from the left and right edges
constexpr int kLongLabelGap = 24;  // longitude labels above the top and below the bottom frame
constexpr TColor kGridColour = 0xC0C0C0;
constexpr std::string_view kCalDataID = "VEK_dodudu_caldata";
// Limit per direction checked by CheckEmptyMapRange; it also bounds the drawing loops, which run
// about range / spacing times.
constexpr double kMaxGraticuleLines = 100000;

// The normalised request: ordered ranges, positive spacings, at least 100 × 100 pixels.
struct EmptyMapFrame {
  // Degrees, ordered by Normalise; with CheckEmptyMapRange refusing equal bounds, each Low is
  // below its High, and both spacings are above 0.
  double LatLow, LongLow, LatHigh, LongHigh, dLat, dLong;
  // Pixels, at least 100 each, so the two 30-pixel margins leave an inner area of at least 40
  // pixels.
  int W, H;
};

// Expects values already checked, since a NaN would pass the comparisons unchanged. Example: (10,
// 5, -10, 20, 0, 2.5, 50, 300) gives latitudes -10..10, longitudes 5..20, dLat 1, dLong 2.5 and
// 100 × 300 pixels.
EmptyMapFrame Normalise(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat, double dLong,
                        std::int32_t Wid, std::int32_t Hgt) {
  if (LatLow > LatHigh) ExChange(LatLow, LatHigh);
  if (LongLow > LongHigh) ExChange(LongLow, LongHigh);
  // The same replacement spacing that CheckEmptyMapRange assumes when it counts lines.
  if (dLat <= 0) dLat = 1.0;
  if (dLong <= 0) dLong = 1.0;
  return {LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, std::max(Wid, 100), std::max(Hgt, 100)};
}

}  // namespace

// The format depends only on the spacing, so all labels of one direction share it: 0.05 gives
// degrees, minutes and seconds, 2 gives plain degrees, and 0.5 gives degrees and minutes.
std::string EmptyMapLabel(double Value, double Spacing, bool Latitude) {
  const TDegreeFormat format = Spacing <= 0.06                      ? TDegreeFormat::dfDegMinSec
                               : Spacing == std::nearbyint(Spacing) ? TDegreeFormat::dfDecimal
                                                                    : TDegreeFormat::dfDegMin;
  // Zero counts as north or east; the letter carries the sign, so the number is printed as an
  // absolute value.
  const char* hemisphere = Latitude ? (Value < 0 ? " S " : " N ") : (Value < 0 ? " W " : " E ");
  return " " + DegreeToStr(std::fabs(Value), format, 0) + hemisphere;
}

// Works on the raw arguments before Normalise, so the order of the bounds does not matter and the
// line counts use absolute ranges; it raises before any state changes.
void TDodUdu::CheckEmptyMapRange(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                                 double dLong) const {
  for (const double v : {LatLow, LongLow, LatHigh, LongHigh, dLat, dLong})
    if (!std::isfinite(v)) Raise("cannot create an empty map: a bound or spacing is not a finite number");
  // Equal bounds would make the projection in DrawEmptyMapGraticule divide by a zero range.
  if (LatLow == LatHigh || LongLow == LongHigh)
    Raise("cannot create an empty map: the latitude and the longitude range must not be empty");
  // A spacing so fine that the graticule would take hours to draw (or never end) is as absurd.
  const double latLines = std::fabs(LatHigh - LatLow) / (dLat > 0 ? dLat : 1.0);
  const double longLines = std::fabs(LongHigh - LongLow) / (dLong > 0 ? dLong : 1.0);
  if (latLines > kMaxGraticuleLines || longLines > kMaxGraticuleLines)
    Raise("cannot create an empty map: more than 100000 graticule lines in one direction");
}

namespace {

// Frame, graticule and labels of the generated bitmap.
void DrawEmptyMapGraticule(TCanvas& c, const EmptyMapFrame& f) {
  const int W = f.W, H = f.H;
  // Solid inner frame on the margin; graticule lines that would land on it are skipped below.
  c.MoveTo(kMargin, kMargin);
  for (const TPoint p : {TPoint{W - kMargin, kMargin}, TPoint{W - kMargin, H - kMargin}, TPoint{kMargin, H - kMargin},
                         TPoint{kMargin, kMargin}})
    c.LineTo(p.X, p.Y);
  // Dotted outer frame 4 pixels outside the inner one.
  c.Pen().SetStyle(TPenStyle::psDot);
  c.MoveTo(kOuterFrame, kOuterFrame);
  for (const TPoint p : {TPoint{W - kOuterFrame, kOuterFrame}, TPoint{W - kOuterFrame, H - kOuterFrame},
                         TPoint{kOuterFrame, H - kOuterFrame}, TPoint{kOuterFrame, kOuterFrame}})
    c.LineTo(p.X, p.Y);
  c.Pen().SetStyle(TPenStyle::psDash);
  c.Pen().SetColor(kGridColour);
  // Lines are counted from the first instead of summed, so that no rounding drift accumulates.
  const double firstLat = f.dLat * std::trunc(f.LatLow / f.dLat);
  for (double i = 0;; ++i) {
    const double phi = firstLat + i * f.dLat;
    if (!(phi < f.LatHigh)) break;
    // Linear, north up: LatLow maps to H - 30 and LatHigh to 30. Example: H 400, range 40..50, phi
    // 45 gives 400 - RoundInt(0.5 × 340) - 30 = 200.
    const int y = H - RoundInt((phi - f.LatLow) / (f.LatHigh - f.LatLow) * (H - 2 * kMargin)) - kMargin;
    // Lines on or outside the inner frame get neither a line nor a label.
    if (y <= kMargin || y >= H - kMargin) continue;
    c.MoveTo(kMargin, y);
    c.LineTo(W - kMargin, y);
    const std::string label = EmptyMapLabel(phi, f.dLat, true);
    const int w = c.TextWidth(label), h = c.TextHeight(label);
    // Each label is centred vertically on its line, once kLatLabelGap from the left edge and once
    // right-aligned kLatLabelGap from the right edge.
    c.TextOut(kLatLabelGap, y - h / 2, label);
    c.TextOut(W - w - kLatLabelGap, y - h / 2, label);
  }
  const double firstLong = f.dLong * std::trunc(f.LongLow / f.dLong);
  for (double i = 0;; ++i) {
    const double lambda = firstLong + i * f.dLong;
    if (!(lambda < f.LongHigh)) break;
    // Linear from west to east: LongLow maps to x 30 and LongHigh to W - 30.
    const int x = RoundInt((lambda - f.LongLow) / (f.LongHigh - f.LongLow) * (W - 2 * kMargin)) + kMargin;
    if (x <= kMargin || x >= W - kMargin) continue;
    c.MoveTo(x, kMargin);
    c.LineTo(x, H - kMargin);
    const std::string label = EmptyMapLabel(lambda, f.dLong, false);
    const int w = c.TextWidth(label), h = c.TextHeight(label);
    // Centred on the line; the top label's bottom sits at kLongLabelGap and the bottom label
    // starts kLongLabelGap above the bottom edge.
    c.TextOut(x - w / 2, kLongLabelGap - h, label);
    c.TextOut(x - w / 2, H - kLongLabelGap, label);
  }
}

// The calibration of the generated map: corners and a 3 × 3 grid of points over the inner
// rectangle (with margin) or the whole bitmap.
TCalibData EmptyMapCalibration(const EmptyMapFrame& f, bool margin, std::string MapFName) {
  TCalibData d;
  d.MapFName = std::move(MapFName);
  d.Caption = "Map generated by TDodUdu";
  d.Ellipsoid = TGeoEllipsoid::gelWGS84;
  d.Corners[TCorners::gcoTopLeft] = {f.LatHigh, f.LongLow};
  d.Corners[TCorners::gcoBottomLeft] = {f.LatLow, f.LongLow};
  d.Corners[TCorners::gcoBottomRight] = {f.LatLow, f.LongHigh};
  d.Corners[TCorners::gcoTopRight] = {f.LatHigh, f.LongHigh};
  d.Resolution = 0;
  d.NumCalLines = 0;
  // Nine points stored row by row from the south: index 3 × (i − 1) + (j − 1), with i for latitude
  // and j for longitude, so point 0 is the south-west corner and point 8 the north-east.
  d.NumCalQuads = 9;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      TCalQuad& q = d.CalQuads[static_cast<std::size_t>(3 * (i - 1) + j - 1)];
      q.Latitude = f.LatLow + (i - 1) * (f.LatHigh - f.LatLow) / 2;
      q.Longitude = f.LongLow + (j - 1) * (f.LongHigh - f.LongLow) / 2;
      if (margin) {
        // With margin the points lie on the inner frame and its middle lines, as
        // DrawEmptyMapGraticule projects them: W 400 gives x 30, 200, 370, and H 300 gives y 270,
        // 150, 30.
        q.MapX = RoundInt((f.W - 60.0) * (j - 1) / 2 + 30);
        q.MapY = RoundInt(f.H - 30 - (f.H - 60.0) * (i - 1) / 2);
      } else {
        // Without margin the points span the whole bitmap, x from 0 to W and y from H up to 0.
        q.MapX = RoundInt(f.W * (j - 1) / 2.0);
        q.MapY = RoundInt(f.H - f.H * (i - 1) / 2.0);
      }
    }
  return d;
}

}  // namespace

void TDodUdu::CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                                     double dLong, std::int32_t Wid, std::int32_t Hgt, bool ShowGrid,
                                     TOnDrawMapDataEvent OnDrawMapData) {
  // Checked before anything is allocated or changed, so a refused request leaves the control as it
  // was.
  CheckEmptyMapRange(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong);
  const EmptyMapFrame f = Normalise(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt);
  TBitmap bitmap(f.W, f.H);
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  // ShowGrid also chooses the calibration's margin below, so the points follow the drawn frame or
  // the bitmap's edges.
  if (ShowGrid) DrawEmptyMapGraticule(bitmap.Canvas(), f);
  // The host draws after the graticule, on top of it.
  if (OnDrawMapData) OnDrawMapData(this, &bitmap.Canvas(), f.LatLow, f.LongLow, f.LatHigh, f.LongHigh, f.W, f.H);
  // Taking the bitmap and the calibration steps would each repaint; they run with painting held
  // off, and Paint runs once after all are in place.
  WithoutRepaint([&] {
    SetMapBitMap(bitmap);
    FCalibration.ClearCalibData();
    FCalibration.SetCalibModel(TCalibModel::cmEquiRect);
    // The calibration's map name matches the name SetMapBitMap gives the image.
    FCalibration.SetCalibData(EmptyMapCalibration(f, ShowGrid, std::string(UnknownMapName)));
    FCalibration.RecalcCalibration();
  });
  Paint();
}

void TDodUdu::CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow, double LatHigh,
                                    double LongHigh, double dLat, double dLong, std::int32_t Wid, std::int32_t Hgt,
                                    TOnDrawMapDataEvent OnDrawMapData) {
  CheckEmptyMapRange(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong);
  const EmptyMapFrame f = Normalise(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt);
  // Both files take FName's stem, so "maps/area.png" gives "maps/area.xml" and "maps/area.bmp".
  const std::string calName = StripExtension(FName) + ".xml";
  const std::string bmpName = StripExtension(calName) + ".bmp";
  {
    // The bitmap exists only in this block, so it is written to disk and released before the
    // calibration file is loaded.
    TBitmap bitmap(f.W, f.H);
    bitmap.SetPixelFormat(TPixelFormat::pf4bit);
    DrawEmptyMapGraticule(bitmap.Canvas(), f);
    if (OnDrawMapData) OnDrawMapData(this, &bitmap.Canvas(), f.LatLow, f.LongLow, f.LatHigh, f.LongHigh, f.W, f.H);
    bitmap.SaveToFile(bmpName);
  }
  // Clears the old calibration with painting held off; the picture is repainted once at the end.
  WithoutRepaint([&] { FCalibration.ClearCalibData(); });
  TTextFile file;
  file.Rewrite(calName);
  // Margin is true because this bitmap always has the frame and graticule; the block names
  // bmpName, which loading reads back as the map image.
  WriteRawCalDataToOpenXMLFile(file, true, kCalDataID, EmptyMapCalibration(f, true, bmpName),
                               TCalibModel::cmBiquadraticPn);
  file.Close();
  // Loading the block also loads the bitmap it names, so this one call replaces both the image and
  // the calibration.
  WithoutRepaint([&] { LoadCalDataFromXML(calName, kCalDataID); });
  Paint();
}

}  // namespace vek
