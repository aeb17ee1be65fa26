// vekgeodb run in-process on databases in a temporary folder.

#include <gtest/gtest.h>
#include <vek/geodb/geodb.h>

#include <bit>
#include <filesystem>
#include <sstream>

#include "../support/temp_dir.h"
#include "vekgeodb_run.h"

namespace vek {
namespace {

using testing::ToolRun;
using testing::Vekgeodb;

// Each test gets its own folder. The GeoJSON file is written when the fixture is built: two
// points, a line, a closed polygon and a two-point MultiPoint, which yields 6 items.
class VekgeodbTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string db = dir.Path("atlas");
  std::string geojson = dir.WriteFile("in.geojson", R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {"name": "Wien", "class": 1, "tag": 7},
     "geometry": {"type": "Point", "coordinates": [16.37, 48.21]}},
    {"type": "Feature", "properties": {"name": "Bern"}, "geometry": {"type": "Point", "coordinates": [7.45, 46.95]}},
    {"type": "Feature", "properties": {"name": "Donau"},
     "geometry": {"type": "LineString", "coordinates": [[16.0, 48.3], [17.0, 48.1]]}},
    {"type": "Feature", "properties": {"name": "See"},
     "geometry": {"type": "Polygon", "coordinates": [[[9.0, 47.5], [9.7, 47.5], [9.5, 47.7], [9.0, 47.5]]]}},
    {"type": "Feature", "properties": {"name": "Inseln"},
     "geometry": {"type": "MultiPoint", "coordinates": [[1, 2], [3, 4]]}}
  ]})");
};

TEST_F(VekgeodbTest, ImportQueryGetAndExportRoundTrip) {
  ASSERT_EQ(Vekgeodb({"create", db, "--description", "Alpen"}).status, 0);
  ToolRun r = Vekgeodb({"import", db, geojson});
  ASSERT_EQ(r.status, 0) << r.err;
  // Five features give six items, because each MultiPoint position becomes a separate item.
  EXPECT_EQ(r.out, "imported 6 items, 6 in the database\n");
  // The arguments are latitude 46..49, then longitude 9..17. Bern (7.45) and the MultiPoint items
  // fall outside. Each row shows entry, kind, latitude range, longitude range and name.
  r = Vekgeodb({"query", db, "46", "49", "9", "17"});
  EXPECT_EQ(r.out,
            "1 Town 48.21000 48.21000 16.37000 16.37000 Wien\n"
            "3 Road 48.10000 48.30000 16.00000 17.00000 Donau\n"
            "4 Border 47.50000 47.70000 9.00000 9.70000 See\n");
  r = Vekgeodb({"get", db, "4"});
  // The polygon's four positions are stored as three points marked closed, since the repeated
  // first point is dropped.
  EXPECT_NE(r.out.find("points:    3 (closed)\n  47.50000 9.00000\n"), std::string::npos) << r.out;
  r = Vekgeodb({"info", db});
  EXPECT_NE(r.out.find("description: Alpen\n"), std::string::npos);
  // Town counts four: Wien, Bern and the two MultiPoint positions.
  EXPECT_NE(r.out.find("  Town: 4\n"), std::string::npos) << r.out;

  // Export, import into a second database, export again: the same features (IDs and dates too).
  const std::string out1 = dir.Path("out1.geojson"), out2 = dir.Path("out2.geojson"), copy = dir.Path("copy");
  ASSERT_EQ(Vekgeodb({"export", db, out1}).status, 0);
  ASSERT_EQ(Vekgeodb({"create", copy}).status, 0);
  ASSERT_EQ(Vekgeodb({"import", copy, out1}).status, 0);
  ASSERT_EQ(Vekgeodb({"export", copy, out2}).status, 0);
  // Byte-equal exports show that import keeps IDs and dates, and the printed ring shows the
  // closing point is restored on export.
  EXPECT_EQ(testing::TempDir::ReadFile(out1), testing::TempDir::ReadFile(out2));
  EXPECT_NE(testing::TempDir::ReadFile(out1).find(R"("coordinates":[[[9.0,47.5],[9.7,47.5],[9.5,47.7],[9.0,47.5]]])"),
            std::string::npos);
}

TEST_F(VekgeodbTest, KindsAndBadFeatures) {
  Vekgeodb({"create", db});
  const std::string mixed = dir.WriteFile("mixed.geojson", R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[1, 1], [2, 2]]}},
    {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [200, 0]}},
    {"type": "Feature", "properties": {}, "geometry": null},
    {"type": "Feature", "properties": {"class": 300}, "geometry": {"type": "Point", "coordinates": [0, 0]}}
  ]})");
  // With --kind river, only the LineString is imported. Feature 2 lies off the globe, feature 3
  // has no geometry and feature 4's class exceeds 255. Each is named by its 1-based feature
  // number.
  ToolRun r = Vekgeodb({"import", db, mixed, "--kind", "river"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "imported 1 items, 1 in the database\n");
  EXPECT_NE(r.err.find("skipped feature 2: position [200, 0] is outside"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("skipped feature 3: no geometry"), std::string::npos);
  EXPECT_NE(r.err.find("skipped feature 4: property \"class\" is not an integer in 0..255"), std::string::npos);
  EXPECT_NE(Vekgeodb({"get", db, "1"}).out.find("kind:      River\n"), std::string::npos);
  // The same file imported as towns also fails with status 2, and so does unreadable JSON.
  EXPECT_EQ(Vekgeodb({"import", db, mixed, "--kind", "town"}).status, 2);
  EXPECT_EQ(Vekgeodb({"import", db, dir.WriteFile("bad.json", "{not json")}).status, 2);
}

TEST_F(VekgeodbTest, TownsBlobsDeletionAndCompaction) {
  Vekgeodb({"create", db});
  // add-town and blob-add print the entry number of the new item: 1, then 2.
  ToolRun r = Vekgeodb({"add-town", db, "Graz", "47.07", "15.44", "--alt", "353", "--class", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  const std::string file = dir.WriteFile("doc.txt", "the BLOB's content");
  r = Vekgeodb({"blob-add", db, file});
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(Vekgeodb({"blob-get", db, "2", dir.Path("back.txt")}).status, 0);
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("back.txt")), "the BLOB's content");
  // blob-get on entry 1, a town, fails with status 1 rather than the status 2 used for bad
  // arguments.
  EXPECT_EQ(Vekgeodb({"blob-get", db, "1", dir.Path("no.txt")}).status, 1);  // a town
  EXPECT_EQ(Vekgeodb({"delete", db, "2"}).out, "deleted 2, 1 items left\n");
  // Deleting an entry that is already gone gives status 1.
  EXPECT_EQ(Vekgeodb({"delete", db, "2"}).status, 1);
  r = Vekgeodb({"gc", db});
  // The 18 in the size before gc is the length of the BLOB's content. After compaction only the
  // deleted BLOB's bytes are gone.
  EXPECT_EQ(r.out, "data file: " + std::to_string(260 + 1024 + 18) + " -> 260 bytes\n");
  EXPECT_NE(Vekgeodb({"get", db, "1"}).out.find("altitude:  353.00\n"), std::string::npos);
}

TEST_F(VekgeodbTest, CheckReportsAndRepairsDamage) {
  Vekgeodb({"create", db});
  Vekgeodb({"import", db, geojson});
  EXPECT_EQ(Vekgeodb({"check", db}).out, "consistent\n");
  // Cutting index file 2 down to 8 bytes leaves it with one entry for six items. check reports
  // this with status 1, and --repair rebuilds every index from the items.
  std::filesystem::resize_file(db + ".vekgi2", 8);
  ToolRun r = Vekgeodb({"check", db});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "index 2 (LatHigh): 1 entries for 6 items\n");
  r = Vekgeodb({"check", db, "--repair"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "found: index 2 (LatHigh): 1 entries for 6 items; rebuilt\n"
            "indexes rebuilt from 6 items\n"
            "consistent\n");
}

// Builds one LineString feature with the given number of points. The longitudes cycle through
// 0..89, so every point stays valid however many are asked for.
std::string Line(int points) {
  std::string coordinates;
  for (int i = 0; i < points; ++i) coordinates += (i ? ", [" : "[") + std::to_string(i % 90) + ", 10]";
  return R"({"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [)" + coordinates +
         "]}}";
}

TEST_F(VekgeodbTest, DamageIsNamedAndReadingCommandsWriteNothing) {
  Vekgeodb({"create", db});
  Vekgeodb({"import", db, geojson});
  // The 5000-byte BLOB becomes item 7 after the six imported items.
  ASSERT_EQ(Vekgeodb({"blob-add", db, dir.WriteFile("big.bin", std::string(5000, 'z'))}).out, "7\n");
  std::filesystem::resize_file(db + ".vekgdd", 2000);  // inside the BLOB's content
  std::filesystem::resize_file(db + ".vekgi2", 8);     // and a stale index
  std::vector<std::string> files;
  // A snapshot of every database file, compared after the reading commands below to prove they
  // changed nothing.
  for (const char* ext : {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"})
    files.push_back(testing::TempDir::ReadFile(db + ext));

  const std::string out = dir.Path("out.geojson");
  // Export skips only the damaged BLOB and returns status 1. The file it writes still imports
  // fully into a fresh database.
  ToolRun r = Vekgeodb({"export", db, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("skipped damaged entry 7 (ID 7): its data (offset 300, 6024 bytes) lies outside"),
            std::string::npos)
      << r.err;
  const std::string copy = dir.Path("copy");
  Vekgeodb({"create", copy});
  r = Vekgeodb({"import", copy, out});
  EXPECT_EQ(r.out, "imported 6 items, 6 in the database\n") << r.err;  // a whole, valid file
  // Each reading command, including export to '-', must name the repair command in its error.
  for (const std::vector<std::string>& read : std::vector<std::vector<std::string>>{
           {"info", db}, {"query", db, "0", "90", "0", "90"}, {"get", db, "3"}, {"export", db, "-"}}) {
    r = Vekgeodb(read);
    EXPECT_NE(r.err.find("need `vekgeodb check " + db + " --repair`"), std::string::npos) << read[0] << r.err;
  }
  // Reading the truncated BLOB fails with status 1.
  EXPECT_EQ(Vekgeodb({"blob-get", db, "7", dir.Path("blob.bin")}).status, 1);
  std::size_t i = 0;
  for (const char* ext : {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"})
    EXPECT_EQ(testing::TempDir::ReadFile(db + ext), files[i++]) << ext << " was written by a reading command";

  // A new payload must not fill the range the damaged BLOB points to.
  const std::string line = dir.WriteFile("line.geojson", Line(600));
  // Appending the 600-point line's data at the current end of the data file would fall inside the
  // range the damaged BLOB still claims. The import is refused, and the data file stays at 2000
  // bytes.
  r = Vekgeodb({"import", db, line});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the data file ends before the data of damaged entries"), std::string::npos) << r.err;
  EXPECT_EQ(std::filesystem::file_size(db + ".vekgdd"), 2000u);
  r = Vekgeodb({"check", db});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("entry 7: its data"), std::string::npos) << r.out;
  r = Vekgeodb({"check", db, "--repair"});
  EXPECT_EQ(r.status, 0) << r.out;
  // Repair moves the damaged entry aside into the .vekgrj file. After that, the same import
  // succeeds and check finds the database consistent.
  EXPECT_NE(r.out.find("set aside 1 damaged entries into " + db + ".vekgrj\n"), std::string::npos) << r.out;
  EXPECT_EQ(Vekgeodb({"import", db, line}).status, 0);
  EXPECT_EQ(Vekgeodb({"check", db}).out, "consistent\n");
}

TEST_F(VekgeodbTest, ExportAndImportGiveBackEveryKindFieldByField) {
  // 600 bytes of i*7 cast to char, so the content runs through many byte values instead of plain
  // text.
  const std::string content = [] {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
  }();
  {
    // The database is built directly through TGeoDB with every kind of item, plus unusual values
    // such as a fractional date, the largest int32 tag and a non-ASCII name. The braces end g's
    // life before the tool opens the same files.
    TGeoDB g;
    g.SetGDBName(db);
    auto n = [](const char* name) { return TgdbName::FromString(name); };
    const TgdbPolygon three = {{47.5f, 9.1f}, {47.25f, 9.75f}, {47.7f, 9.5f}}, two = {{1.5f, 2.5f}, {-3, 4}};
    g.AddBorder(n("Grenze"), three, true, 45000.125, 3, 0, 0, 0, 0, 12.5f, 4, -7);
    g.AddBorder(n("Paar"), two, true, 45001, 0, 0, 0, 0, 0, 0, 0, 0);
    g.AddCity(n("Punkt"), {{48.2f, 16.37f}}, false, 45002, 0, 0, 0, 0, 0, 171.5f, 200, 2147483647);
    g.AddRoad(n("leer"), {}, 45003, 0, 0, 0, 0, 0, 0, 0, 0);
    g.AddLake(n("See"), three, 45004, 0, 0, 0, 0, 0, 0, 0, 0);
    g.AddRiver(n("Fluss"), two, 45005, 0, 0, 0, 0, 0, 0, 0, 0);
    g.AddRoute(n("Weg"), three, 45006, 0, 0, 0, 0, 0, 0, 0, 0);
    g.AddTown(n("Wien – Zürich"), 45007.5, -1, {48.2085f, 16.3721f}, 190, 9, 99);
    TMetaInfo meta;
    meta.Keywords.Assign("k1 k2");
    meta.Caption.Assign("Überschrift");
    meta.FilePath.Assign("C:\\maps\\a.bin");
    meta.Descriptor.Assign("d");
    meta.Comment.Assign("c");
    g.AddBLOB("Anhang", 45008, 5, 1, 2, 3, 4, 5, 6, 7, meta, content.data(), static_cast<std::int32_t>(content.size()));
    TgdbData undefined;
    undefined.ItemKind = TgdbItem::gitUndefined;
    undefined.Name = n("unbestimmt");
    undefined.LatLow = -1, undefined.LatHigh = 1, undefined.LongLow = -2, undefined.LongHigh = 2;
    g.AddRecord(undefined, {}, {}, nullptr, 0);
    // After deleting entry 2, entry numbers no longer match IDs, so the comparison below must look
    // items up by ID.
    g.DeleteData(2);  // entries and IDs differ now
  }
  const std::string out = dir.Path("all.geojson"), copy = dir.Path("copy");
  ASSERT_EQ(Vekgeodb({"export", db, out}).status, 0);
  Vekgeodb({"create", copy});
  ToolRun r = Vekgeodb({"import", copy, out});
  ASSERT_EQ(r.status, 0) << r.err;

  TGeoDB a, b;
  a.SetGDBName(db);
  b.SetGDBName(copy);
  ASSERT_EQ(a.NumEntries(), b.NumEntries());
  // Floats are compared bit for bit. A value that round-trips through text as a nearby float, or
  // as 0 instead of -0, fails.
  auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
  for (std::int32_t e = 1; e <= a.NumEntries(); ++e) {
    const TgdbData x = a.Data(e);
    SCOPED_TRACE(x.Name.ToString());
    // Matches by ItemId, not by entry number, because the entries are renumbered in the copy.
    const std::int32_t f = b.SearchForItemID(x.ItemId);
    ASSERT_GT(f, 0);
    const TgdbData y = b.Data(f);
    EXPECT_EQ(y.Name.ToString(), x.Name.ToString());
    EXPECT_EQ(y.ItemKind, x.ItemKind);
    EXPECT_EQ(y.Closed, x.Closed);
    EXPECT_EQ(y.ClassFlag, x.ClassFlag);
    EXPECT_EQ(y.Tag, x.Tag);
    EXPECT_EQ(y.StateFlag, x.StateFlag);
    EXPECT_EQ(y.Date, x.Date);
    EXPECT_TRUE(same(y.Altitude, x.Altitude));
    EXPECT_TRUE(same(y.LatLow, x.LatLow) && same(y.LatHigh, x.LatHigh) && same(y.LongLow, x.LongLow) &&
                same(y.LongHigh, x.LongHigh));
    if (IsPolygonKind(x.ItemKind)) {
      TgdbPolygon px, py;
      a.RetrievePolygon(e, px);
      b.RetrievePolygon(f, py);
      EXPECT_EQ(py, px);
      EXPECT_EQ(y.NumPoints, x.NumPoints);
    } else if (x.ItemKind == TgdbItem::gitBLOB) {
      TMetaInfo mx, my;
      TMemoryStream sx, sy;
      a.RetrieveBLOB(e, mx, sx);
      b.RetrieveBLOB(f, my, sy);
      EXPECT_EQ(sy.View(), content);
      EXPECT_EQ(my.Caption.ToString(), "Überschrift");
      EXPECT_EQ(my.FilePath.ToString(), mx.FilePath.ToString());
      EXPECT_EQ(my.Keywords.ToString(), mx.Keywords.ToString());
      EXPECT_EQ(my.Descriptor.ToString(), mx.Descriptor.ToString());
      EXPECT_EQ(my.Comment.ToString(), mx.Comment.ToString());
    }
  }
  // Equal HighestID shows the copy will hand out the same next ID.
  EXPECT_EQ(b.HighestID(), a.HighestID());
  r = Vekgeodb({"import", copy, out});  // the IDs are taken now
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("item ID 1 is taken (import --renumber gives new IDs)"), std::string::npos) << r.err;
  r = Vekgeodb({"import", copy, out, "--renumber"});
  // Ten items were added and one deleted, leaving 9. --renumber adds them again under new IDs: 18
  // in total.
  EXPECT_EQ(r.out, "imported 9 items, 18 in the database\n") << r.err;
}

TEST_F(VekgeodbTest, RejectsBadArguments) {
  Vekgeodb({"create", db});
  // Refused in turn: no command; an unknown command; create over an existing database; a missing
  // database; a reversed latitude range; too few bounds; latitude 91; class 256; a non-numeric
  // entry; missing input files.
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"frobnicate", db},
                                                                {"create", db},
                                                                {"info", dir.Path("none")},
                                                                {"query", db, "2", "1", "0", "0"},
                                                                {"query", db, "1", "2", "0"},
                                                                {"add-town", db, "X", "91", "0"},
                                                                {"add-town", db, "X", "0", "0", "--class", "256"},
                                                                {"get", db, "abc"},
                                                                {"import", db, dir.Path("missing.geojson")},
                                                                {"blob-add", db, dir.Path("missing.bin")}}) {
    const ToolRun r = Vekgeodb(args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(r.err.empty());
  }
  // The failed info on 'none' must not have created that database's files.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none.vekgds")));  // only create makes a database
}

}  // namespace
}  // namespace vek
