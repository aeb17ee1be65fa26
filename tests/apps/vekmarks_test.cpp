/*
 * Runs the vekmarks command-line tool in-process and checks its three commands against files in a
 * temporary folder. to-geojson turns one landmark block into a GeoJSON FeatureCollection,
 * from-geojson writes a landmark file from one, and symbols prints a table of a symbol repository.
 * The tests check every field the exchange carries and the defaults filled in for missing
 * properties. They also check that a file converted to GeoJSON and back comes out byte for byte
 * the same, and that bad input or arguments give exit status 2 with a message naming the problem
 * while writing no file.
 */
#include <gtest/gtest.h>

#include <vek/dodudu/landmark_list.h>
#include <vek/dodudu/symbol_repository.h>
#include <vek/support/date_time.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "../support/temp_dir.h"
#include "vekmarks.h"

namespace vek {
namespace {

using Json = nlohmann::json;
using testing::TempDir;

// Exit status and the complete text the tool wrote to its output and error streams during one run.
struct ToolRun {
  int status;
  std::string out, err;
};

// Calls the tool's entry point directly with string streams in place of stdout and stderr, so each
// test sees exactly what one run printed.
ToolRun Vekmarks(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunVekMarks(std::move(args), out, err);
  return {status, out.str(), err.str()};
}

// Two landmark blocks: the first holds a bare point, the second sets most attributes. Its latitude
// is written with a decimal comma, and its caption byte 0xE9 is read as code page 1252, so it
// comes out in the JSON as "Café".
const char* const kMarks =
    "<gmlandmarks sig=\"VERIRorar\" vers=\"1.0\" id=\"north\">\n"
    "<landmark lat=\"60\" long=\"10\" />\n"
    "</gmlandmarks></dodudu>\n"
    "<gmlandmarks sig=\"VERIRorar\" vers=\"1.0\" id=\"south\">\n"
    "<landmark lat=\"-33,5\" long=\"18.25\" alti=\"12.5\" class=\"4\" usertag=\"-9\" element=\"ArrowTo\" "
    "colorfg=\"00FF8000\" transp=\"TRUE\" dir=\"45\" leng=\"30\" id=\"Kap\" date=\"20240131235959\" "
    "captext=\"Caf\xE9\" capsize=\"9\" capfnm=\"Arial\" capfst=\"0101\" caphal=\"1\" />\n";

TEST(Vekmarks, ToGeoJsonGivesEveryFieldAsAProperty) {
  TempDir dir;
  const std::string file = dir.WriteFile("marks.xml", kMarks);
  // The id is matched without regard to case: 'SOUTH' selects the block written as 'south'.
  const ToolRun r = Vekmarks({"to-geojson", file, "--id", "SOUTH"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["type"], "FeatureCollection");
  ASSERT_EQ(doc["features"].size(), 1u);
  const Json& f = doc["features"][0];
  // GeoJSON puts longitude first, so lat -33,5, long 18.25 and alti 12.5 become [18.25, -33.5,
  // 12.5].
  EXPECT_EQ(f["geometry"], Json::parse(R"({"type": "Point", "coordinates": [18.25, -33.5, 12.5]})"));
  // Attributes absent from the file still appear with their defaults (colorbg, size, capfgcol and
  // the rest); transp TRUE becomes a JSON boolean and the date 20240131235959 becomes
  // 2024-01-31T23:59:59.
  const Json expected = Json::parse(R"({
    "class": 4, "usertag": -9, "element": "ArrowTo", "colorfg": "00FF8000", "colorbg": "00000000", "size": 0,
    "transp": true, "dir": 45, "leng": 30, "id": "Kap", "date": "2024-01-31T23:59:59", "captext": "Café",
    "capsize": 9, "capfnm": "Arial", "capfgcol": "00000000", "capbgcol": "00000000", "captransp": false,
    "capdir": 0, "capdx": 0, "capdy": 0, "caphal": 1, "capval": 0, "capfst": "0101"})");
  EXPECT_EQ(f["properties"], expected);

  EXPECT_EQ(Json::parse(Vekmarks({"to-geojson", file}).out)["features"].size(), 1u);  // the first block
}

TEST(Vekmarks, FromGeoJsonWritesALandmarkFileWithDefaultsForMissingProperties) {
  TempDir dir;
  // The first feature has null properties and only two coordinates, so it gets every default. The
  // second carries an unknown 'name' that is ignored, a null captext that counts as absent, and
  // size 12.0, which is accepted as an integer because it has no fraction.
  const std::string in = dir.WriteFile("in.geojson", R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [16.37, 48.2]}, "properties": null},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [-0.1, 51.5, 35]},
     "properties": {"element": "plus", "class": 7, "id": "Zürich", "date": "2023-05-06", "colorbg": "ff",
                    "capfst": "1", "caphal": 0, "size": 12.0, "name": "ignored", "captext": null}}]})");
  const std::string outFile = dir.Path("out.xml");
  // --id=vienna is the joined form of '--id vienna'; the file is then loaded with 'Vienna', so
  // block ids are matched without regard to case here too.
  ToolRun r = Vekmarks({"from-geojson", in, outFile, "--id=vienna"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2 landmarks written to " + outFile + "\n");

  TLandMarkList list;
  ASSERT_TRUE(list.LoadLandMarks(outFile, "Vienna"));
  ASSERT_EQ(list.NumLandMarks(), 2);
  // A feature with null properties must equal the list's default landmark in every field but its
  // position.
  TLandMark first = list.LandMarkDefault();
  first.Latitude = 48.2;
  first.Longitude = 16.37;
  EXPECT_EQ(list.GetLandMarkData(1), first);
  const TLandMark second = list.GetLandMarkData(2);
  EXPECT_EQ(second.Altitude, 35);
  EXPECT_EQ(second.SymbolProps.Kind, TLandMarkElement::lmPlus);
  EXPECT_EQ(second.ClassFlag, 7);
  EXPECT_EQ(second.Identifier.ToString(), "Zürich");
  EXPECT_EQ(second.Time, EncodeDate(2023, 5, 6));
  // colorbg "ff" has fewer than eight hex digits and is read as 0xFF.
  EXPECT_EQ(second.SymbolProps.BGColor, 0xFFu);
  EXPECT_EQ(second.SymbolProps.Size, 12);
  // capfst '1' has fewer than four digits and still gives Bits 1; caphal 0 gives left
  // justification, and the absent capfnm leaves the default font name.
  EXPECT_EQ(second.Caption.FontStyles.Bits, 1);
  EXPECT_EQ(second.Caption.HAlignment, TAlignment::taLeftJustify);
  EXPECT_EQ(second.Caption.FontName, "MS Sans Serif");

  // Back to GeoJSON and in again: the same file.
  const std::string again = dir.WriteFile("again.geojson", Vekmarks({"to-geojson", outFile}).out);
  // The second conversion uses the separate '--id vienna' form; equal files show that to-geojson
  // writes every field that from-geojson reads.
  ASSERT_EQ(Vekmarks({"from-geojson", again, dir.Path("again.xml"), "--id", "vienna"}).status, 0);
  EXPECT_EQ(TempDir::ReadFile(dir.Path("again.xml")), TempDir::ReadFile(outFile));
}

TEST(Vekmarks, BadInputIsNamedAndWritesNothing) {
  TempDir dir;
  const std::string marks = dir.WriteFile("marks.xml", kMarks);
  const std::string point = R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}, )";
  // Builds a two-feature collection whose first feature is valid. Each bad property is therefore
  // reported against feature 2, since features are counted from 1.
  auto collection = [&](const std::string& properties) {
    return R"({"type": "FeatureCollection", "features": [)" + point + R"("properties": {}}, )" + point +
           R"("properties": )" + properties + "}]}";
  };
  struct Case {
    std::string json;
    std::string message;
  };
  // Some messages are only prefixes where the rest lists the accepted forms. 2024-02-30 has the
  // right format but names no real day, so it is refused as well.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"type": "Feature"})", "expected a GeoJSON FeatureCollection"},
      {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": "LineString",
          "coordinates": [[1, 2], [3, 4]]}}]})",
       "feature 1: expected a Point geometry"},
      {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": "Point",
          "coordinates": [5000000, 6000000]}}]})",
       "feature 1: latitude 6000000 is outside -90..90"},
      {collection(R"({"colorfg": "red"})"), "feature 2: colorfg: expected up to 8 hexadecimal digits"},
      {collection(R"({"class": 256})"), "feature 2: class: expected an integer 0..255, got 256"},
      {collection(R"({"size": 1.5})"), "feature 2: size: expected an integer"},
      {collection(R"({"transp": "yes"})"), "feature 2: transp: expected true or false"},
      {collection(R"({"id": "0123456789abcdef"})"), "feature 2: id: '0123456789abcdef' is longer than 15"},
      {collection(R"({"captext": "→"})"), "feature 2: captext: '→' has characters that code page 1252 cannot hold"},
      {collection(R"({"date": "31.01.2024"})"), "feature 2: date: expected YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS"},
      {collection(R"({"date": "2024-02-30"})"), "feature 2: date: expected"},
      {collection(R"({"element": "Hexagon"})"), "feature 2: element: expected one of Plus"},
      {collection(R"({"capfst": "0102"})"), "feature 2: capfst: expected up to four digits 0 or 1"},
      {collection(R"([1])"), "feature 2: properties: expected an object"},
  };
  // The same input file is overwritten for each case, and the output path must never appear: a
  // refused conversion leaves no file behind, not even a partial one.
  for (const Case& c : cases) {
    const std::string in = dir.WriteFile("bad.geojson", c.json);
    const ToolRun r = Vekmarks({"from-geojson", in, dir.Path("never.xml")});
    EXPECT_EQ(r.status, 2) << c.json;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("never.xml"))) << c.json;
  }

  struct ArgsCase {
    std::vector<std::string> args;
    std::string message;
  };
  // Usage, option and open errors also give status 2 and print nothing to the output stream.
  const ArgsCase argCases[] = {
      {{}, "usage: vekmarks"},
      {{"to-geojson", dir.Path("missing.xml")}, "cannot open"},
      {{"to-geojson", marks, "--id", "east"}, "no landmark block with id 'east' in"},
      {{"symbols", marks}, "no symbol block in"},
      {{"to-geojson"}, "wrong number of arguments for to-geojson"},
      {{"to-geojson", marks, "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"to-geojson", marks, "--id"}, "--id needs a value"},
      {{"convert", marks}, "unknown command 'convert'"},
      {{"from-geojson", dir.Path("missing.geojson"), dir.Path("x.xml")}, "cannot open"},
  };
  for (const ArgsCase& c : argCases) {
    const ToolRun r = Vekmarks(c.args);
    EXPECT_EQ(r.status, 2) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Vekmarks, CannotWriteTheOutputFile) {
  TempDir dir;
  const std::string in = dir.WriteFile("in.geojson", R"({"type": "FeatureCollection", "features": []})");
  // The missing folder makes the write fail after the input was read without error; that gives
  // status 1, not the status 2 of bad input.
  const ToolRun r = Vekmarks({"from-geojson", in, dir.Path("no/such/folder/out.xml")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST(Vekmarks, ListsASymbolRepository) {
  // Entries are numbered from 1. The second symbol reuses the first's record, so it keeps category
  // 3 and changes only its kind, transparency and name.
  TSymbolRepository repo;
  repo.SetNEntries(2);
  TSymbol s = DefaultSymbolRecord();
  s.Name.Assign("Gipfel ä");
  s.Category = 3;
  repo.SetValues(1, s);
  s.Properties.Kind = TLandMarkElement::lmUserDef;
  s.Properties.Transparent = true;
  s.Name.Assign("own");
  repo.SetValues(2, s);
  TempDir dir;
  repo.StoreOnFile(dir.Path("sym.xml"), "Alps");
  const ToolRun r = Vekmarks({"symbols", dir.Path("sym.xml"), "--id", "alps"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Fixed-width columns with numbers right-aligned. The default record supplies Cross, colorbg
  // 000000FF, size 8, dir 90 and leng 40, and the name with ä prints as UTF-8.
  EXPECT_EQ(r.out,
            "    #  element       category  colorfg   colorbg    size  transp   dir  leng  name\n"
            "    1  Cross                3  00000000  000000FF      8  FALSE     90    40  Gipfel ä\n"
            "    2  User-Defined         3  00000000  000000FF      8  TRUE      90    40  own\n");
}

}  // namespace
}  // namespace vek
