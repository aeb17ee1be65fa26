#include "geojson.h"

#include <vek/cli/cli.h>
#include <vek/support/ascii.h>
#include <vek/support/date_time.h>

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
  TgdbName name;
  std::uint8_t classNumber = 0;
  std::int32_t tag = 0, state = 0;
  float altitude = 0;
  TDateTime date = 0;
  std::optional<TgdbItem> lineKind;
};

std::optional<TgdbItem> KindByName(std::string_view text) {
  for (int k = 0; k < gdbItemCount; ++k)
    if (SameTextAscii(GDB_ITEMNAMES[static_cast<std::size_t>(k)], text)) return static_cast<TgdbItem>(k);
  return std::nullopt;
}

template <typename Int>
Int IntegerProperty(const json& props, const char* key, Int lo, Int hi) {
  if (!props.is_object() || !props.contains(key)) return 0;
  const json& v = props[key];
  if (!v.is_number_integer() || v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi)
    throw InputError(std::string("property \"") + key + "\" is not an integer in " + std::to_string(lo) + ".." +
                     std::to_string(hi));
  return static_cast<Int>(v.get<std::int64_t>());
}

double NumberProperty(const json& props, const char* key, double otherwise) {
  if (!props.is_object() || !props.contains(key)) return otherwise;
  const json& v = props[key];
  if (!v.is_number()) throw InputError(std::string("property \"") + key + "\" is not a number");
  return v.get<double>();
}

TFeatureFields FieldsOf(const json& props) {
  TFeatureFields f;
  if (props.is_object() && props.contains("name") && props["name"].is_string())
    f.name = TgdbName::FromString(props["name"].get<std::string>());
  f.classNumber = IntegerProperty<std::uint8_t>(props, "class", 0, 255);
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min(),
                         kMax = std::numeric_limits<std::int32_t>::max();
  f.tag = IntegerProperty<std::int32_t>(props, "tag", kMin, kMax);
  f.state = IntegerProperty<std::int32_t>(props, "state", kMin, kMax);
  f.altitude = static_cast<float>(NumberProperty(props, "altitude", 0));
  f.date = NumberProperty(props, "date", Now());
  if (props.is_object() && props.contains("kind") && props["kind"].is_string()) {
    const std::optional<TgdbItem> k = KindByName(props["kind"].get<std::string>());
    if (k && IsPolygonKind(*k)) f.lineKind = k;
  }
  return f;
}

TSCoords Position(const json& p) {
  if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
    throw InputError("a position is not [longitude, latitude]");
  const double lon = p[0].get<double>(), lat = p[1].get<double>();
  if (!(lat >= -90 && lat <= 90) || !(lon >= -180 && lon <= 180))
    throw InputError("position [" + p[0].dump() + ", " + p[1].dump() + "] is outside ±180° longitude, ±90° latitude");
  return {static_cast<float>(lat), static_cast<float>(lon)};
}

TgdbPolygon Positions(const json& list) {
  if (!list.is_array()) throw InputError("coordinates are not a list of positions");
  TgdbPolygon points;
  for (const json& p : list) points.push_back(Position(p));
  return points;
}

// Items of one geometry: the number added.
std::int64_t AddGeometry(TGeoDB& db, const json& g, const TFeatureFields& f, std::optional<TgdbItem> kind) {
  if (!g.is_object() || !g.contains("type") || !g["type"].is_string()) throw InputError("no geometry");
  const std::string type = g["type"].get<std::string>();
  if (type == "GeometryCollection") {
    if (!g.contains("geometries") || !g["geometries"].is_array()) throw InputError("no geometries");
    std::int64_t n = 0;
    for (const json& part : g["geometries"]) n += AddGeometry(db, part, f, kind);
    return n;
  }
  if (!g.contains("coordinates")) throw InputError(type + " without coordinates");
  const json& c = g["coordinates"];
  auto addTown = [&](const json& p) {
    db.AddTown(f.name, f.date, f.state, Position(p), f.altitude, f.classNumber, f.tag);
  };
  auto addLine = [&](TgdbPolygon points, bool closed) {
    const TgdbItem k = kind ? *kind : f.lineKind ? *f.lineKind : closed ? TgdbItem::gitBorder : TgdbItem::gitRoad;
    db.AddData(f.name, points, closed, k, f.classNumber, f.date, f.state, 0, 0, 0, 0, f.altitude, f.tag, {}, nullptr, 0,
               false);
  };
  auto ringOf = [&](const json& polygon) {
    if (!polygon.is_array() || polygon.empty()) throw InputError("a polygon without rings");
    TgdbPolygon ring = Positions(polygon[0]);
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
  };
  auto parts = [&]() -> const json& {
    if (!c.is_array()) throw InputError(type + " coordinates are not a list");
    return c;
  };
  if (type == "Point") {
    addTown(c);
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
    for (const json& p : parts()) addTown(p);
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
  throw InputError("unknown geometry type '" + type + "'");
}

// The shortest decimal of a Single, as a JSON number.
double Shortest(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

json PositionJson(const TSCoords& p) { return json::array({Shortest(p.Longit), Shortest(p.Latit)}); }

json GeometryOf(TGeoDB& db, std::int32_t entry, const TgdbData& d) {
  if (d.ItemKind == TgdbItem::gitTown) return {{"type", "Point"}, {"coordinates", PositionJson(ExtractLocation(d))}};
  if (!IsPolygonKind(d.ItemKind)) return nullptr;
  TgdbPolygon points;
  db.RetrievePolygon(entry, points);
  if (points.empty()) return nullptr;
  if (points.size() == 1) return {{"type", "Point"}, {"coordinates", PositionJson(points[0])}};
  json list = json::array();
  for (const TSCoords& p : points) list.push_back(PositionJson(p));
  if (d.Closed && points.size() >= 3) {
    list.push_back(PositionJson(points[0]));
    return {{"type", "Polygon"}, {"coordinates", json::array({list})}};
  }
  return {{"type", "LineString"}, {"coordinates", list}};
}

}  // namespace

TgdbItem ParseLineKind(std::string_view text) {
  const std::optional<TgdbItem> k = KindByName(text);
  if (!k || !IsPolygonKind(*k))
    throw InputError("--kind must be border, city, lake, river, road or route, not '" + std::string(text) + "'");
  return *k;
}

TGeoJsonImport ImportGeoJson(TGeoDB& db, std::string_view text, std::optional<TgdbItem> kind, TProgressBar& bar) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw InputError(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
    throw InputError("not GeoJSON: the top level is not an object with a \"type\"");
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
      const bool isFeature = f.contains("type") && f["type"] == "Feature";
      const json none;
      const json& props = isFeature && f.contains("properties") ? f["properties"] : none;
      const json& geometry = isFeature ? (f.contains("geometry") ? f["geometry"] : none) : f;
      result.Added += AddGeometry(db, geometry, FieldsOf(props), kind);
    } catch (const InputError& e) {
      result.Skipped.push_back("feature " + std::to_string(i + 1) + ": " + e.what());
    }
    bar.Show(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(features.size()));
  }
  return result;
}

void ExportGeoJson(TGeoDB& db, std::ostream& out, TProgressBar& bar) {
  out << "{\"type\": \"FeatureCollection\", \"features\": [\n";
  for (std::int32_t e = 1; e <= db.NumEntries(); ++e) {
    const TgdbData d = db.Data(e);
    json feature = {{"type", "Feature"},
                    {"properties",
                     {{"name", d.Name.ToString()},
                      {"kind", std::string(ItemKindName(d.ItemKind))},
                      {"id", d.ItemId},
                      {"class", d.ClassFlag},
                      {"tag", d.Tag},
                      {"state", d.StateFlag},
                      {"altitude", Shortest(d.Altitude)},
                      {"date", d.Date}}},
                    {"geometry", GeometryOf(db, e, d)}};
    if (feature["geometry"].is_null() && d.LatLow <= d.LatHigh && d.LongLow <= d.LongHigh)
      feature["bbox"] = {Shortest(d.LongLow), Shortest(d.LatLow), Shortest(d.LongHigh), Shortest(d.LatHigh)};
    out << (e > 1 ? ",\n" : "") << feature.dump();
    bar.Show(e, db.NumEntries());
  }
  out << "\n]}\n";
}

}  // namespace vek
