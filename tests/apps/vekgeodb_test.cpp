// vekgeodb run in-process on databases in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../support/temp_dir.h"
#include "vekgeodb_run.h"

namespace vek {
namespace {

using testing::ToolRun;
using testing::Vekgeodb;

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
  EXPECT_EQ(r.out, "imported 6 items, 6 in the database\n");
  r = Vekgeodb({"query", db, "46", "49", "9", "17"});
  EXPECT_EQ(r.out,
            "1 Town 48.21000 48.21000 16.37000 16.37000 Wien\n"
            "3 Road 48.10000 48.30000 16.00000 17.00000 Donau\n"
            "4 Border 47.50000 47.70000 9.00000 9.70000 See\n");
  r = Vekgeodb({"get", db, "4"});
  EXPECT_NE(r.out.find("points:    3 (closed)\n  47.50000 9.00000\n"), std::string::npos) << r.out;
  r = Vekgeodb({"info", db});
  EXPECT_NE(r.out.find("description: Alpen\n"), std::string::npos);
  EXPECT_NE(r.out.find("  Town: 4\n"), std::string::npos) << r.out;

  // Export, import into a second database, export again: the same features (IDs and dates too).
  const std::string out1 = dir.Path("out1.geojson"), out2 = dir.Path("out2.geojson"), copy = dir.Path("copy");
  ASSERT_EQ(Vekgeodb({"export", db, out1}).status, 0);
  ASSERT_EQ(Vekgeodb({"create", copy}).status, 0);
  ASSERT_EQ(Vekgeodb({"import", copy, out1}).status, 0);
  ASSERT_EQ(Vekgeodb({"export", copy, out2}).status, 0);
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
  ToolRun r = Vekgeodb({"import", db, mixed, "--kind", "river"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "imported 1 items, 1 in the database\n");
  EXPECT_NE(r.err.find("skipped feature 2: position [200, 0] is outside"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("skipped feature 3: no geometry"), std::string::npos);
  EXPECT_NE(r.err.find("skipped feature 4: property \"class\" is not an integer in 0..255"), std::string::npos);
  EXPECT_NE(Vekgeodb({"get", db, "1"}).out.find("kind:      River\n"), std::string::npos);
  EXPECT_EQ(Vekgeodb({"import", db, mixed, "--kind", "town"}).status, 2);
  EXPECT_EQ(Vekgeodb({"import", db, dir.WriteFile("bad.json", "{not json")}).status, 2);
}

TEST_F(VekgeodbTest, TownsBlobsDeletionAndCompaction) {
  Vekgeodb({"create", db});
  ToolRun r = Vekgeodb({"add-town", db, "Graz", "47.07", "15.44", "--alt", "353", "--class", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  const std::string file = dir.WriteFile("doc.txt", "the BLOB's content");
  r = Vekgeodb({"blob-add", db, file});
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(Vekgeodb({"blob-get", db, "2", dir.Path("back.txt")}).status, 0);
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("back.txt")), "the BLOB's content");
  EXPECT_EQ(Vekgeodb({"blob-get", db, "1", dir.Path("no.txt")}).status, 1);  // a town
  EXPECT_EQ(Vekgeodb({"delete", db, "2"}).out, "deleted 2, 1 items left\n");
  EXPECT_EQ(Vekgeodb({"delete", db, "2"}).status, 1);
  r = Vekgeodb({"gc", db});
  EXPECT_EQ(r.out, "data file: " + std::to_string(260 + 1024 + 18) + " -> 260 bytes\n");
  EXPECT_NE(Vekgeodb({"get", db, "1"}).out.find("altitude:  353.00\n"), std::string::npos);
}

TEST_F(VekgeodbTest, CheckReportsAndRepairsDamage) {
  Vekgeodb({"create", db});
  Vekgeodb({"import", db, geojson});
  EXPECT_EQ(Vekgeodb({"check", db}).out, "consistent\n");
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

TEST_F(VekgeodbTest, RejectsBadArguments) {
  Vekgeodb({"create", db});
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
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none.vekgds")));  // only create makes a database
}

}  // namespace
}  // namespace vek
