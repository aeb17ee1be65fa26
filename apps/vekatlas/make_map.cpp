#include "make_map.h"

#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/dodudu.h>
#include <vek/support/file_names.h>
#include <vek/support/rounding.h>
#include <vek/support/text_file.h>

#include <algorithm>

namespace vek {

namespace {

// The empty map's margin around the rectangle of its bounds (see CreateEmptyMapInMemory).
constexpr int kMargin = 30;

}  // namespace

double GraticuleSpacing(const TGeoBox& Bounds) {
  const double range = std::max(Bounds.LatHigh - Bounds.LatLow, Bounds.LongHigh - Bounds.LongLow);
  for (const double spacing : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0})
    if (range / spacing <= 12) return spacing;
  return 30;
}

double MakeMap(const std::string& CalFile, const TGeoBox& Bounds, int Width, int Height, const std::string& Caption,
               TDatabaseLayer& database) {
  const std::string calName = StripExtension(CalFile) + ".xml";
  const double spacing = GraticuleSpacing(Bounds);
  TDodUdu map;
  map.SetSuppressPaint(true);
  map.CreateAndLoadEmptyMap(
      calName, Bounds.LatLow, Bounds.LongLow, Bounds.LatHigh, Bounds.LongHigh, spacing, spacing, Width, Height,
      [&database](TObject*, TCanvas* canvas, double LatLow, double LongLow, double LatHigh, double LongHigh, int W,
                  int H) {
        // The bounds fill the inner rectangle kMargin..W-kMargin × kMargin..H-kMargin, linearly.
        const double xScale = (W - 2.0 * kMargin) / (LongHigh - LongLow);
        const double yScale = (H - 2.0 * kMargin) / (LatHigh - LatLow);
        database.Draw(
            *canvas, TGeoBox{LatLow, LatHigh, LongLow, LongHigh},
            [&](double lat, double lon, TPoint& p) {
              p = {RoundInt(kMargin + (lon - LongLow) * xScale), RoundInt(H - kMargin - (lat - LatLow) * yScale)};
              return true;
            },
            TLineColours::ltOnPaper);
      });
  // The library wrote the image and a calibration naming it by its full name, with its own
  // caption and no resolution: write the calibration again as the atlas wants it.
  map.CalcExtentsAndResolution();
  TCalibData data = map.CalibData();
  data.MapFName = ExtractFileName(StripExtension(calName) + ".bmp");
  data.Caption = Caption.empty() ? ExtractFileName(StripExtension(calName)) : Caption;
  TTextFile file;
  file.Rewrite(calName);
  WriteRawCalDataToOpenXMLFile(file, true, ExtractFileName(StripExtension(calName)), data, map.CalibModel());
  file.Close();
  return data.Resolution;
}

}  // namespace vek
