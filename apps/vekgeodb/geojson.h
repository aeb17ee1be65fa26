#pragma once
// GeoJSON import into and export from a TGeoDB, for vekgeodb.

#include <vek/geodb/geodb.h>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress_bar.h"

namespace vek {

/// What an import did: the number of items added and one line per feature that was skipped.
struct TGeoJsonImport {
  std::int64_t Added = 0;
  std::vector<std::string> Skipped;
};

/// Adds the features of a GeoJSON text (a FeatureCollection, a Feature or a bare geometry) to an
/// open database. Point → town; LineString → road; Polygon → border (its outer ring, closed; the
/// repeated last position is dropped); the Multi forms give one item per part. The kind of lines
/// and polygons is `kind` when given, else the feature's "kind" property when it names a line or
/// polygon kind (then a Point is an item of one point, and a feature without geometry one of none),
/// else the default above; "kind" BLOB or Undefined gives such an item (without geometry; its box
/// from the feature's "bbox"). Properties read: "name", "class", "tag", "state", "altitude",
/// "date" (a TDateTime number; default now), "closed", "id" (kept when keepIds: the item gets this
/// ID, and a feature whose ID is taken is skipped), and for a BLOB "content" (base64) and "meta"
/// (keywords, caption, filePath, descriptor, comment). A feature that cannot be stored (no or an
/// unknown geometry, a position that is not [longitude, latitude] within ±180, ±90, a bad property)
/// is skipped and listed. Raises cli::InputError when the text is not GeoJSON at all.
TGeoJsonImport ImportGeoJson(TGeoDB& db, std::string_view text, std::optional<TgdbItem> kind, bool keepIds,
                             TProgressBar& bar);

/// Writes every sound item as a feature of a FeatureCollection, one feature per line, so that an
/// import into an empty database gives the same items back field by field: towns as Points, closed
/// polygon kinds of 3 or more points as Polygons, other polygon kinds as LineStrings (one point: a
/// Point; none: no geometry), BLOBs and undefined items without geometry but with their "bbox".
/// Properties: "name", "kind", "id", "class", "tag", "state", "altitude", "date", for polygon
/// kinds "closed", for BLOBs "meta" and "content" (base64). Entries that EntryDamage calls damaged
/// or whose data cannot be read are left out; returns one line for each ("entry E (ID I): why").
std::vector<std::string> ExportGeoJson(TGeoDB& db, std::ostream& out, TProgressBar& bar);

/// The line or polygon kind named by text (border, city, lake, river, road, route; any letter
/// case). Raises cli::InputError for another text.
TgdbItem ParseLineKind(std::string_view text);

}  // namespace vek
