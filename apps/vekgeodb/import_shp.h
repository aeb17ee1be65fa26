#pragma once
// Shapefile import into a TGeoDB, for vekgeodb (through shapelib).

#include <vek/geodb/geodb.h>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "progress_bar.h"

namespace vek {

/// How shapes become items.
struct TShpImportOptions {
  std::optional<TgdbItem> Kind;  ///< kind of polygons and polylines; default border (polygons), road (polylines)
  std::string NameField;         ///< attribute (.dbf) field that names the items; empty: no names
};

/// What an import did: the number of items added and one line per shape that was skipped.
struct TShpImport {
  std::int64_t Added = 0;
  std::vector<std::string> Skipped;  ///< "shape N: reason", N counted from 1
};

/// Adds the shapes of the shapefile ShpName (with its .shx, and its .dbf when NameField is
/// given) to an open database, with longitude as x and latitude as y:
///   - polygons: every outer ring is one closed item (border, or Kind); the repeated closing
///     point is dropped; the holes of a polygon with several rings (rings drawn counter-clockwise)
///     are left out;
///   - polylines: every part is one open item (road, or Kind);
///   - points and multipoints: one town per point.
/// The Z and M variants count as their plain forms. A shape that cannot be read, has an
/// unsupported type (multipatch), a part with too few points (polygons 3, polylines 2) or a
/// position outside ±90° / ±180° (or not finite) is skipped and listed; null shapes are passed
/// over. Raises cli::InputError when the file cannot be opened or the name field does not exist.
TShpImport ImportShapefile(TGeoDB& db, const std::string& ShpName, const TShpImportOptions& options, TProgressBar& bar);

/// The command `import-shp DB FILE.shp [--kind K] [--name-field F]`: imports into an existing
/// database, prints the count on out and the skipped shapes on err. Returns 0, or 2 when shapes
/// were skipped.
int ImportShpCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace vek
