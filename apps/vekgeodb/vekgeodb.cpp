/*
 * Implements the vekgeodb command-line tool. RunVekGeoDB hands the arguments to cli::RunTool,
 * whose callback dispatches on the first argument to one command function. Each command takes its
 * options out of the list, checks the remaining count with Expect, and opens a TGeoDB through
 * OpenExisting, or through OpenForReading when it only reads. Reports go to out and problems to
 * err. Commands return an exit status or throw InputError or library errors; RunTool receives the
 * statuses for library and file errors.
 */
#include "vekgeodb.h"

#include <vek/cli/cli.h>
#include <vek/geodb/geodb.h>
#include <vek/support/date_time.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "geojson.h"
#include "import_shp.h"
#include "progress_bar.h"

namespace vek {
namespace {

using cli::InputError;

// Passed to RunTool and appended to the message for an unknown command.
constexpr const char* kUsage =
    "usage: vekgeodb COMMAND DB [ARGUMENTS]\n"
    "\n"
    "  create DB [--description TEXT]        create an empty database\n"
    "  info DB                               header, number of items by kind, file sizes\n"
    "  add-town DB NAME LAT LON [--alt A] [--class C] [--tag T]\n"
    "                                        add a town; prints its ID\n"
    "  import DB FILE.geojson [--kind K] [--renumber]\n"
    "                                        add the features of a GeoJSON file: Point -> town,\n"
    "                                        LineString -> road, Polygon -> border, or kind K\n"
    "                                        (border, city, lake, river, road, route); features\n"
    "                                        with an \"id\" keep it unless --renumber\n"
    "  import-shp DB FILE.shp [--kind K] [--name-field F]\n"
    "                                        add the shapes of a shapefile: polygon -> border,\n"
    "                                        polyline -> road, point -> town; names from field F\n"
    "  export DB FILE.geojson                write every item as GeoJSON (- for standard output);\n"
    "                                        damaged items are skipped, named, and give status 1\n"
    "  query DB LATLOW LATHIGH LONGLOW LONGHIGH\n"
    "                                        the items whose box meets the window, one per line:\n"
    "                                        ID KIND LATLOW LATHIGH LONGLOW LONGHIGH NAME\n"
    "  get DB ID                             the item with this ID, with its points or meta information\n"
    "  delete DB ID                          delete the item with this ID\n"
    "  blob-add DB FILE                      store a file as a BLOB; prints its ID\n"
    "  blob-get DB ID OUTFILE                write a BLOB's content to OUTFILE\n"
    "  check DB [--repair]                   verify the files; --repair sets damaged entries aside\n"
    "                                        (into DB.vekgrj) and rebuilds the indexes\n"
    "  gc DB                                 compact the data file\n"
    "\n"
    "DB is the database's name with or without an extension (the files are DB.vekgds, DB.vekgdd,\n"
    "DB.vekgi0 to DB.vekgi4 and the lock file DB.veklock). Latitudes and longitudes are in degrees,\n"
    "north and east positive. info, query, get, export and blob-get write nothing to the database.\n";

// Five decimals, so coordinates line up in the query and get listings.
std::string Coordinate(float v) { return cli::FormatFixed(v, 5); }

// "yyyy-mm-dd hh:mm:ss", or the number for a value outside the calendar.
std::string DateText(TDateTime d) {
  // The negated test sends NaN and infinities, as well as dates outside the calendar, to the plain
  // number with six decimals.
  if (!(std::isfinite(d) && d >= MinDateTime && d <= MaxDateTime)) return cli::FormatFixed(d, 6);
  int y, mo, day, h, mi, s, ms;
  // Milliseconds are decoded but not shown, so the time is cut to whole seconds.
  DecodeDateTime(d, y, mo, day, h, mi, s, ms);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, day, h, mi, s);
  return text;
}

// The database named by the command, which must exist (only create makes one).
void OpenExisting(TGeoDB& db, const std::string& name) {
  // Checked first because only create may bring a database into being; the name is set only when
  // its .vekgds file exists.
  if (!FileExistsResolved(StripExtension(name) + ".vekgds")) throw InputError("no database '" + name + "'");
  db.SetGDBName(name);
}

// Opens an existing database for a command that only reads: nothing is written, and damage or
// repairs the files need are named on err.
void OpenForReading(TGeoDB& db, const std::string& name, std::ostream& err) {
  // Read-only is set before the name, so opening the files writes nothing.
  db.SetReadOnly(true);
  OpenExisting(db, name);
  // The findings are reported and the command goes on, for example with the entries that can still
  // be read.
  if (db.OpenFindings().empty()) return;
  for (const std::string& finding : db.OpenFindings()) err << "vekgeodb: " << finding << '\n';
  err << "vekgeodb: the files of '" << name << "' need `vekgeodb check " << name << " --repair`\n";
}

void Expect(const std::vector<std::string>& args, std::size_t count, const char* form) {
  if (args.size() != count) throw InputError(std::string("usage: vekgeodb ") + form);
}

std::int32_t EntryOf(TGeoDB& db, const std::string& idText) {
  // An unknown ID is thrown as a library error, not an input error, so it takes the library
  // status.
  const std::int32_t id = cli::ParseInteger(idText, "ID");
  const std::int32_t entry = db.SearchForItemID(id);
  if (entry == 0) throw EVEKGeoDBError("no item with ID " + idText);
  return entry;
}

float ParseLatitude(const std::string& text) {
  const double v = cli::ParseNumber(text, "latitude");
  if (v < -90 || v > 90) throw InputError("latitude " + text + " is outside -90..90");
  return static_cast<float>(v);
}

float ParseLongitude(const std::string& text) {
  const double v = cli::ParseNumber(text, "longitude");
  if (v < -180 || v > 180) throw InputError("longitude " + text + " is outside -180..180");
  return static_cast<float>(v);
}

// The fields are in the order shown in the usage text for query.
std::string ItemLine(const TgdbData& d) {
  return std::to_string(d.ItemId) + ' ' + std::string(ItemKindName(d.ItemKind)) + ' ' + Coordinate(d.LatLow) + ' ' +
         Coordinate(d.LatHigh) + ' ' + Coordinate(d.LongLow) + ' ' + Coordinate(d.LongHigh) + ' ' + d.Name.ToString();
}

int Create(std::vector<std::string> args, std::ostream& out) {
  const std::string description = cli::TakeOption(args, "description");
  Expect(args, 1, "create DB [--description TEXT]");
  // Refuses an existing database, so setting the name here only ever names a new one.
  if (FileExistsResolved(StripExtension(args[0]) + ".vekgds"))
    throw InputError("database '" + args[0] + "' exists already");
  TGeoDB db;
  db.SetGDBName(args[0]);
  db.SetDescription(description);
  out << "created " << db.DBName() << '\n';
  return 0;
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Expect(args, 1, "info DB");
  TGeoDB db;
  OpenForReading(db, args[0], err);
  // One counter per known kind, plus a final slot at index gdbItemCount for kinds that are not
  // known.
  std::vector<std::int64_t> perKind(gdbItemCount + 1, 0);
  for (std::int32_t e = 1; e <= db.NumEntries(); ++e) {
    const TgdbItem kind = db.Data(e).ItemKind;
    ++perKind[IsKnownItemKind(kind) ? static_cast<std::size_t>(kind) : gdbItemCount];
  }
  out << "database:    " << db.DBName() << '\n'
      << "description: " << db.Description() << '\n'
      << "revision:    " << db.Revision() << '\n'
      << "version:     " << db.DBVersion() << '\n'
      << "highest ID:  " << db.HighestID() << '\n'
      << "items:       " << db.NumEntries() << '\n';
  for (int k = 0; k <= gdbItemCount; ++k)
    if (perKind[static_cast<std::size_t>(k)] > 0)
      out << "  " << (k < gdbItemCount ? GDB_ITEMNAMES[static_cast<std::size_t>(k)] : "unknown kind") << ": "
          << perKind[static_cast<std::size_t>(k)] << '\n';
  const std::string base = StripExtension(args[0]);
  // Only the data file's size is reported, found from the name without its extension.
  out << "data file:   " << std::filesystem::file_size(ResolveFileName(base + ".vekgdd")) << " bytes\n";
  return 0;
}

int AddTown(std::vector<std::string> args, std::ostream& out) {
  const std::string alt = cli::TakeOption(args, "alt"), cls = cli::TakeOption(args, "class"),
                    tag = cli::TakeOption(args, "tag");
  // The arguments are parsed before the database is opened, so bad input leaves the files
  // untouched.
  Expect(args, 4, "add-town DB NAME LAT LON [--alt A] [--class C] [--tag T]");
  const TSCoords location{ParseLatitude(args[2]), ParseLongitude(args[3])};
  const std::int32_t classNumber = cls.empty() ? 0 : cli::ParseInteger(cls, "class");
  // Checked before the cast to a byte, so a class of 256 is rejected instead of wrapping to 0.
  if (classNumber < 0 || classNumber > 255) throw InputError("class " + cls + " is outside 0..255");
  TGeoDB db;
  OpenExisting(db, args[0]);
  const std::int32_t entry =
      db.AddTown(TgdbName::FromString(args[1]), Now(), 0, location,
                 alt.empty() ? 0.0f : static_cast<float>(cli::ParseNumber(alt, "altitude")),
                 static_cast<std::uint8_t>(classNumber), tag.empty() ? 0 : cli::ParseInteger(tag, "tag"));
  // Prints the item's ID, not the entry number AddTown returns.
  out << db.Data(entry).ItemId << '\n';
  return 0;
}

int Import(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool showProgress) {
  const std::string kindText = cli::TakeOption(args, "kind");
  const bool renumber = cli::TakeFlag(args, "renumber");
  Expect(args, 2, "import DB FILE.geojson [--kind K] [--renumber]");
  // A kind is parsed only when --kind was given; otherwise the features' own kinds or the defaults
  // apply.
  const std::optional<TgdbItem> kind = kindText.empty() ? std::nullopt : std::optional(ParseLineKind(kindText));
  // The whole file is read into memory before the database is opened, so an unreadable file opens
  // nothing.
  std::ifstream in(ResolveFileName(args[1]), std::ios::binary);
  if (!in) throw InputError("cannot read '" + args[1] + "'");
  std::ostringstream text;
  text << in.rdbuf();
  TGeoDB db;
  OpenExisting(db, args[0]);
  db.SetLazyWrite(true);  // the indexes are sorted and written once, at the end
  TProgressBar bar(err, showProgress, "import");
  // --renumber is the negation of keepIds.
  const TGeoJsonImport result = ImportGeoJson(db, text.str(), kind, !renumber, bar);
  bar.Finish();
  db.SetLazyWrite(false);
  for (const std::string& s : result.Skipped) err << "vekgeodb: skipped " << s << '\n';
  out << "imported " << result.Added << " items, " << db.NumEntries() << " in the database\n";
  // Any skipped feature gives the bad-input status even though the other features were imported.
  return result.Skipped.empty() ? 0 : cli::ExitBadInput;
}

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool showProgress) {
  Expect(args, 2, "export DB FILE.geojson");
  TGeoDB db;
  OpenForReading(db, args[0], err);
  TProgressBar bar(err, showProgress, "export");
  std::vector<std::string> skipped;
  // "-" writes to standard output directly, with no temporary file.
  if (args[1] == "-") {
    skipped = ExportGeoJson(db, out, bar);
  } else {
    // Written beside the target and renamed over it: the target is the old file or the whole new one.
    const std::string target = ResolveFileName(args[1]), temp = target + ".tmp";
    try {
      std::ofstream file(temp, std::ios::binary);
      if (!file) throw InputError("cannot write '" + args[1] + "'");
      skipped = ExportGeoJson(db, file, bar);
      // The flush is checked so that a full disk raises here, before the rename replaces the
      // target.
      if (!file.flush()) throw EVEKError("cannot write '" + args[1] + "'");
      file.close();
      std::filesystem::rename(temp, target);
    } catch (...) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      throw;
    }
  }
  bar.Finish();
  for (const std::string& s : skipped) err << "vekgeodb: skipped damaged " << s << '\n';
  // Damaged entries give a failure status although the rest was written.
  return skipped.empty() ? 0 : cli::ExitFailure;
}

int Query(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Expect(args, 5, "query DB LATLOW LATHIGH LONGLOW LONGHIGH");
  const double latLow = cli::ParseNumber(args[1], "LATLOW"), latHigh = cli::ParseNumber(args[2], "LATHIGH"),
               longLow = cli::ParseNumber(args[3], "LONGLOW"), longHigh = cli::ParseNumber(args[4], "LONGHIGH");
  // Both windows are checked before the database is opened.
  if (latLow > latHigh) throw InputError("LATLOW " + args[1] + " is above LATHIGH " + args[2]);
  if (longLow > longHigh) throw InputError("LONGLOW " + args[3] + " is east of LONGHIGH " + args[4]);
  TGeoDB db;
  OpenForReading(db, args[0], err);
  // SearchBox gives the entries whose box meets the window.
  for (const std::int32_t entry : db.SearchBox(latLow, latHigh, longLow, longHigh))
    out << ItemLine(db.Data(entry)) << '\n';
  return 0;
}

int Get(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Expect(args, 2, "get DB ID");
  TGeoDB db;
  OpenForReading(db, args[0], err);
  const std::int32_t entry = EntryOf(db, args[1]);
  const TgdbData d = db.Data(entry);
  out << "id:        " << d.ItemId << '\n'
      << "kind:      " << ItemKindName(d.ItemKind) << '\n'
      << "name:      " << d.Name.ToString() << '\n'
      << "latitude:  " << Coordinate(d.LatLow) << " .. " << Coordinate(d.LatHigh) << '\n'
      << "longitude: " << Coordinate(d.LongLow) << " .. " << Coordinate(d.LongHigh) << '\n'
      << "altitude:  " << cli::FormatFixed(d.Altitude, 2) << '\n'
      << "class:     " << int{d.ClassFlag} << '\n'
      << "tag:       " << d.Tag << '\n'
      << "state:     " << d.StateFlag << '\n'
      << "date:      " << DateText(d.Date) << '\n';
  // Polygon kinds list their points latitude first, as stored.
  if (IsPolygonKind(d.ItemKind)) {
    TgdbPolygon points;
    db.RetrievePolygon(entry, points);
    out << "points:    " << points.size() << (d.Closed ? " (closed)" : "") << '\n';
    for (const TSCoords& p : points) out << "  " << Coordinate(p.Latit) << ' ' << Coordinate(p.Longit) << '\n';
  } else if (d.ItemKind == TgdbItem::gitBLOB) {
    TMetaInfo meta;
    out << "size:      " << d.Size << " bytes\n";
    // The meta lines are printed only when GetMetaInfo succeeds.
    if (db.GetMetaInfo(entry, meta))
      out << "file path: " << meta.FilePath.ToString() << '\n'
          << "caption:   " << meta.Caption.ToString() << '\n'
          << "keywords:  " << meta.Keywords.ToString() << '\n'
          << "comment:   " << meta.Comment.ToString() << '\n';
  }
  return 0;
}

int Delete(const std::vector<std::string>& args, std::ostream& out) {
  Expect(args, 2, "delete DB ID");
  TGeoDB db;
  OpenExisting(db, args[0]);
  // EntryOf raises for an unknown ID before anything is deleted.
  db.DeleteData(EntryOf(db, args[1]));
  out << "deleted " << args[1] << ", " << db.NumEntries() << " items left\n";
  return 0;
}

int BlobAdd(const std::vector<std::string>& args, std::ostream& out) {
  Expect(args, 2, "blob-add DB FILE");
  // The file is checked before the database is opened, so a missing file leaves the database
  // untouched.
  if (!std::filesystem::is_regular_file(ResolveFileName(args[1]))) throw InputError("no file '" + args[1] + "'");
  TGeoDB db;
  OpenExisting(db, args[0]);
  const std::int32_t entry = db.AddBLOB(args[1], 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo());
  out << db.Data(entry).ItemId << '\n';
  return 0;
}

int BlobGet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Expect(args, 3, "blob-get DB ID OUTFILE");
  TGeoDB db;
  OpenForReading(db, args[0], err);
  TMetaInfo meta;
  // A false result means the entry is not a BLOB.
  if (!db.RetrieveBLOB(EntryOf(db, args[1]), args[2], meta)) throw EVEKGeoDBError("item " + args[1] + " is no BLOB");
  out << "wrote " << args[2] << '\n';
  return 0;
}

int Check(std::vector<std::string> args, std::ostream& out) {
  const bool repair = cli::TakeFlag(args, "repair");
  Expect(args, 1, "check DB [--repair]");
  if (!FileExistsResolved(StripExtension(args[0]) + ".vekgds")) throw InputError("no database '" + args[0] + "'");
  // Without --repair, the database is not opened through TGeoDB at all; only the file check below
  // runs.
  if (repair) {
    TGeoDB db;
    db.SetGDBName(args[0]);
    for (const std::string& f : db.OpenFindings()) out << "found: " << f << '\n';
    // Damaged entries are moved into the .vekgrj file before the indexes are rebuilt from the
    // entries that remain.
    if (const std::int32_t moved = db.SetAsideDamagedEntries(); moved > 0)
      out << "set aside " << moved << " damaged entries into " << StripExtension(args[0]) << ".vekgrj\n";
    db.RecalcIndexes();
    out << "indexes rebuilt from " << db.NumEntries() << " items\n";
  }
  // Runs after a repair as well, so its findings are what the repair could not mend and get the
  // "left:" prefix.
  const std::vector<std::string> findings = CheckDatabaseFiles(args[0]);
  for (const std::string& f : findings) out << (repair ? "left: " : "") << f << '\n';
  if (findings.empty()) out << "consistent\n";
  return findings.empty() ? 0 : cli::ExitFailure;
}

int Gc(const std::vector<std::string>& args, std::ostream& out) {
  Expect(args, 1, "gc DB");
  TGeoDB db;
  OpenExisting(db, args[0]);
  const std::string data = ResolveFileName(StripExtension(args[0]) + ".vekgdd");
  // The size is taken before and after the compaction to report the difference.
  const auto before = std::filesystem::file_size(data);
  db.GarbageCollection();
  out << "data file: " << before << " -> " << std::filesystem::file_size(data) << " bytes\n";
  return 0;
}

}  // namespace

int RunVekGeoDB(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool showProgress) {
  // Library and file errors both map to the general failure status.
  const cli::TToolStatuses statuses{.LibraryError = cli::ExitFailure, .FileError = cli::ExitFailure};
  return cli::RunTool("vekgeodb", kUsage, args, out, err, statuses, [&](std::vector<std::string>& args) {
    const std::string command = args[0];
    // The command name is removed, so each command sees only its own arguments.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Commands that take options out of their list receive it by move; the others read it in
    // place.
    if (command == "create") return Create(std::move(rest), out);
    if (command == "info") return Info(rest, out, err);
    if (command == "add-town") return AddTown(std::move(rest), out);
    if (command == "import") return Import(std::move(rest), out, err, showProgress);
    if (command == "import-shp") return ImportShpCommand(std::move(rest), out, err, showProgress);
    if (command == "export") return Export(rest, out, err, showProgress);
    if (command == "query") return Query(rest, out, err);
    if (command == "get") return Get(rest, out, err);
    if (command == "delete") return Delete(rest, out);
    if (command == "blob-add") return BlobAdd(rest, out);
    if (command == "blob-get") return BlobGet(rest, out, err);
    if (command == "check") return Check(std::move(rest), out);
    if (command == "gc") return Gc(rest, out);
    throw InputError("unknown command '" + command + "'\n" + kUsage);
  });
}

}  // namespace vek
