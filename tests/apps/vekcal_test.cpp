/*
 * Runs vekcal end to end in the test process. fit turns a CSV of points into an XML calibration,
 * px2geo and geo2px convert with it, and info describes it. Each test writes its files into a
 * fresh TempDir and compares vekcal's printed text exactly or by substring. A bad argument, file
 * or point must end with status 2 and a message on the error stream. Requests refused before any
 * conversion also print nothing on standard output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../support/temp_dir.h"
#include "vekcal_run.h"

namespace vek {
namespace {

using testing::TempDir;
using testing::Vekcal;
using ToolRun = testing::VekcalRun;

// Four points of an equirectangular 600 × 800 map: lat = 52.5 − y/1600, lon = 13.4 + x/1000.
constexpr const char* kBerlin =
    "lat,lon,x,y\n"
    "52.5,13.4,0,0\n"
    "# a comment\n"
    "52.0,13.4,0,800\r\n"
    "52.0,14.0,600,800\n"
    "52.25,13.7,300,400\n";

TEST(Vekcal, FitsConvertsAndDescribes) {
  TempDir dir;
  const std::string points = dir.WriteFile("berlin.csv", kBerlin), cal = dir.Path("berlin.xml");
  // --id, --map and --caption end up as attributes of the block, which the check after the output
  // confirms.
  ToolRun r = Vekcal({"fit", "--model", "equirect", points, "--image", "600", "800", "-o", cal, "--id", "Berlin",
                      "--map", "berlin.jpg", "--caption", "Berlin"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Four points that fit exactly give zero residuals.
  EXPECT_EQ(r.out,
            "model equirect: 4 points, image 600 x 800\n"
            "rms residual: x 0.000 px, y 0.000 px\n"
            "point latitude longitude x y dx dy\n"
            "1 52.500000 13.400000 0 0 0 0\n"
            "2 52.000000 13.400000 0 800 0 0\n"
            "3 52.000000 14.000000 600 800 0 0\n"
            "4 52.250000 13.700000 300 400 0 0\n"
            "wrote " +
                cal + "\n");
  EXPECT_NE(TempDir::ReadFile(cal).find("id=\"Berlin\" model=\"equirect\" map=\"berlin.jpg\" caption=\"Berlin\""),
            std::string::npos);

  // By kBerlin's formulas, pixel 300 400 gives 52.5 − 400/1600 = 52.25 and 13.4 + 300/1000 = 13.7.
  r = Vekcal({"px2geo", cal, "300", "400"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "52.2500000 13.7000000\n");
  // The id is given in lower case and still selects the block saved as "Berlin".
  r = Vekcal({"geo2px", cal, "52.0", "14.0", "--id", "berlin"});
  EXPECT_EQ(r.out, "600 800\n");

  r = Vekcal({"info", cal});
  EXPECT_EQ(r.status, 0) << r.err;
  // Corners run from the top left, down, across and back up, each as latitude then longitude.
  EXPECT_EQ(r.out,
            "model equirect\n"
            "map berlin.jpg\n"
            "caption Berlin\n"
            "corners (latitude longitude)\n"
            "  top-left 52.50000 13.40000\n"
            "  bottom-left 52.00000 13.40000\n"
            "  bottom-right 52.00000 14.00000\n"
            "  top-right 52.50000 14.00000\n"
            "resolution 68.150 m/px\n"
            "ellipsoid gelWGS84\n"
            "points 4\n"
            "rms residual: x 0.000 px, y 0.000 px\n");
}

TEST(Vekcal, BatchConversionsNameBadLines) {
  TempDir dir;
  const std::string points = dir.WriteFile("berlin.csv", kBerlin), cal = dir.Path("berlin.xml");
  // Four points are too few for the biquadratic model, so fit fails; the Miller fit that follows
  // writes the calibration.
  ASSERT_EQ(Vekcal({"fit", "--model", "biquadratic", points, "--image", "600", "800", "-o", cal}).status, 2);
  ASSERT_EQ(Vekcal({"fit", "--model", "miller", points, "--image", "600", "800", "-o", cal}).status, 0);
  ToolRun r = Vekcal({"geo2px", cal}, "52.25 13.7\n\n52.5,13.4\n95 1\nx 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "300 400\n0 0\n");
  EXPECT_NE(r.err.find("line 4: latitude 95 is outside -90..90"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 5: latitude: not a number: 'x'"), std::string::npos) << r.err;
  r = Vekcal({"px2geo", cal}, "0 0\n600 800 1\n");
  // A Miller fit cannot match equirectangular points exactly, so pixel 0 0 lands slightly south of
  // 52.5.
  EXPECT_EQ(r.out, "52.4998588 13.4000000\n");  // the Miller fit of an equirectangular map
  EXPECT_NE(r.err.find("line 2: expected X Y, got 3 fields"), std::string::npos) << r.err;
}

TEST(Vekcal, UTMCalibration) {
  TempDir dir;
  // A 1000 × 1000 map at 2 m per pixel in zone 33 north.
  const std::string points =
      dir.WriteFile("utm.csv", "5800000,400000,0,0\n5798000,400000,0,1000\n5798000,402000,1000,1000\n");
  const std::string cal = dir.Path("utm.xml");
  ToolRun r = Vekcal({"fit", "--model", "utm", points, "--image", "1000", "1000", "-o", cal, "--zone", "33"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("point northing easting x y dx dy\n1 5800000.000 400000.000 0 0 0 0\n"), std::string::npos);
  r = Vekcal({"px2geo", cal, "500", "500"});
  ASSERT_EQ(r.status, 0) << r.err;
  // px2geo's output, fed back into geo2px, must give the same pixel again.
  r = Vekcal({"geo2px", cal}, r.out);
  EXPECT_EQ(r.out, "500 500\n");
  EXPECT_NE(Vekcal({"info", cal}).out.find("utm zone 33 north\n"), std::string::npos);
}

TEST(Vekcal, BadInputGivesAMessageAndStatus2) {
  TempDir dir;
  const std::string points = dir.WriteFile("berlin.csv", kBerlin), cal = dir.Path("berlin.xml");
  ASSERT_EQ(Vekcal({"fit", "--model", "equirect", points, "--image", "600", "800", "-o", cal}).status, 0);
  const std::string bad = dir.WriteFile("bad.csv", "52.5,13.4,0\n");
  // The block declares two points but holds only one.
  const std::string mismatch = dir.WriteFile(
      "mismatch.xml", "<dodudu sig=\"VERIRorar\" id=\"m\">\r\n<calquads npoints=\"2\">[1.0,2.0,3,4] </calquads>\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "usage: vekcal"},
      {{"fit", "--model", "mercator", points, "--image", "1", "1", "-o", cal}, "unknown model 'mercator'"},
      {{"fit", "--model", "equirect", points, "-o", cal}, "fit needs --image W H"},
      {{"fit", "--model", "equirect", dir.Path("none.csv"), "--image", "1", "1", "-o", cal}, "cannot open points file"},
      {{"fit", "--model", "equirect", bad, "--image", "1", "1", "-o", cal}, "bad.csv line 1: expected 4 fields, got 3"},
      {{"fit", "--model", "biquadratic", points, "--image", "1", "1", "-o", cal}, "needs at least 6 points"},
      {{"fit", "--model", "utm", points, "--image", "1", "1", "-o", cal}, "the utm model needs --zone Z"},
      {{"fit", "--model", "equirect", points, "--image", "600", "800", "-o", cal, "--ellipsoid="},
       "--ellipsoid needs a value"},
      {{"px2geo", dir.Path("none.xml"), "1", "2"}, "cannot open calibration file"},
      {{"px2geo", cal, "1", "2", "--id", "other"}, "no calibration block with id 'other'"},
      {{"px2geo", points, "1", "2"}, "no calibration block"},
      {{"info", mismatch},
       "mismatch.xml: Component \"\": specified number of calibration points and actual number does not match"},
      {{"geo2px", cal, "1"}, "expected LAT LON, got 1 fields"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Vekcal(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A refused request prints nothing to standard output.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// A calibration file of one block with the given model and points "[lat,lon,x,y] ...".
std::string CalibrationFile(const std::string& model, int count, const std::string& points) {
  // npoints takes count unchanged, so a case can declare a number that differs from the points
  // given.
  return "<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"x\" model=\"" + model + "\">\r\n<calquads npoints=\"" +
         std::to_string(count) + "\">\r\n" + points + "\r\n</calquads>\r\n</dodudu>\r\n";
}

// A calibration that cannot convert (too few points for its model, points on one line) would
// give every pixel the same position: the tools say so and exit with status 2.
TEST(Vekcal, UnusableCalibrationsAreRefused) {
  TempDir dir;
  const std::string five =
      "[52.5,13.4,0,0] [52.0,13.4,0,800] [52.0,14.0,600,800] [52.5,14.0,600,0] [52.25,13.7,300,400]";
  struct Case {
    std::string file, reason;
  };
  // The cases cover too few points for a model, pixels on one line (three copies of one point
  // included), positions on one line, Miller points that share latitude 52, and a block whose
  // model is undefined.
  const Case cases[] = {
      {CalibrationFile("equirect", 2, "[52.5,13.4,0,0] [52.0,14.0,600,800]"),
       "the equirect model needs at least 3 calibration points, it has 2"},
      {CalibrationFile("biquadraticpn", 5, five),
       "the biquadraticpn model needs at least 6 calibration points, it has 5"},
      {CalibrationFile("conicconformal", 0, ""),
       "the conicconformal model needs at least 3 calibration points, it has 0"},
      {CalibrationFile("equirect", 3, "[52.5,13.4,0,0] [52.0,13.9,100,100] [51.0,13.0,200,200]"),
       "the pixels of the calibration points lie on one line"},
      {CalibrationFile("equirect", 3, "[52.5,13.4,0,0] [52.5,13.4,0,0] [52.5,13.4,0,0]"),
       "the pixels of the calibration points lie on one line"},
      {CalibrationFile("equirect", 3, "[52,13,0,0] [53,14,100,0] [54,15,0,100]"),
       "the latitudes and longitudes of the calibration points lie on one line"},
      {CalibrationFile("millercylindrical", 3, "[52,13,0,0] [52,14,100,0] [52,15,0,100]"),
       "the calibration points share one latitude or one longitude"},
      {"<dodudu sig=\"VERIRorar\" id=\"x\" model=\"undefined\">\r\n</dodudu>\r\n", "it has no calibration model"},
  };
  for (const Case& c : cases) {
    const std::string cal = dir.WriteFile("bad.xml", c.file);
    // Each file is tried with px2geo and geo2px on the command line and with px2geo reading "1 2"
    // from input; all three must refuse, naming bad.xml and the reason.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"px2geo", cal, "300", "400"},
          std::vector<std::string>{"geo2px", cal, "52.2", "13.5"}, std::vector<std::string>{"px2geo", cal}}) {
      const ToolRun r = Vekcal(args, "1 2\n");
      EXPECT_EQ(r.status, 2) << c.reason;
      EXPECT_TRUE(r.out.empty()) << r.out;
      EXPECT_NE(r.err.find("bad.xml: the calibration is not usable: " + c.reason), std::string::npos) << r.err;
    }
    const ToolRun info = Vekcal({"info", cal});  // describes what it read, then refuses
    EXPECT_EQ(info.status, 2) << c.reason;
    // "model " on standard output shows that info printed its description before refusing.
    EXPECT_NE(info.out.find("model "), std::string::npos);
    EXPECT_NE(info.err.find(c.reason), std::string::npos) << info.err;
  }
}

// fit checks its input and its result before it writes anything.
TEST(Vekcal, FitRefusesBadPointsAndSingularFits) {
  TempDir dir;
  const std::string cal = dir.Path("out.xml");
  struct Case {
    std::string model, points, reason;
  };
  // 1e300 parses as a number but lies far outside both ranges. Pixel 1000 is past the 600-wide
  // image and y −1 is above it, and the last set of six points lies on the line x = y.
  const Case cases[] = {
      {"equirect", "52,13,5,5\n52,13,5,5\n52,13,5,5\n", "the pixels of the calibration points lie on one line"},
      {"conic", "52,13,0,0\n51,13,0,100\n50,13,0,200\n49,13,0,300\n", "lie on one line"},
      {"equirect", "1e300,13,0,0\n52,14,100,0\n51,13,0,100\n", "point 1: latitude outside -90..90"},
      {"equirect", "52,1e300,0,0\n52,14,100,0\n51,13,0,100\n", "point 1: longitude outside -360..360"},
      {"equirect", "52,13,0,0\n52,14,1000,0\n51,13,0,100\n", "point 2: pixel 1000 0 outside the image"},
      {"equirect", "52,13,0,0\n52,14,100,0\n51,13,0,-1\n", "point 3: pixel 0 -1 outside the image"},
      {"utm", "5800000,400000,0,0\n5798000,-1,0,100\n5798000,402000,100,100\n", "point 2: easting outside"},
      {"biquadratic", "0,0,0,0\n1,1,10,10\n2,2,20,20\n3,3,30,30\n4,4,40,40\n5,5,50,50\n", "lie on one line or conic"},
  };
  for (const Case& c : cases) {
    const std::string points = dir.WriteFile("p.csv", c.points);
    std::vector<std::string> args = {"fit", "--model", c.model, points, "--image", "600", "800", "-o", cal};
    // Only the utm model needs a zone.
    if (c.model == "utm") args.insert(args.end(), {"--zone", "33"});
    const ToolRun r = Vekcal(args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // A refused fit must leave no calibration file behind.
    EXPECT_FALSE(std::filesystem::exists(cal)) << c.reason;
  }
}

}  // namespace
}  // namespace vek
