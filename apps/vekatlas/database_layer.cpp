#include "database_layer.h"

#include <vek/dodudu/dodudu.h>
#include <vek/platform/canvas.h>

#include <algorithm>

namespace vek {

namespace {

// Line colours by kind ($00BBGGRR).
TColor ColourOf(TgdbItem kind) {
  switch (kind) {
    case TgdbItem::gitLake:
      return 0xC06000;
    case TgdbItem::gitRiver:
      return 0xE0A000;
    case TgdbItem::gitRoad:
      return 0x0000C0;
    case TgdbItem::gitRoute:
      return 0x008000;
    case TgdbItem::gitCity:
      return 0x800080;
    default:
      return 0x00E0FF;
  }
}

// The latitudes and longitudes the window of map shows; the whole globe when a corner of the
// window cannot be converted.
void VisibleWindow(const TDodUdu& map, double& latLow, double& latHigh, double& longLow, double& longHigh) {
  latLow = 90, latHigh = -90, longLow = 180, longHigh = -180;
  for (const TPoint corner :
       {TPoint{0, 0}, TPoint{map.Width(), 0}, TPoint{0, map.Height()}, TPoint{map.Width(), map.Height()}}) {
    const TPoint pixel = map.ControlToMapImage(corner);
    bool latValid = false, longValid = false;
    const double lat = map.CalcLatitude(pixel, latValid), lon = map.CalcLongitude(pixel, longValid);
    if (!latValid || !longValid) {
      latLow = -90, latHigh = 90, longLow = -180, longHigh = 180;
      return;
    }
    latLow = std::min(latLow, lat), latHigh = std::max(latHigh, lat);
    longLow = std::min(longLow, lon), longHigh = std::max(longHigh, lon);
  }
}

}  // namespace

void TDatabaseLayer::Open(const std::string& BaseName) {
  FOpen = false;
  FDB.SetGDBName(BaseName);
  FOpen = true;
}

int TDatabaseLayer::Draw(const TDodUdu& map, TCanvas& canvas) {
  if (!FOpen || map.MapImgFile().empty()) return 0;
  double latLow, latHigh, longLow, longHigh;
  VisibleWindow(map, latLow, latHigh, longLow, longHigh);
  const auto toControl = [&map](const TSCoords& p, TPoint& c) {
    TPoint pixel;
    if (!map.CalcPixelCoords(p.Latit, p.Longit, pixel.X, pixel.Y)) return false;
    c = map.MapImageToControl(pixel);
    return true;
  };
  int drawn = 0;
  TgdbPolygon points;
  canvas.Pen().SetMode(TPenMode::pmCopy);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  for (const std::int32_t entry : FDB.SearchBox(latLow, latHigh, longLow, longHigh)) {
    const TgdbData item = FDB.Data(entry);
    TPoint c;
    if (item.ItemKind == TgdbItem::gitTown) {
      if (!toControl(TSCoords{item.LatLow, item.LongLow}, c)) continue;
      canvas.Pen().SetColor(0);
      canvas.Brush().SetColor(0x00FFFF);
      canvas.Rectangle(c.X - 2, c.Y - 2, c.X + 3, c.Y + 3);
      ++drawn;
      continue;
    }
    if (item.ItemKind == TgdbItem::gitBLOB || item.ItemKind == TgdbItem::gitUndefined) continue;
    if (!FDB.RetrievePolygon(entry, points) || points.empty()) continue;
    canvas.Pen().SetColor(ColourOf(item.ItemKind));
    bool started = false;
    TPoint first;
    for (const TSCoords& p : points) {
      if (!toControl(p, c)) {
        started = false;
        continue;
      }
      if (started) {
        canvas.LineTo(c.X, c.Y);
      } else {
        canvas.MoveTo(c.X, c.Y);
        first = c;
        started = true;
      }
    }
    if (item.Closed && started) canvas.LineTo(first.X, first.Y);
    ++drawn;
  }
  return drawn;
}

}  // namespace vek
