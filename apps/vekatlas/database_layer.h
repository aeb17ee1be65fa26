#pragma once
// The items of a geographic database drawn over the map: borders, lakes, rivers, roads and
// routes as lines, towns as small squares, found with the database's window search over the
// part of the map the window shows.

#include <vek/geodb/geodb.h>

#include <memory>
#include <string>

namespace vek {

class TCanvas;
class TDodUdu;

class TDatabaseLayer {
 public:
  /// Opens the database BaseName (an existing one); raises the database's errors.
  void Open(const std::string& BaseName);
  /// Whether a database is open.
  bool IsOpen() const { return FOpen; }
  /// Draws the items that meet the window of map on canvas (control pixels). Returns the number
  /// of items drawn.
  int Draw(const TDodUdu& map, TCanvas& canvas);

 private:
  TGeoDB FDB;
  bool FOpen = false;
};

}  // namespace vek
