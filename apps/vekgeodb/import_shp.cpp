/*
 * Reads a shapefile through shapelib and adds its shapes to the database. ImportShapefile opens
 * the .shp, and the .dbf only when a name field is asked for, then reads each shape in turn.
 * Points become towns, and polyline and polygon parts become items of one kind; a shape with a bad
 * part is skipped whole. The unique_ptr deleters close the files and free each shape on every path
 * out, including exceptions. ImportShpCommand wraps ImportShapefile as a command and keeps lazy
 * writing on while shapes are added.
 */
#include "import_shp.h"

#include <vek/cli/cli.h>
#include <vek/support/date_time.h>
#include <vek/support/file_names.h>

#include <shapefil.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "geojson.h"

namespace vek {

namespace {

using cli::InputError;

// Deleters for unique_ptr, so that the shapelib handles and objects are released when they go out
// of scope.
struct ShpClose {
  void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfClose {
  void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroy {
  void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};

// A shape's points from..to (exclusive) as database positions; false when one lies outside the globe.
bool PartPoints(const SHPObject& s, int from, int to, TgdbPolygon& points) {
  // Cleared first because the caller reuses one buffer for every part and shape.
  points.clear();
  for (int i = from; i < to; ++i) {
    const double lon = s.padfX[i], lat = s.padfY[i];
    // The negated test also rejects NaN and infinities, for which the comparisons are false.
    if (!(std::abs(lat) <= 90 && std::abs(lon) <= 180)) return false;
    // Stored latitude first, as the database expects.
    points.push_back(TSCoords{static_cast<float>(lat), static_cast<float>(lon)});
  }
  return true;
}

// Twice the signed area of a ring in the (longitude, latitude) plane: negative when clockwise.
double SignedArea(const TgdbPolygon& ring) {
  // Needs a non-empty ring, because ring.size() - 1 would wrap on an empty one; the caller only
  // passes rings of at least three points.
  double a = 0;
  // Shoelace sum. j trails i and starts at the last point, so the closing edge from last to first
  // is included. For (0,0),(1,0),(1,1) in (longitude, latitude), only the edge from (1,0) to (1,1)
  // adds 1·1 − 1·0, giving +1: counter-clockwise.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    a += double(ring[j].Longit) * ring[i].Latit - double(ring[i].Longit) * ring[j].Latit;
  return a;
}

}  // namespace

TShpImport ImportShapefile(TGeoDB& db, const std::string& ShpName, const TShpImportOptions& options,
                           TProgressBar& bar) {
  // SHPOpen finds the .shp and .shx from this path.
  const std::string path = ResolveFileName(ShpName);
  const std::unique_ptr<SHPInfo, ShpClose> shp(SHPOpen(path.c_str(), "rb"));
  if (!shp) throw InputError("cannot read the shapefile '" + ShpName + "'");
  std::unique_ptr<DBFInfo, DbfClose> dbf;
  int nameField = -1;
  // The attribute file is opened only when names are wanted, so a shapefile without a .dbf imports
  // unnamed.
  if (!options.NameField.empty()) {
    dbf.reset(DBFOpen(path.c_str(), "rb"));
    if (!dbf) throw InputError("cannot read the attributes (.dbf) of '" + ShpName + "'");
    nameField = DBFGetFieldIndex(dbf.get(), options.NameField.c_str());
    if (nameField < 0) throw InputError("no attribute field '" + options.NameField + "' in '" + ShpName + "'");
  }
  int count = 0, type = 0;
  SHPGetInfo(shp.get(), &count, &type, nullptr, nullptr);

  TShpImport result;
  // One time stamp is used for every item of the import.
  const TDateTime now = Now();
  TgdbPolygon points;
  for (int n = 0; n < count; ++n) {
    // Shown before each shape; the final call after the loop shows 100%.
    bar.Show(n, count);
    const std::string number = "shape " + std::to_string(n + 1) + ": ";
    // A shape that cannot be read is listed and the loop goes on with the next shape.
    const std::unique_ptr<SHPObject, ObjectDestroy> s(SHPReadObject(shp.get(), n));
    if (!s) {
      result.Skipped.push_back(number + "cannot be read");
      continue;
    }
    // A NULL attribute, or no name field at all, gives the empty name.
    const TgdbName name = TgdbName::FromString(nameField >= 0 && !DBFIsAttributeNULL(dbf.get(), n, nameField)
                                                   ? DBFReadStringAttribute(dbf.get(), n, nameField)
                                                   : "");
    const auto skip = [&](const std::string& why) { result.Skipped.push_back(number + why); };
    switch (s->nSHPType) {
      // Null shapes add nothing and are not listed as skipped.
      case SHPT_NULL:
        break;
      case SHPT_POINT:
      case SHPT_POINTZ:
      case SHPT_POINTM:
      case SHPT_MULTIPOINT:
      case SHPT_MULTIPOINTZ:
      case SHPT_MULTIPOINTM:
        // Every vertex is checked before any town is added, so a shape with one bad position adds
        // none.
        if (!PartPoints(*s, 0, s->nVertices, points)) {
          skip("a position outside the globe");
          break;
        }
        for (const TSCoords& p : points) db.AddTown(name, now, 0, p, 0, 0, 0);
        // A multipoint counts one item per point.
        result.Added += static_cast<std::int64_t>(points.size());
        break;
      case SHPT_ARC:
      case SHPT_ARCZ:
      case SHPT_ARCM:
      case SHPT_POLYGON:
      case SHPT_POLYGONZ:
      case SHPT_POLYGONM: {
        const bool polygon =
            s->nSHPType == SHPT_POLYGON || s->nSHPType == SHPT_POLYGONZ || s->nSHPType == SHPT_POLYGONM;
        // The --kind option applies to polylines and polygons alike; points always become towns.
        const TgdbItem kind = options.Kind ? *options.Kind : polygon ? TgdbItem::gitBorder : TgdbItem::gitRoad;
        // Check every part first, so that a bad shape adds nothing.
        std::vector<TgdbPolygon> parts;
        std::string bad;
        // The loop stops at the first bad part; good parts are only collected here and are added
        // after all parts pass.
        for (int p = 0; p < s->nParts && bad.empty(); ++p) {
          // A part runs from its start to the next part's start; the last part ends at nVertices.
          const int from = s->panPartStart[p], to = p + 1 < s->nParts ? s->panPartStart[p + 1] : s->nVertices;
          // The part bounds come from the file and are checked before they are used as vertex
          // indexes.
          if (!(0 <= from && from <= to && to <= s->nVertices) || !PartPoints(*s, from, to, points)) {
            bad = "a position outside the globe";
            break;
          }
          // Dropping the repeated closing point first means a closed triangle of four stored
          // points counts as three and passes the minimum.
          if (polygon && points.size() > 1 && points.front() == points.back()) points.pop_back();
          // A ring is left out as a hole only when the polygon has several rings and the ring is
          // counter-clockwise (positive area); a polygon with one ring is kept whichever way it
          // runs.
          if (points.size() < (polygon ? 3u : 2u)) bad = "part " + std::to_string(p + 1) + " has too few points";
          // Holes of a polygon with several rings are drawn counter-clockwise.
          else if (!(polygon && s->nParts > 1 && SignedArea(points) > 0))
            parts.push_back(points);
        }
        if (!bad.empty()) {
          skip(bad);
          break;
        }
        // Reached only when no part was bad, so a shape is added whole or not at all.
        for (const TgdbPolygon& part : parts)
          db.AddData(name, part, polygon, kind, 0, now, 0, 0, 0, 0, 0, 0, 0, {}, nullptr, 0, false);
        // Holes that were left out are not counted.
        result.Added += static_cast<std::int64_t>(parts.size());
        break;
      }
      default:
        skip("unsupported shape type " + std::to_string(s->nSHPType));
    }
  }
  bar.Show(count, count);
  return result;
}

int ImportShpCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool showProgress) {
  TShpImportOptions options;
  // Options are taken out first, so they may stand anywhere among the arguments.
  const std::string kindText = cli::TakeOption(args, "kind");
  options.NameField = cli::TakeOption(args, "name-field");
  if (args.size() != 2) throw InputError("usage: vekgeodb import-shp DB FILE.shp [--kind K] [--name-field F]");
  if (!kindText.empty()) options.Kind = ParseLineKind(kindText);
  // This command adds to an existing database and never makes one.
  if (!FileExistsResolved(StripExtension(args[0]) + ".vekgds")) throw InputError("no database '" + args[0] + "'");
  TGeoDB db;
  db.SetGDBName(args[0]);
  db.SetLazyWrite(true);  // the indexes are sorted and written once, at the end
  TProgressBar bar(err, showProgress, "import");
  const TShpImport result = ImportShapefile(db, args[1], options, bar);
  bar.Finish();
  // Ends lazy writing, which writes the indexes once for the whole import.
  db.SetLazyWrite(false);
  for (const std::string& s : result.Skipped) err << "vekgeodb: skipped " << s << '\n';
  out << "imported " << result.Added << " items, " << db.NumEntries() << " in the database\n";
  // Any skipped shape gives a bad-input status even though the other shapes were imported.
  return result.Skipped.empty() ? 0 : cli::ExitBadInput;
}

}  // namespace vek
