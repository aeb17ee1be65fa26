#include <gtest/gtest.h>

#include <sstream>

#include "vekgeo.h"

namespace vek {
namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun Vekgeo(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunVekGeo(std::move(args), in, out, err);
  return {status, out.str(), err.str()};
}

TEST(Vekgeo, ConvertsOnTheCommandLine) {
  ToolRun r = Vekgeo({"utm", "48.2", "16.37"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "33 U 601799.146 5339437.154\n");
  r = Vekgeo({"geo", "33", "N", "601799.146", "5339437.154"});
  EXPECT_EQ(r.status, 0);
  double lat = 0, lon = 0;
  std::istringstream(r.out) >> lat >> lon;
  EXPECT_NEAR(lat, 48.2, 1e-8);  // the input easting and northing are rounded to the millimetre
  EXPECT_NEAR(lon, 16.37, 1e-8);
  r = Vekgeo({"utm", "-33.9", "18.4", "--ellipsoid", "gelClrk80"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 5), "34 H ");
  EXPECT_EQ(Vekgeo({"utm", "0", "180"}).out.substr(0, 5), "1 N 1");  // 180° is -180°
}

TEST(Vekgeo, BatchConvertsGoodLinesAndNamesBadOnes) {
  const ToolRun r = Vekgeo({"utm"}, "48.2 16.37\n\n# comment\n91 0\n-10,20\nabc 1\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "33 U 601799.146 5339437.154\n34 L 390399.227 8894421.411\n");
  EXPECT_NE(r.err.find("line 4: latitude 91 is outside -90..90"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 6: latitude: not a number: 'abc'"), std::string::npos) << r.err;
}

TEST(Vekgeo, RejectsBadArguments) {
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"utm", "85", "0"},
                                                                {"utm", "1"},
                                                                {"geo", "61", "N", "500000", "0"},
                                                                {"geo", "33", "X", "500000", "0"},
                                                                {"utm", "1", "2", "--ellipsoid", "gelMoon"},
                                                                {"utm", "1", "2", "--ellipsoid"},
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
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 61);
  EXPECT_NE(r.out.find("gelClrk80intfoot"), std::string::npos);
  EXPECT_NE(r.out.find("298.257223560  WGS 1984"), std::string::npos) << r.out.substr(0, 200);
}

TEST(Vekgeo, PolarAndEarthCentredConversions) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"ups", "87", "-45"}, "N 1764431.275 1764431.275\n"},
      {{"ups", "-90", "0"}, "S 2000000.000 2000000.000\n"},
      {{"geo-ups", "S", "2000000", "2000000"}, "-90.000000000 0.000000000\n"},
      {{"ecef", "0", "0", "0"}, "6378137.0000 0.0000 0.0000\n"},
      {{"ecef", "0", "0", "0", "--ellipsoid", "gelInt24"}, "6378388.0000 0.0000 0.0000\n"},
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
  const ToolRun r = Vekgeo({"geo-ecef", "--ellipsoid", "gelClrk66"}, "0 0 7000000\n6378206.4,0,0\nx 1 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "90.000000000 0.000000000 643416.2000\n0.000000000 0.000000000 0.0000\n");
  EXPECT_NE(r.err.find("line 3: X: not a number: 'x'"), std::string::npos) << r.err;
}

TEST(Vekgeo, RejectsBadPolarAndDatumArguments) {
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
                                             {"list", "planets"}}) {
    const ToolRun r = Vekgeo(args);
    EXPECT_EQ(r.status, 2) << args[0] << ' ' << args.size();
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Vekgeo, ListsDatumsAndCountries) {
  ToolRun r = Vekgeo({"list", "datums"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 271);
  EXPECT_NE(r.out.find("269  WORLD GEODETIC SYSTEM 1984"), std::string::npos);
  EXPECT_NE(r.out.find(" 13  RD, AMERSFOORT"), std::string::npos);
  r = Vekgeo({"list", "countries"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 231);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "  1  af af afg    33.00    65.00    34.5309   69.1368  1807  Afghanistan: Kabul");
}

}  // namespace
}  // namespace vek
