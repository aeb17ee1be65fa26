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
                                                                {"frobnicate"}}) {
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

}  // namespace
}  // namespace vek
