// vekgeodb import-shp on small shapefiles that the test writes with shapelib.

#include <vek/geodb/geodb.h>

#include <gtest/gtest.h>

#include <shapefil.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "vekgeodb_run.h"

namespace vek {
namespace {

// One shape for WriteShapefile: its shapelib type, the index of each part's first point within X
// and Y, and the NAME attribute. A multipoint passes no part starts.
struct Shape {
  int Type;
  std::vector<int> PartStarts;
  std::vector<double> X, Y;  // longitude, latitude
  std::string Name;
};

// Writes FILE.shp/.shx/.dbf of the given shape type with a text field NAME.
std::string WriteShapefile(const testing::TempDir& dir, const std::string& file, int type,
                           const std::vector<Shape>& shapes) {
  // SHPCreate and DBFCreate take the path without extension and add their own. The returned path
  // names the .shp file that the tool is given.
  const std::string path = dir.Path(file);
  SHPHandle shp = SHPCreate(path.c_str(), type);
  DBFHandle dbf = DBFCreate(path.c_str());
  const int field = DBFAddField(dbf, "NAME", FTString, 40, 0);
  for (const Shape& s : shapes) {
    // No part types, Z or M values are passed, so every shape is plain 2-D. An empty PartStarts
    // passes a null array instead of data() of an empty vector.
    SHPObject* o = SHPCreateObject(s.Type, -1, static_cast<int>(s.PartStarts.size()),
                                   s.PartStarts.empty() ? nullptr : s.PartStarts.data(), nullptr,
                                   static_cast<int>(s.X.size()), s.X.data(), s.Y.data(), nullptr, nullptr);
    // Called with -1, SHPWriteObject appends and returns the new shape's index. That index serves
    // as the DBF record number, so each name lines up with its shape.
    const int n = SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    DBFWriteStringAttribute(dbf, n, field, s.Name.c_str());
  }
  // Both files are closed before the path is returned, so the tool only ever reads complete files.
  SHPClose(shp);
  DBFClose(dbf);
  return path + ".shp";
}

using testing::ToolRun;
using testing::Vekgeodb;

// SetUp creates an empty database for each test. Items reads it back directly through TGeoDB
// rather than through the tool, so the checks see what was stored.
class ImportShpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Vekgeodb({"create", db}).status, 0); }
  // Kind, closed flag, name and points of every item, in entry order.
  std::vector<std::string> Items() {
    TGeoDB g;
    g.SetGDBName(db);
    std::vector<std::string> items;
    // Entries are numbered from 1 to NumEntries in the order they were added.
    for (std::int32_t e = 1; e <= g.NumEntries(); ++e) {
      const TgdbData d = g.Data(e);
      std::string text =
          std::to_string(static_cast<int>(d.ItemKind)) + (d.Closed ? " closed " : " open ") + d.Name.ToString() + ":";
      // Coordinates are scaled by 10 and rounded, so float error vanishes: 48.2 prints as 482 and
      // 7.4 as 74.
      const auto add = [&text](float lat, float lon) {
        text += " " + std::to_string(std::lround(lat * 10.0)) + "," + std::to_string(std::lround(lon * 10.0));
      };
      TgdbPolygon points;
      // A town keeps its single point in LatLow/LongLow. Other kinds fetch their points, and an
      // item whose retrieval fails lists none.
      if (d.ItemKind == TgdbItem::gitTown)
        add(d.LatLow, d.LongLow);
      else if (g.RetrievePolygon(e, points))
        for (const TSCoords& p : points) add(p.Latit, p.Longit);
      items.push_back(text);
    }
    return items;
  }
  testing::TempDir dir;
  // db is initialised from dir, so dir must stay declared before it.
  std::string db = dir.Path("shapes");
};

TEST_F(ImportShpTest, PolygonsPolylinesAndPointsBecomeItems) {
  // A clockwise island with a counter-clockwise hole, and a second single-ring polygon.
  const std::string polygons =
      WriteShapefile(dir, "land", SHPT_POLYGON,
                     {{SHPT_POLYGON, {0, 5}, {0, 0, 4, 4, 0, 1, 2, 2, 1, 1}, {0, 4, 4, 0, 0, 1, 1, 2, 2, 1}, "Island"},
                      {SHPT_POLYGON, {0}, {10, 10, 11, 10}, {10, 11, 10, 10}, "Rock"}});
  // The field is asked for as 'name' but written as NAME, and the names still arrive, so the field
  // lookup ignores case.
  ToolRun r = Vekgeodb({"import-shp", db, polygons, "--name-field", "name"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "imported 2 items, 2 in the database\n");
  const std::string lines =
      WriteShapefile(dir, "rivers", SHPT_ARC, {{SHPT_ARC, {0, 2}, {5, 6, 7, 8, 9}, {50, 51, 52, 53, 54}, "Two parts"}});
  r = Vekgeodb({"import-shp", db, lines, "--kind", "river"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string towns =
      WriteShapefile(dir, "towns", SHPT_MULTIPOINT, {{SHPT_MULTIPOINT, {}, {16.3, 7.4}, {48.2, 46.9}, "Pair"}});
  ASSERT_EQ(Vekgeodb({"import-shp", db, towns, "--name-field", "NAME"}).status, 0);
  // Border = 0, river = 4, town = 1 (the closing point dropped, the hole left out; no names
  // without --name-field).
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"0 closed Island: 0,0 40,0 40,40 0,40", "0 closed Rock: 100,100 110,100 100,110",
                                      "4 open : 500,50 510,60", "4 open : 520,70 530,80 540,90", "1 open Pair: 482,163",
                                      "1 open Pair: 469,74"}));
}

TEST_F(ImportShpTest, BadShapesAreNamedAndSkipped) {
  // Shapes are numbered from 1 in the messages. Shape 2 has longitude 200. Shape 3's second part
  // holds one point. The null shape is dropped without a message. Both good shapes are still
  // imported.
  const std::string lines = WriteShapefile(dir, "bad", SHPT_ARC,
                                           {{SHPT_ARC, {0}, {1, 2}, {1, 2}, "good"},
                                            {SHPT_ARC, {0}, {1, 200}, {1, 2}, "off the globe"},
                                            {SHPT_ARC, {0, 2}, {1, 2, 3}, {1, 2, 3}, "one-point part"},
                                            {SHPT_NULL, {}, {}, {}, "null"},
                                            {SHPT_ARC, {0}, {3, 4}, {3, 4}, "good too"}});
  ToolRun r = Vekgeodb({"import-shp", db, lines, "--name-field", "NAME"});
  // Status 2 reports the skipped shapes, although the import itself went ahead.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "imported 2 items, 2 in the database\n");
  EXPECT_EQ(r.err,
            "vekgeodb: skipped shape 2: a position outside the globe\n"
            "vekgeodb: skipped shape 3: part 2 has too few points\n");
  EXPECT_EQ(Items().size(), 2u);
  // Missing files, fields and databases are refused before anything is added.
  EXPECT_EQ(Vekgeodb({"import-shp", db, dir.Path("none.shp")}).status, 2);
  // Asking for a field the DBF lacks fails with status 2 and names the field.
  r = Vekgeodb({"import-shp", db, lines, "--name-field", "TITLE"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no attribute field 'TITLE'"), std::string::npos) << r.err;
  EXPECT_EQ(Vekgeodb({"import-shp", dir.Path("nodb"), lines}).status, 2);
  // The count is still 2, which shows the three refused runs added nothing.
  EXPECT_EQ(Items().size(), 2u);
}

}  // namespace
}  // namespace vek
