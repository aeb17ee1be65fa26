/*
 * Drives the vekgeo tool in-process through RunVekGeo and checks its exit status, standard output
 * and standard error. Each test calls the Vekgeo helper, which wraps the given text as standard
 * input and captures both output streams into a ToolRun, so no process or file is involved.
 * Coordinates on the command line convert one position. A conversion command given only options
 * reads positions line by line from the input. Status 2 marks refused input, and in batch mode the
 * good lines are still printed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "vekgeo.h"

namespace vek {
namespace {

// Result of one in-process run: the exit status and everything the tool wrote to standard output
// and standard error, as strings.
struct ToolRun {
  int status;
  std::string out, err;
};

// The default empty input means a batch command finds no lines. Fresh local streams make each call
// independent of the ones before it.
ToolRun Vekgeo(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunVekGeo(std::move(args), in, out, err);
  return {status, out.str(), err.str()};
}

TEST(Vekgeo, ConvertsOnTheCommandLine) {
  // The printed zone, easting and northing are fed to the geo command below, so this pair of runs
  // checks the round trip as well as the exact digits.
  ToolRun r = Vekgeo({"utm", "48.2", "16.37"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "33 U 601799.146 5339437.154\n");
  r = Vekgeo({"geo", "33", "N", "601799.146", "5339437.154"});
  EXPECT_EQ(r.status, 0);
  // Parsing the output as two doubles keeps the check independent of how many decimals geo prints.
  double lat = 0, lon = 0;
  std::istringstream(r.out) >> lat >> lon;
  EXPECT_NEAR(lat, 48.2, 1e-8);  // the input easting and northing are rounded to the millimetre
  EXPECT_NEAR(lon, 16.37, 1e-8);
  // Only the zone and band are compared, so the expectation holds without pinning down the figures
  // of the gelClrk80 ellipsoid.
  r = Vekgeo({"utm", "-33.9", "18.4", "--ellipsoid", "gelClrk80"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 5), "34 H ");
  EXPECT_EQ(Vekgeo({"utm", "0", "180"}).out.substr(0, 5), "1 N 1");  // 180° is -180°
}

TEST(Vekgeo, BatchConvertsGoodLinesAndNamesBadOnes) {
  const ToolRun r = Vekgeo({"utm"}, "48.2 16.37\n\n# comment\n91 0\n-10, 20\nabc 1\n-10.0,20\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "33 U 601799.146 5339437.154\n34 L 390399.227 8894421.411\n34 L 390399.227 8894421.411\n");
  EXPECT_NE(r.err.find("line 4: latitude 91 is outside -90..90"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 6: latitude: not a number: 'abc'"), std::string::npos) << r.err;
}

// A comma between digits in a line without a decimal point reads as a decimal comma or as a
// separator: such a line is refused, not guessed.
TEST(Vekgeo, AmbiguousCommasAreRefused) {
  const ToolRun r = Vekgeo({"utm"}, "48,2\n48,2 16,37\n48, 2\n48.0,2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "31 U 425404.888 5316784.009\n31 U 425404.888 5316784.009\n") << r.err;
  EXPECT_NE(r.err.find("line 1: ambiguous comma in '48,2'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2: ambiguous comma"), std::string::npos) << r.err;
}

// A grid position is checked by where it lands: not a valid latitude, or far outside its zone,
// is a bad line with the reason.
TEST(Vekgeo, GridPositionsOutsideTheirZoneAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // Each case gives a fragment of the expected reason. The run must fail with status 2 and print
  // nothing to standard output. The first case puts northing 10 000 000 on the central meridian,
  // which would be latitude 90.018, past the pole. The band cases land at a latitude south of band
  // U's 48..56. A lone 'U' without --band or a glued zone is refused rather than read as north.
  // UPS accepts 83.5 but not 83.4 in the north, and -79.5 in the south.
  for (const Case& c :
       {Case{{"geo", "33", "N", "500000", "10000000"}, "gives no valid latitude (90.018)"},
        Case{{"geo", "33", "N", "1000000", "10000000"}, "gives no valid latitude"},
        Case{{"geo", "33", "N", "1000000", "8000000"}, "degrees from the zone's central meridian (at most 6)"},
        Case{{"geo", "--band", "33", "U", "500000", "4000000"}, "outside its band (48..56)"},
        Case{{"geo", "33U", "500000", "4000000"}, "outside its band (48..56)"},
        Case{{"geo", "--band", "33", "Z", "500000", "4000000"}, "band must be a letter C..X"},
        Case{{"geo", "33", "U", "500000", "4000000"}, "'U' is a band letter, not a hemisphere"},
        Case{{"ups", "0", "0"}, "outside the polar caps of UPS"},
        Case{{"ups", "83.4", "0"}, "outside the polar caps of UPS"},
        Case{{"geo-ups", "N", "0", "0"}, "outside the polar caps of UPS"}}) {
    const ToolRun r = Vekgeo(c.args);
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  // 1 000 000 m east at the equator lies 4.5° from the meridian, inside the widest zones.
  EXPECT_EQ(Vekgeo({"geo", "33", "north", "1000000", "1"}).status, 0);
  // A southern position 400 000 m east of the central meridian is also accepted, so the distance
  // limit is not reached here.
  EXPECT_EQ(Vekgeo({"geo", "33", "south", "900000", "9000000"}).status, 0);
  EXPECT_EQ(Vekgeo({"ups", "-79.5", "0"}).status, 0);
  EXPECT_EQ(Vekgeo({"ups", "83.5", "0"}).status, 0);
}

// utm prints ZONE BAND EASTING NORTHING; geo --band (or a zone with its band glued) reads that
// back, so the pipe gives the input again, also in band S (northern) and band N (northern).
TEST(Vekgeo, UtmOutputReadsBackWithBands) {
  // The positions cover band S at 36°, the southern hemisphere, the equator area, a mid latitude,
  // and points near both ends of the UTM latitude range.
  const std::string positions = "36 15\n-33.9 18.4\n1 2\n48.2 16.37\n-79.9 -170\n83.9 30\n";
  const ToolRun grid = Vekgeo({"utm"}, positions);
  ASSERT_EQ(grid.status, 0) << grid.err;
  // At 36° N the band letter is S. Only --band makes geo read that S as a band, not as south.
  EXPECT_EQ(grid.out.substr(0, 5), "33 S ");
  const ToolRun back = Vekgeo({"geo", "--band"}, grid.out);
  ASSERT_EQ(back.status, 0) << back.err;
  std::istringstream expected(positions), got(back.out);
  // Compares pair by pair in input order. ASSERT stops at the first missing output line, so a
  // short output cannot pass.
  for (double lat, lon, gotLat, gotLon; expected >> lat >> lon;) {
    ASSERT_TRUE(got >> gotLat >> gotLon);
    EXPECT_NEAR(gotLat, lat, 1e-7);
    EXPECT_NEAR(gotLon, lon, 1e-7);
  }
  // A zone with its band attached, such as '33U', must give the same position as the zone with
  // hemisphere N.
  EXPECT_EQ(Vekgeo({"geo", "33U", "601799.146", "5339437.154"}).out,
            Vekgeo({"geo", "33", "N", "601799.146", "5339437.154"}).out);
}

TEST(Vekgeo, RejectsBadArguments) {
  // Refused in turn: no arguments; latitude 85, above the UTM range; a missing longitude; zone 61,
  // beyond the 60 UTM zones; hemisphere X; an unknown ellipsoid; --ellipsoid with no value or an
  // empty value; an unknown command; an option with no command.
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"utm", "85", "0"},
                                                                {"utm", "1"},
                                                                {"geo", "61", "N", "500000", "0"},
                                                                {"geo", "33", "X", "500000", "0"},
                                                                {"utm", "1", "2", "--ellipsoid", "gelMoon"},
                                                                {"utm", "1", "2", "--ellipsoid"},
                                                                {"utm", "1", "2", "--ellipsoid="},
                                                                {"frobnicate"},
                                                                {"--ellipsoid", "gelWGS84"}}) {
    const ToolRun r = Vekgeo(args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Vekgeo, ListsTheCatalogue) {
  const ToolRun r = Vekgeo({"list", "ellipsoids"});
  EXPECT_EQ(r.status, 0);
  // The line count pins the size of the ellipsoid table. Adding or removing a catalogue entry
  // changes the expected 61.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 61);
  EXPECT_NE(r.out.find("gelClrk80intfoot"), std::string::npos);
  EXPECT_NE(r.out.find("298.257223560  WGS 1984"), std::string::npos) << r.out.substr(0, 200);
}

TEST(Vekgeo, PolarAndEarthCentredConversions) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // At latitude and longitude 0 with height 0, X equals the ellipsoid's equatorial radius, so the
  // default and gelInt24 differ only there. Longitude -180 flips X and leaves Y printed as an
  // unsigned zero. The pole maps to the UPS grid origin 2000000, 2000000. Datum 269 to 269 leaves
  // the position unchanged.
  const Case cases[] = {
      {{"ups", "87", "-45"}, "N 1764431.275 1764431.275\n"},
      {{"ups", "-90", "0"}, "S 2000000.000 2000000.000\n"},
      {{"geo-ups", "S", "2000000", "2000000"}, "-90.000000000 0.000000000\n"},
      {{"ecef", "0", "0", "0"}, "6378137.0000 0.0000 0.0000\n"},
      {{"ecef", "0", "0", "0", "--ellipsoid", "gelInt24"}, "6378388.0000 0.0000 0.0000\n"},
      {{"ecef", "0", "-180", "0"}, "-6378137.0000 0.0000 0.0000\n"},  // no "-0.0000"
      {{"ecef", "-90", "-90", "0"}, "0.0000 0.0000 -6356752.3142\n"},
      {{"geo-ecef", "0", "0", "6356762.314245"}, "90.000000000 0.000000000 10.0000\n"},
      {{"geo-ecef", "-6378137", "0", "0"}, "0.000000000 180.000000000 0.0000\n"},
      {{"helmert", "269", "269", "45", "10", "100"}, "45.000000000 10.000000000 100.0000\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Vekgeo(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ' ' << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  // UPS there and back on the command line.
  const ToolRun back = Vekgeo({"geo-ups", "N", "1764431.275", "1764431.275"});
  double lat = 0, lon = 0;
  std::istringstream(back.out) >> lat >> lon;
  EXPECT_NEAR(lat, 87, 1e-8);
  EXPECT_NEAR(lon, -45, 1e-8);
}

TEST(Vekgeo, HelmertReportsItsStatus) {
  // A shift between two different datums changes the height. Only the height is checked, loosely,
  // at about -4.1 m.
  ToolRun r = Vekgeo({"helmert", "269", "268", "89", "0", "0"});
  EXPECT_EQ(r.status, 0);
  double lat = 0, lon = 0, h = 0;
  std::istringstream(r.out) >> lat >> lon >> h;
  EXPECT_NEAR(h, -4.1, 0.05);

  r = Vekgeo({"helmert", "0", "269", "45", "10", "0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("status -1: invalid source datum number"), std::string::npos) << r.err;

  r = Vekgeo({"helmert"}, "183 269 52 -1.5 0\n269 269 95 0 0\n269 272 0 0 0\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_NE(r.err.find("line 2: datum shift failed with status -3: latitude outside -90..90"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("line 3: datum shift failed with status -2"), std::string::npos) << r.err;
}

TEST(Vekgeo, BatchOfEarthCentredCoordinates) {
  // With gelClrk66: a point 7 000 000 m up the axis prints height 643416.2, which puts that polar
  // radius at 6356583.8. X = 6378206.4 on the equator gives height 0. The comma-separated line
  // parses like a spaced one, and the 'x' line is refused with the field named X.
  const ToolRun r = Vekgeo({"geo-ecef", "--ellipsoid", "gelClrk66"}, "0 0 7000000\n6378206.4,0,0\nx 1 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "90.000000000 0.000000000 643416.2000\n0.000000000 0.000000000 0.0000\n");
  EXPECT_NE(r.err.find("line 3: X: not a number: 'x'"), std::string::npos) << r.err;
}

TEST(Vekgeo, RejectsBadPolarAndDatumArguments) {
  // Refused in turn: latitude 91; UPS with one value; hemisphere X; a negative easting; a height
  // of 1e9 m; geo-ecef with two values; helmert with four values; a fractional datum number;
  // --ellipsoid on helmert; an unknown table; list without a table.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"ups", "91", "0"},
                                             {"ups", "1"},
                                             {"geo-ups", "X", "2000000", "2000000"},
                                             {"geo-ups", "N", "-1", "2000000"},
                                             {"ecef", "0", "0", "1e9"},
                                             {"geo-ecef", "1", "2"},
                                             {"helmert", "1", "2", "3", "4"},
                                             {"helmert", "1.5", "2", "3", "4", "5"},
                                             {"helmert", "1", "2", "3", "4", "5", "--ellipsoid", "1"},
                                             {"list", "planets"},
                                             {"list"}}) {
    const ToolRun r = Vekgeo(args);
    EXPECT_EQ(r.status, 2) << args[0] << ' ' << args.size();
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Vekgeo, NamesTheUnknownTable) {
  const ToolRun r = Vekgeo({"list", "foo"});
  EXPECT_EQ(r.status, 2);
  // The whole error line is compared, so the listed table names and the 'vekgeo:' prefix are
  // fixed.
  EXPECT_EQ(r.err, "vekgeo: unknown table 'foo' (ellipsoids, datums or countries)\n");
}

TEST(Vekgeo, ListsDatumsAndCountries) {
  ToolRun r = Vekgeo({"list", "datums"});
  EXPECT_EQ(r.status, 0);
  // The line counts pin the sizes of the datum and country tables. The number column is
  // right-aligned, as ' 13' shows.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 271);
  EXPECT_NE(r.out.find("269  WORLD GEODETIC SYSTEM 1984"), std::string::npos);
  EXPECT_NE(r.out.find(" 13  RD, AMERSFOORT"), std::string::npos);
  r = Vekgeo({"list", "countries"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 231);
  // The first country row is compared in full, so the column widths and the order of its fields
  // are fixed.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "  1  af af afg    33.00    65.00    34.5309   69.1368  1807  Afghanistan: Kabul");
}

}  // namespace
}  // namespace vek
