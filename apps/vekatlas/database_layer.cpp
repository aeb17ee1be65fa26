#include "database_layer.h"

#include <vek/dodudu/dodudu.h>
#include <vek/platform/canvas.h>

#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <filesystem>

namespace vek {

namespace {

// Line colours by kind ($00BBGGRR).
TColor ColourOf(TgdbItem kind, TLineColours colours) {
  const bool paper = colours == TLineColours::ltOnPaper;
  switch (kind) {
    case TgdbItem::gitLake:
      return paper ? 0xFF0000 : 0xC06000;  // blue
    case TgdbItem::gitRiver:
      return paper ? 0x808000 : 0xE0A000;  // teal : light blue
    case TgdbItem::gitRoad:
      return paper ? 0x000080 : 0x0000C0;  // maroon : red
    case TgdbItem::gitRoute:
      return 0x008000;  // green
    case TgdbItem::gitCity:
      return 0x800080;  // purple
    default:
      return paper ? 0x800000 : 0x0080FF;  // navy : orange
  }
}

// The latitudes and longitudes the window of map shows; the whole globe when a corner of the
// window cannot be converted.
TGeoBox VisibleWindow(const TDodUdu& map) {
  TGeoBox box{90, -90, 180, -180};
  for (const TPoint corner :
       {TPoint{0, 0}, TPoint{map.Width(), 0}, TPoint{0, map.Height()}, TPoint{map.Width(), map.Height()}}) {
    const TPoint pixel = map.ControlToMapImage(corner);
    bool latValid = false, longValid = false;
    const double lat = map.CalcLatitude(pixel, latValid), lon = map.CalcLongitude(pixel, longValid);
    if (!latValid || !longValid) return {-90, 90, -180, 180};
    box = {std::min(box.LatLow, lat), std::max(box.LatHigh, lat), std::min(box.LongLow, lon),
           std::max(box.LongHigh, lon)};
  }
  return box;
}

}  // namespace

void TDatabaseLayer::Open(const std::string& BaseName) {
  // Opening a database creates the files that are missing: a mistyped name must not.
  const std::string items = StripExtension(BaseName) + ".vekgds";
  if (!std::filesystem::is_regular_file(items))
    throw EVEKGeoDBError("no database " + BaseName + " (its item file " + items + " is missing)");
  FOpen = false;
  FCache.clear();
  FDB.SetGDBName(BaseName);
  FOpen = true;
}

const TgdbPolygon* TDatabaseLayer::Points(std::int32_t entry, const TgdbData& item) {
  TCachedPoints& cached = FCache[item.ItemId];
  if (cached.BlobOffset == item.BlobOffset && cached.NumPoints == item.NumPoints && !cached.Points.empty())
    return &cached.Points;
  cached = {item.BlobOffset, item.NumPoints, {}};
  if (!FDB.RetrievePolygon(entry, cached.Points)) cached.Points.clear();
  return cached.Points.empty() ? nullptr : &cached.Points;
}

int TDatabaseLayer::Draw(TCanvas& canvas, const TGeoBox& Window, const TToCanvas& toCanvas, TLineColours colours) {
  if (!FOpen) return 0;
  // The window search answers from the database's snapshot in memory, which the database brings
  // up to date on its next file access when another process has written: one read per paint
  // keeps the snapshot (and so the cached points) current.
  if (FDB.NumEntries() > 0) {
    TgdbPolygon probe;
    try {
      FDB.RetrievePolygon(1, probe);
    } catch (const EVEKGeoDBError&) {
      // The first item was deleted meanwhile: the snapshot is fresh all the same.
    }
  }
  int drawn = 0;
  canvas.Pen().SetMode(TPenMode::pmCopy);
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  for (const std::int32_t entry : FDB.SearchBox(Window.LatLow, Window.LatHigh, Window.LongLow, Window.LongHigh)) {
    const TgdbData item = FDB.Data(entry);
    TPoint c;
    if (item.ItemKind == TgdbItem::gitTown) {
      if (!toCanvas(item.LatLow, item.LongLow, c)) continue;
      canvas.Pen().SetColor(0);
      canvas.Brush().SetColor(0x00FFFF);
      canvas.Rectangle(c.X - 2, c.Y - 2, c.X + 3, c.Y + 3);
      ++drawn;
      continue;
    }
    if (item.ItemKind == TgdbItem::gitBLOB || item.ItemKind == TgdbItem::gitUndefined) continue;
    const TgdbPolygon* points = Points(entry, item);
    if (points == nullptr) continue;
    canvas.Pen().SetColor(ColourOf(item.ItemKind, colours));
    bool started = false;
    TPoint first;
    for (const TSCoords& p : *points) {
      if (!toCanvas(p.Latit, p.Longit, c)) {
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

int TDatabaseLayer::Draw(const TDodUdu& map, TCanvas& canvas) {
  if (!FOpen || map.MapImgFile().empty()) return 0;
  const auto toControl = [&map](double lat, double lon, TPoint& c) {
    TPoint pixel;
    if (!map.CalcPixelCoords(lat, lon, pixel.X, pixel.Y)) return false;
    c = map.MapImageToControl(pixel);
    return true;
  };
  return Draw(canvas, VisibleWindow(map), toControl, TLineColours::ltOverImage);
}

}  // namespace vek
