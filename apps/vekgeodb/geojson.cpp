/*
 * Converts between GeoJSON text and database items. On import, ImportGeoJson parses the whole text
 * and makes a list of features: the members of a FeatureCollection, or else the single Feature or
 * bare geometry. For each one, FieldsOf reads the shared properties into a TFeatureFields, and
 * AddGeometry walks the geometry, recursing into GeometryCollections and calling AddItem once per
 * item. An InputError in one feature is recorded as skipped and does not end the import. AddItem
 * changes the shared TFeatureFields, so a kept ID goes to the first item only. On export,
 * ExportGeoJson streams a FeatureCollection, building each feature with FeatureOf and GeometryOf
 * from an entry's data, points or BLOB.
 */
#include "geojson.h"

#include "base64.h"

#include <vek/cli/cli.h>
#include <vek/support/ascii.h>
#include <vek/support/date_time.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

namespace vek {
namespace {

using cli::InputError;
using nlohmann::json;

// What every item of one feature shares.
struct TFeatureFields {
  TgdbData basics;                           ///< name, class, tag, state, altitude, date; ItemId 0 for a new one
  std::optional<TgdbItem> kind;              ///< the "kind" property, when it names a kind
  std::optional<bool> closed;                ///< the "closed" property
  std::optional<std::array<float, 4>> bbox;  ///< the feature's "bbox": west, south, east, north
  TMetaInfo meta;                            ///< a BLOB's "meta"
  std::string content;                       ///< a BLOB's "content", decoded
};

// The bounds for "tag" and "state", so that any 32-bit integer is accepted and anything wider is
// rejected.
constexpr std::int32_t kMinInteger = std::numeric_limits<std::int32_t>::min(),
                       kMaxInteger = std::numeric_limits<std::int32_t>::max();

// Searches the kind names linearly and takes the index of the first match as the enum value.
// Returns nullopt when no name matches, so an unknown "kind" text leaves the kind unset.
std::optional<TgdbItem> KindByName(std::string_view text) {
  for (int k = 0; k < gdbItemCount; ++k)
    if (SameTextAscii(GDB_ITEMNAMES[static_cast<std::size_t>(k)], text)) return static_cast<TgdbItem>(k);
  return std::nullopt;
}

// An absent key gives 0 even when 0 is below lo. The range check is done on the 64-bit value
// before the cast, so a "class" of 300 or -1 raises an InputError instead of wrapping into the
// byte.
template <typename Int>
Int IntegerProperty(const json& props, const char* key, Int lo, Int hi) {
  if (!props.is_object() || !props.contains(key)) return 0;
  const json& v = props[key];
  if (!v.is_number_integer() || v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi)
    throw InputError(std::string("property \"") + key + "\" is not an integer in " + std::to_string(lo) + ".." +
                     std::to_string(hi));
  return static_cast<Int>(v.get<std::int64_t>());
}

// Integers and fractions are both accepted; only an absent key gives the fallback.
double NumberProperty(const json& props, const char* key, double otherwise) {
  if (!props.is_object() || !props.contains(key)) return otherwise;
  const json& v = props[key];
  if (!v.is_number()) throw InputError(std::string("property \"") + key + "\" is not a number");
  return v.get<double>();
}

// An absent key gives the empty text; a key holding a non-string raises, which skips the feature.
std::string TextProperty(const json& props, const char* key) {
  if (!props.is_object() || !props.contains(key)) return "";
  if (!props[key].is_string()) throw InputError(std::string("property \"") + key + "\" is not a string");
  return props[key].get<std::string>();
}

// props may be a null value (a bare geometry, or a Feature without "properties"); every reader
// then returns its default.
TFeatureFields FieldsOf(const json& feature, const json& props, bool keepIds) {
  TFeatureFields f;
  TgdbData& b = f.basics;
  b.Name = TgdbName::FromString(TextProperty(props, "name"));
  b.ClassFlag = IntegerProperty<std::uint8_t>(props, "class", 0, 255);
  b.Tag = IntegerProperty<std::int32_t>(props, "tag", kMinInteger, kMaxInteger);
  b.StateFlag = IntegerProperty<std::int32_t>(props, "state", kMinInteger, kMaxInteger);
  b.Altitude = static_cast<float>(NumberProperty(props, "altitude", 0));
  // Now() is evaluated for every feature, even one that has a "date".
  b.Date = NumberProperty(props, "date", Now());
  // An "id" must lie in 1..max when present. An absent one gives 0, which AddItem reads as "no
  // kept ID".
  if (keepIds) b.ItemId = IntegerProperty<std::int32_t>(props, "id", 1, kMaxInteger);
  // A "kind" that is not a string, or names no kind, is ignored without an error.
  if (props.is_object() && props.contains("kind") && props["kind"].is_string())
    f.kind = KindByName(props["kind"].get<std::string>());
  if (props.is_object() && props.contains("closed")) {
    if (!props["closed"].is_boolean()) throw InputError("property \"closed\" is not true or false");
    f.closed = props["closed"].get<bool>();
  }
  // "bbox" is read from the feature object, not from its properties.
  if (feature.is_object() && feature.contains("bbox")) {
    const json& box = feature["bbox"];
    if (!box.is_array() || box.size() != 4 ||
        !std::all_of(box.begin(), box.end(), [](const json& v) { return v.is_number(); }))
      throw InputError("\"bbox\" is not four numbers");
    // Each number is narrowed to float, the type of the database box.
    f.bbox = {box[0].get<float>(), box[1].get<float>(), box[2].get<float>(), box[3].get<float>()};
  }
  // Only a BLOB feature reads "content" and "meta". A content that does not decode skips the whole
  // feature.
  if (f.kind == TgdbItem::gitBLOB) {
    const std::optional<std::string> content = DecodeBase64(TextProperty(props, "content"));
    if (!content) throw InputError("property \"content\" is not base64");
    f.content = *content;
    const json none;
    // A missing "meta" is replaced by a null value, so each of the five meta texts becomes empty.
    const json& meta = props.contains("meta") ? props["meta"] : none;
    f.meta.Keywords.Assign(TextProperty(meta, "keywords"));
    f.meta.Caption.Assign(TextProperty(meta, "caption"));
    f.meta.FilePath.Assign(TextProperty(meta, "filePath"));
    f.meta.Descriptor.Assign(TextProperty(meta, "descriptor"));
    f.meta.Comment.Assign(TextProperty(meta, "comment"));
  }
  return f;
}

// GeoJSON order is [longitude, latitude]; any third value, such as an altitude, is ignored.
TSCoords Position(const json& p) {
  if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
    throw InputError("a position is not [longitude, latitude]");
  const double lon = p[0].get<double>(), lat = p[1].get<double>();
  // The negated comparisons also reject NaN, because every comparison with NaN is false.
  if (!(lat >= -90 && lat <= 90) || !(lon >= -180 && lon <= 180))
    throw InputError("position [" + p[0].dump() + ", " + p[1].dump() + "] is outside ±180° longitude, ±90° latitude");
  // The result puts latitude first, so [13.4, 52.5] is stored with Latit 52.5 and Longit 13.4.
  return {static_cast<float>(lat), static_cast<float>(lon)};
}

// An empty list gives an empty polygon. One bad position raises, and the whole feature is skipped.
TgdbPolygon Positions(const json& list) {
  if (!list.is_array()) throw InputError("coordinates are not a list of positions");
  TgdbPolygon points;
  for (const json& p : list) points.push_back(Position(p));
  return points;
}

// Adds one item; an ID kept from the feature goes to its first item only.
void AddItem(TGeoDB& db, TFeatureFields& f, TgdbItem kind, const TgdbPolygon& points, bool closed) {
  // Copied so that this item's kind, closed flag and box do not carry over into the next item of
  // the same feature.
  TgdbData basics = f.basics;
  basics.ItemKind = kind;
  basics.Closed = closed;
  // A town's box collapses to its one point. addPoint always passes exactly one position here.
  if (kind == TgdbItem::gitTown) {
    basics.LatLow = basics.LatHigh = points[0].Latit;
    basics.LongLow = basics.LongHigh = points[0].Longit;
  } else if (f.bbox) {
    basics.LongLow = (*f.bbox)[0];
    basics.LatLow = (*f.bbox)[1];
    basics.LongHigh = (*f.bbox)[2];
    basics.LatHigh = (*f.bbox)[3];
  }
  try {
    db.AddRecord(basics, points, f.meta, f.content.data(), static_cast<std::int32_t>(f.content.size()));
  } catch (const EVEKGeoDBError& e) {
    // A library error while a kept ID is taken is turned into an InputError, so only this feature
    // is skipped; any other library error propagates and ends the import.
    if (basics.ItemId > 0 && db.SearchForItemID(basics.ItemId) != 0)
      throw InputError("item ID " + std::to_string(basics.ItemId) + " is taken (import --renumber gives new IDs)");
    throw;
  }
  // Reached only after a successful add, so the second and later items of a multi-part feature get
  // new IDs instead of colliding with the first.
  f.basics.ItemId = 0;
}

// Items of one geometry: the number added.
std::int64_t AddGeometry(TGeoDB& db, const json& g, TFeatureFields& f, std::optional<TgdbItem> kind) {
  // The feature's own kind counts only when it is a line or polygon kind; town, BLOB and undefined
  // give nullopt.
  const std::optional<TgdbItem> pointsKind = f.kind && IsPolygonKind(*f.kind) ? f.kind : std::nullopt;
  // A BLOB or undefined feature without geometry becomes one item with no points. Its box comes
  // from "bbox" in AddItem.
  if (g.is_null() && f.kind && !IsPolygonKind(*f.kind) && *f.kind != TgdbItem::gitTown) {
    AddItem(db, f, *f.kind, {}, false);  // a BLOB or an undefined item
    return 1;
  }
  // A null geometry with a line or polygon kind gives an item with no points. A null geometry with
  // no kind, or with the town kind, falls through and raises "no geometry".
  if (g.is_null() && pointsKind) {
    AddItem(db, f, kind.value_or(*pointsKind), {}, f.closed.value_or(false));  // no points
    return 1;
  }
  if (!g.is_object() || !g.contains("type") || !g["type"].is_string()) throw InputError("no geometry");
  const std::string type = g["type"].get<std::string>();
  // The parts share f, so a kept ID goes to the first item of the first part, and the count is the
  // sum over all parts.
  if (type == "GeometryCollection") {
    if (!g.contains("geometries") || !g["geometries"].is_array()) throw InputError("no geometries");
    std::int64_t n = 0;
    for (const json& part : g["geometries"]) n += AddGeometry(db, part, f, kind);
    return n;
  }
  if (!g.contains("coordinates")) throw InputError(type + " without coordinates");
  const json& c = g["coordinates"];
  auto addPoint = [&](const json& p) {
    // A point of a line or polygon kind is an item of one point of that kind.
    if (pointsKind)
      AddItem(db, f, *pointsKind, {Position(p)}, f.closed.value_or(false));
    else
      AddItem(db, f, TgdbItem::gitTown, {Position(p)}, false);
  };
  // The kind is chosen in this order: the command's kind, then the feature's line or polygon kind,
  // then border for a closed shape and road for an open one. A "closed" property overrides the
  // geometry, so a LineString with "closed": true becomes a closed road.
  auto addLine = [&](const TgdbPolygon& points, bool closed) {
    const TgdbItem k = kind ? *kind : pointsKind ? *pointsKind : closed ? TgdbItem::gitBorder : TgdbItem::gitRoad;
    AddItem(db, f, k, points, f.closed.value_or(closed));
  };
  // Only the outer ring is used; holes are ignored. For example, [[0,0],[1,0],[1,1],[0,0]] becomes
  // three points. The size check keeps a one-point ring intact.
  auto ringOf = [&](const json& polygon) {
    if (!polygon.is_array() || polygon.empty()) throw InputError("a polygon without rings");
    TgdbPolygon ring = Positions(polygon[0]);
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
  };
  // Checks that the coordinates of a Multi form are a list before they are iterated.
  auto parts = [&]() -> const json& {
    if (!c.is_array()) throw InputError(type + " coordinates are not a list");
    return c;
  };
  // For a Point, the coordinates are the position itself, not a list of positions.
  if (type == "Point") {
    addPoint(c);
    return 1;
  }
  if (type == "LineString") {
    addLine(Positions(c), false);
    return 1;
  }
  if (type == "Polygon") {
    addLine(ringOf(c), true);
    return 1;
  }
  if (type == "MultiPoint") {
    for (const json& p : parts()) addPoint(p);
    // Each part adds exactly one item or raises, so the number of parts is the number of items
    // added.
    return static_cast<std::int64_t>(c.size());
  }
  if (type == "MultiLineString") {
    for (const json& l : parts()) addLine(Positions(l), false);
    return static_cast<std::int64_t>(c.size());
  }
  if (type == "MultiPolygon") {
    for (const json& poly : parts()) addLine(ringOf(poly), true);
    return static_cast<std::int64_t>(c.size());
  }
  // Any other type, including a valid GeoJSON type not handled above, skips the feature.
  throw InputError("unknown geometry type '" + type + "'");
}

// The shortest decimal of a Single, as a JSON number.
double Shortest(float v) {
  char buf[32];
  // to_chars without a format writes the shortest decimal that reads back as the same float.
  // Parsing that decimal as a double makes dump print 0.1 for 0.1f instead of 0.10000000149011612.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

// Writes [longitude, latitude], the reverse of the storage order.
json PositionJson(const TSCoords& p) { return json::array({Shortest(p.Longit), Shortest(p.Latit)}); }

// Mirrors AddGeometry, so that an import reproduces the item. A town's location comes from its
// data; the points of polygon kinds are read from the database. A kind with no points, or no
// geometry, is written as null.
json GeometryOf(TGeoDB& db, std::int32_t entry, const TgdbData& d) {
  if (d.ItemKind == TgdbItem::gitTown) return {{"type", "Point"}, {"coordinates", PositionJson(ExtractLocation(d))}};
  if (!IsPolygonKind(d.ItemKind)) return nullptr;
  TgdbPolygon points;
  db.RetrievePolygon(entry, points);
  if (points.empty()) return nullptr;
  // A single point is written as a Point, which the importer reads back with the feature's kind as
  // an item of one point.
  if (points.size() == 1) return {{"type", "Point"}, {"coordinates", PositionJson(points[0])}};
  json list = json::array();
  for (const TSCoords& p : points) list.push_back(PositionJson(p));
  // A closed shape of three or more points gets its first position appended to close the ring. A
  // closed shape of two points stays a LineString, and the "closed" property restores its flag on
  // import.
  if (d.Closed && points.size() >= 3) {
    list.push_back(PositionJson(points[0]));
    return {{"type", "Polygon"}, {"coordinates", json::array({list})}};
  }
  return {{"type", "LineString"}, {"coordinates", list}};
}

json FeatureOf(TGeoDB& db, std::int32_t entry) {
  const TgdbData d = db.Data(entry);
  json props = {{"name", d.Name.ToString()},
                {"kind", std::string(ItemKindName(d.ItemKind))},
                {"id", d.ItemId},
                {"class", d.ClassFlag},
                {"tag", d.Tag},
                {"state", d.StateFlag},
                {"altitude", Shortest(d.Altitude)},
                {"date", d.Date}};
  // "closed" is written only for polygon kinds, where the importer reads it back.
  if (IsPolygonKind(d.ItemKind)) props["closed"] = d.Closed;
  if (d.ItemKind == TgdbItem::gitBLOB) {
    TMetaInfo meta;
    TMemoryStream content;
    db.RetrieveBLOB(entry, meta, content);
    props["meta"] = {{"keywords", meta.Keywords.ToString()},
                     {"caption", meta.Caption.ToString()},
                     {"filePath", meta.FilePath.ToString()},
                     {"descriptor", meta.Descriptor.ToString()},
                     {"comment", meta.Comment.ToString()}};
    // Encoded so that binary content fits in a JSON string.
    props["content"] = EncodeBase64(content.View());
  }
  json feature = {{"type", "Feature"}, {"properties", props}, {"geometry", GeometryOf(db, entry, d)}};
  // These kinds have no geometry, so their box is written here for AddItem to restore on import.
  if (d.ItemKind == TgdbItem::gitBLOB || d.ItemKind == TgdbItem::gitUndefined)
    feature["bbox"] = {Shortest(d.LongLow), Shortest(d.LatLow), Shortest(d.LongHigh), Shortest(d.LatHigh)};
  return feature;
}

}  // namespace

TgdbItem ParseLineKind(std::string_view text) {
  const std::optional<TgdbItem> k = KindByName(text);
  // A town, BLOB or undefined kind is rejected as well as an unknown name.
  if (!k || !IsPolygonKind(*k))
    throw InputError("--kind must be border, city, lake, river, road or route, not '" + std::string(text) + "'");
  return *k;
}

TGeoJsonImport ImportGeoJson(TGeoDB& db, std::string_view text, std::optional<TgdbItem> kind, bool keepIds,
                             TProgressBar& bar) {
  json doc;
  try {
    // A syntax error fails the whole import; it is not one skipped feature.
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw InputError(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
    throw InputError("not GeoJSON: the top level is not an object with a \"type\"");
  // Pointers into doc, which outlives the loop that uses them.
  std::vector<const json*> features;
  const std::string type = doc["type"].get<std::string>();
  if (type == "FeatureCollection") {
    if (!doc.contains("features") || !doc["features"].is_array())
      throw InputError("not GeoJSON: a FeatureCollection without \"features\"");
    for (const json& f : doc["features"]) features.push_back(&f);
  } else {
    features.push_back(&doc);
  }
  TGeoJsonImport result;
  for (std::size_t i = 0; i < features.size(); ++i) {
    const json& f = *features[i];
    try {
      if (!f.is_object()) throw InputError("not an object");
      // An object whose type is not "Feature" is treated as a bare geometry with no properties.
      const bool isFeature = f.contains("type") && f["type"] == "Feature";
      const json none;
      const json& props = isFeature && f.contains("properties") ? f["properties"] : none;
      // A Feature without "geometry" gets a null value. Only the kinds handled at the top of
      // AddGeometry accept that.
      const json& geometry = isFeature ? (f.contains("geometry") ? f["geometry"] : none) : f;
      TFeatureFields fields = FieldsOf(f, props, keepIds);
      result.Added += AddGeometry(db, geometry, fields, kind);
    } catch (const InputError& e) {
      // Features are numbered from 1.
      result.Skipped.push_back("feature " + std::to_string(i + 1) + ": " + e.what());
    }
    bar.Show(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(features.size()));
  }
  return result;
}

std::vector<std::string> ExportGeoJson(TGeoDB& db, std::ostream& out, TProgressBar& bar) {
  std::vector<std::string> skipped;
  auto skip = [&](std::int32_t e, const std::string& why) {
    skipped.push_back("entry " + std::to_string(e) + " (ID " + std::to_string(db.Data(e).ItemId) + "): " + why);
  };
  // Written piece by piece, so each feature is dumped and written as soon as it is built, one per
  // line.
  out << "{\"type\": \"FeatureCollection\", \"features\": [\n";
  bool first = true;
  // Entries are numbered from 1 to NumEntries.
  for (std::int32_t e = 1; e <= db.NumEntries(); ++e) {
    bar.Show(e, db.NumEntries());
    // Damage is checked before the entry is read, so a damaged entry is only named.
    if (const std::string damage = db.EntryDamage(e); !damage.empty()) {
      skip(e, damage);
      continue;
    }
    json feature;
    try {
      feature = FeatureOf(db, e);
    } catch (const EVEKGeoDBError& error) {  // its data became unreadable after the open
      skip(e, error.what());
      continue;
    }
    // The separator goes before every feature but the first, so a skipped entry leaves no stray
    // comma.
    out << (first ? "" : ",\n") << feature.dump();
    first = false;
  }
  out << "\n]}\n";
  return skipped;
}

}  // namespace vek
