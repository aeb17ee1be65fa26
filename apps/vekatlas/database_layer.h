#pragma once
// The items of a geographic database drawn over a map: borders, lakes, rivers, roads and routes
// as lines, towns as small squares, found with the database's window search over the part of
// the map that is drawn. The same drawing serves the map control's render event (the window it
// shows) and the maps vekatlas generates (their whole latitude/longitude rectangle).
//
// The points of the items are read from the database once and kept in memory (a paint reads
// none): reading them is a file access per item, which would make every paint of a few thousand
// coastlines take tens of milliseconds. Each Draw lets the database catch up with what other
// processes wrote; an item whose record changed (its points replaced) is read again.

#include <vek/geodb/geodb.h>
#include <vek/support/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vek {

class TCanvas;
class TDodUdu;

/// A latitude/longitude rectangle in degrees.
struct TGeoBox {
  double LatLow, LatHigh, LongLow, LongHigh;
};

/// Where a position (degrees) falls on the canvas; false when it cannot be converted.
using TToCanvas = std::function<bool(double Latitude, double Longitude, TPoint& Pixel)>;

/// The line colours: ltOverImage for lines over photographs and scans (bright), ltOnPaper for
/// the white background of a generated map (dark, and all of the 16 standard colours, so that a
/// 4-bit map keeps them exactly).
enum class TLineColours { ltOverImage, ltOnPaper };

class TDatabaseLayer {
 public:
  /// Opens the existing database BaseName (with or without extension). Raises EVEKGeoDBError
  /// when its item file (.vekgds) does not exist (nothing is created), and the database's errors.
  void Open(const std::string& BaseName);
  /// Whether a database is open.
  bool IsOpen() const { return FOpen; }
  /// Draws the items that meet Window on canvas, each point placed by toCanvas (points it cannot
  /// place break the line). Returns the number of items drawn; 0 without an open database.
  int Draw(TCanvas& canvas, const TGeoBox& Window, const TToCanvas& toCanvas, TLineColours colours);
  /// Draws the items that meet the window map shows (the whole globe when a corner of the
  /// window has no position) in control pixels, with the ltOverImage colours; nothing when
  /// map has no image.
  int Draw(const TDodUdu& map, TCanvas& canvas);

 private:
  // The points of an item as last read, with what its record said of them then.
  struct TCachedPoints {
    std::int32_t BlobOffset = -1, NumPoints = 0;
    TgdbPolygon Points;
  };
  // The points of item, from the cache or read from the database (null when they cannot be).
  const TgdbPolygon* Points(std::int32_t entry, const TgdbData& item);

  TGeoDB FDB;
  bool FOpen = false;
  std::unordered_map<std::int32_t, TCachedPoints> FCache;  // by item ID
};

}  // namespace vek
