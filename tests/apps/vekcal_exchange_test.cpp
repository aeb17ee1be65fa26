// vekcal residuals, export and import, checked against GDAL's own tools (Debian gdal-bin):
// gdalinfo must read what vekcal exports, and gdaltransform must put every pixel where
// vekcal px2geo does.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <vek/dodudu/calibration.h>

#include "../support/temp_dir.h"
#include "vekcal_run.h"

namespace vek {
namespace {

using Json = nlohmann::json;
using testing::TempDir;
using testing::Vekcal;

// Runs a shell command; returns its standard output and error (merged) and fails the test when
// the command does not end with status 0.
std::string Shell(const std::string& command) {
  // Standard error is merged into the pipe, so a failing GDAL tool's message appears in the
  // expectation failure.
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns the wait status, so a nonzero exit or a killed tool fails the test; the output
  // is returned either way.
  EXPECT_EQ(status, 0) << command << " (the GDAL tools come with Debian's gdal-bin)\n" << out;
  return out;
}

// An uncompressed 24-bit BMP of width × height black pixels.
void WriteBmp(const std::string& path, std::int32_t width, std::int32_t height) {
  // BMP rows are padded to a multiple of 4 bytes: width 600 gives exactly 1800 bytes, while width
  // 5 gives 15, rounded up to 16.
  const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t size = row * static_cast<std::uint32_t>(height);
  // 54 bytes hold the 14-byte file header and the 40-byte info header; the fields left zero
  // include compression, so the pixels are plain 3-byte triples.
  std::string header(54, '\0');
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) header[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  header[0] = 'B';
  header[1] = 'M';
  // Total file size, then the offset of the pixel data, which starts right after the headers.
  put(2, 54 + size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  // A positive height means the rows are stored bottom-up.
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  // One plane of 24 bits per pixel, which gdalinfo reports as three bands.
  put(28, 24, 2);
  put(34, size, 4);
  std::ofstream out(path, std::ios::binary);
  out << header << std::string(size, '\0');
}

// Numbers of a text, in order (GDAL's and vekcal's outputs are blank-separated numbers).
std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  // Reading stops at the first token that is not a number, so a word such as "wrote" ends the
  // list.
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// A table of pixels over the map and beyond its edges, one "X Y" per line.
constexpr const char* kPixels = "0 0\n600 800\n300 400\n17 771\n599 1\n-50 900\n1234 -77\n";

// Five points of a 600 × 800 map of Berlin, one of them a little off: the fit has residuals.
constexpr const char* kBerlin =
    "52.5,13.4,0,0\n52.0,13.4,0,800\n52.0,14.0,600,800\n52.25,13.7,300,400\n52.4,13.5,101,163\n";

// Fits the points to dir/<name>.xml for the map image <image> (a BMP of width × height written
// beside it).
std::string Fit(const TempDir& dir, const std::string& model, const std::string& csv, const std::string& image,
                const std::vector<std::string>& extra = {}, int width = 600, int height = 800) {
  // The image exists so that export --vrt can read its size and bands. The calibration is named
  // after it (Berlin.bmp.xml) and keeps the bare image name given to --map.
  WriteBmp(dir.Path(image), width, height);
  const std::string cal = dir.Path(image + ".xml");
  std::vector<std::string> args{"fit",   "--model", model, dir.WriteFile(image + ".csv", csv), "--image",
                                std::to_string(width), std::to_string(height), "-o", cal, "--map", image};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = Vekcal(args);
  // A failed fit is only reported and the path is still returned, so the caller's next step fails
  // as well.
  EXPECT_EQ(r.status, 0) << r.err;
  return cal;
}

// An equirectangular calibration of the "lat,lon,x,y" lines written straight to dir/<name>
// (fit refuses points on one line, which another program may still have written).
std::string Written(const TempDir& dir, const std::string& csv, const std::string& name) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    double lat, lon;
    int x, y;
    char comma;
    std::istringstream fields(line);
    // The char reads swallow the commas between lat, lon, x and y. Nothing is checked, so the
    // points reach the file as given, even those fit would refuse.
    fields >> lat >> comma >> lon >> comma >> x >> comma >> y;
    cal.AddCalibPoint(lat, lon, x, y);
  }
  const std::string file = dir.Path(name);
  cal.SaveCalDataAsXML(file, "");
  return file;
}

// Longitude/latitude pairs (GDAL's order) against vekcal's latitude/longitude lines.
void ExpectSamePositions(const std::string& gdalLonLat, const std::string& vekLatLon, double tolerance) {
  const std::vector<double> g = Numbers(gdalLonLat), v = Numbers(vekLatLon);
  // gdaltransform prints three numbers per point (x, y, height) and vekcal prints two, so both
  // sizes are turned into point counts; GDAL's first number, the longitude, is compared with
  // vekcal's second.
  ASSERT_EQ(g.size() / 3, v.size() / 2) << gdalLonLat << "\n" << vekLatLon;
  for (std::size_t i = 0; i < v.size() / 2; ++i) {
    EXPECT_NEAR(g[3 * i + 1], v[2 * i], tolerance) << "pixel " << i;
    EXPECT_NEAR(g[3 * i], v[2 * i + 1], tolerance) << "pixel " << i;
  }
}

TEST(VekcalExchange, WorldFileOfAnEquirectangularMapAgreesWithGdal) {
  TempDir dir;
  const std::string cal = Fit(dir, "equirect", kBerlin, "Berlin.bmp");
  auto r = Vekcal({"export", "--world", cal});
  ASSERT_EQ(r.status, 0) << r.err;
  // The world file takes the image's name with an extension made of the first and last letters of
  // "bmp" plus 'w', and a .prj is written beside it.
  EXPECT_EQ(r.out, "wrote " + dir.Path("Berlin.bpw") + "\nwrote " + dir.Path("Berlin.prj") + "\n");

  // gdalinfo finds the world file; its image corners are the library's pixels (0, 0) and (W, H).
  const Json info = Json::parse(Shell("gdalinfo -json " + dir.Path("Berlin.bmp")));
  // px2geo prints latitude and longitude, so c holds those of (0, 0) and then of (600, 800);
  // GDAL's corners are longitude first, hence the swapped indices.
  const std::string corners = Vekcal({"px2geo", cal}, "0 0\n600 800\n").out;
  const std::vector<double> c = Numbers(corners);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(info["cornerCoordinates"]["upperLeft"][0].get<double>(), c[1], 1e-9);
  EXPECT_NEAR(info["cornerCoordinates"]["upperLeft"][1].get<double>(), c[0], 1e-9);
  EXPECT_NEAR(info["cornerCoordinates"]["lowerRight"][0].get<double>(), c[3], 1e-9);
  EXPECT_NEAR(info["cornerCoordinates"]["lowerRight"][1].get<double>(), c[2], 1e-9);

  // printf pipes the pixel table, points beyond the edges included, into gdaltransform, which
  // applies the world file it finds beside the image.
  ExpectSamePositions(Shell("printf '" + std::string(kPixels) + "' | gdaltransform " + dir.Path("Berlin.bmp")),
                      Vekcal({"px2geo", cal}, kPixels).out, 1e-6);
  // A latitude/longitude calibration exports as plain WGS 84 geographic coordinates.
  EXPECT_EQ(Shell("gdalsrsinfo -o epsg " + dir.Path("Berlin.prj")), "\nEPSG:4326\n\n");
}

TEST(VekcalExchange, WorldFileOfAUTMMapAgreesWithGdal) {
  TempDir dir;
  // The points are northing, easting, x, y at 10 m per pixel. The fourth belongs at x = (398000 −
  // 390000) / 10 = 800 and y = (5820000 − 5812000) / 10 = 800, but is given as 801, 797, so the
  // fit has residuals.
  const std::string cal =
      Fit(dir, "utm", "5820000,390000,0,0\n5810000,390000,0,1000\n5810000,400000,1000,1000\n5812000,398000,801,797\n",
          "utm.bmp", {"--zone", "33"}, 1000, 1000);
  ASSERT_EQ(Vekcal({"export", "--world", cal}).status, 0);
  EXPECT_EQ(Shell("gdalsrsinfo -o epsg " + dir.Path("utm.prj")), "\nEPSG:32633\n\n");
  // The image's easting/northing, taken to longitude/latitude with the .prj.
  ExpectSamePositions(Shell("printf '" + std::string(kPixels) + "' | gdaltransform " + dir.Path("utm.bmp") +
                            " | gdaltransform -s_srs " + dir.Path("utm.prj") + " -t_srs EPSG:4326"),
                      Vekcal({"px2geo", cal}, kPixels).out, 1e-6);

  // Another ellipsoid: a .prj on that ellipsoid.
  const std::string intl =
      Fit(dir, "utm", "5820000,390000,0,0\n5810000,390000,0,1000\n5810000,400000,1000,1000\n", "intl.bmp",
          {"--zone", "33", "--south", "--ellipsoid", "gelInt24"}, 1000, 1000);
  ASSERT_EQ(Vekcal({"export", "--world", intl}).status, 0);
  EXPECT_EQ(Shell("gdalsrsinfo -o proj4 " + dir.Path("intl.prj")),
            "\n+proj=utm +zone=33 +south +ellps=intl +units=m +no_defs\n\n");
}

TEST(VekcalExchange, VrtGcpsWarpLikeTheAffineModel) {
  TempDir dir;
  const std::string cal = Fit(dir, "equirect", kBerlin, "Berlin.bmp");
  // No --image is given, so the size 600 × 800 and the three bands must come from the BMP that Fit
  // wrote.
  ASSERT_EQ(Vekcal({"export", "--vrt", cal}).status, 0);  // size and bands from the BMP

  const Json info = Json::parse(Shell("gdalinfo -json " + dir.Path("Berlin.vrt")));
  EXPECT_EQ(info["size"], Json::array({600, 800}));
  EXPECT_EQ(info["bands"].size(), 3u);
  const Json& gcps = info["gcps"]["gcpList"];
  // With commas turned into blanks, Numbers reads kBerlin as lat, lon, x, y for each point.
  const std::vector<double> points = Numbers([] {
    std::string s = kBerlin;
    for (char& ch : s)
      if (ch == ',') ch = ' ';
    return s;
  }());
  ASSERT_EQ(gcps.size(), 5u);
  // Each GCP keeps its pixel as pixel/line and its position as x = longitude, y = latitude. Exact
  // equality is expected because the points are written as given, not as fitted.
  for (std::size_t i = 0; i < gcps.size(); ++i) {
    EXPECT_EQ(gcps[i]["pixel"].get<double>(), points[4 * i + 2]);
    EXPECT_EQ(gcps[i]["line"].get<double>(), points[4 * i + 3]);
    EXPECT_EQ(gcps[i]["x"].get<double>(), points[4 * i + 1]);
    EXPECT_EQ(gcps[i]["y"].get<double>(), points[4 * i]);
  }
  // GDAL's first-order polynomial over the GCPs is the library's least-squares affine model.
  ExpectSamePositions(Shell("printf '" + std::string(kPixels) + "' | gdaltransform -order 1 " + dir.Path("Berlin.vrt")),
                      Vekcal({"px2geo", cal}, kPixels).out, 1e-6);
}

TEST(VekcalExchange, PointsAndOziMapsComeBackAsCalibrations) {
  TempDir dir;
  const std::string cal = Fit(dir, "equirect", kBerlin, "Berlin.bmp");
  ASSERT_EQ(Vekcal({"export", "--points", cal}).status, 0);
  const std::string back = dir.Path("back.xml");
  auto r = Vekcal({"import", "--points", dir.Path("Berlin.bmp.points"), "-o", back, "--image", "600", "800"});
  ASSERT_EQ(r.status, 0) << r.err;
  // 1.15 px is the rms residual that kBerlin's off point causes once the exported points are
  // fitted again.
  EXPECT_EQ(r.out, "model equirect: 5 points, map 'Berlin.bmp', rms residual 1.15 px\nwrote " + back + "\n");
  // The import must give the same description and the same conversions as the calibration it came
  // from.
  EXPECT_EQ(Vekcal({"info", back}).out, Vekcal({"info", cal}).out);
  EXPECT_EQ(Vekcal({"px2geo", back}, kPixels).out, Vekcal({"px2geo", cal}, kPixels).out);

  // The same five points as an OziExplorer map with CR LF lines. Degrees and minutes such as 52
  // 30.0000 N and 13 24.0000 E are 52.5 and 13.4, and Point05's 52 24 and 13 30 are 52.4 and 13.5,
  // so px2geo must match cal.
  const std::string map = dir.WriteFile(
      "berlin.map",
      "OziExplorer Map Data File Version 2.2\r\nBerlin\r\nC:\\maps\\Berlin.bmp\r\n1 ,Map Code,\r\n"
      "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\nMagnetic Variation,,,E\r\n"
      "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n"
      "Point01,xy,    0,    0,in, deg,  52, 30.0000,N,  13, 24.0000,E, grid,   ,           ,           ,N\r\n"
      "Point02,xy,    0,  800,in, deg,  52,  0.0000,N,  13, 24.0000,E, grid,   ,           ,           ,N\r\n"
      "Point03,xy,  600,  800,in, deg,  52,  0.0000,N,  14,  0.0000,E, grid,   ,           ,           ,N\r\n"
      "Point04,xy,  300,  400,in, deg,  52, 15.0000,N,  13, 42.0000,E, grid,   ,           ,           ,N\r\n"
      "Point05,xy,  101,  163,in, deg,  52, 24.0000,N,  13, 30.0000,E, grid,   ,           ,           ,N\r\n"
      "IWH,Map Image Width/Height,600,800\r\n");
  const std::string fromOzi = dir.Path("ozi.xml");
  r = Vekcal({"import", "--ozi", map, "-o", fromOzi});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Vekcal({"px2geo", fromOzi}, kPixels).out, Vekcal({"px2geo", cal}, kPixels).out);
  // The map's second line becomes the caption.
  EXPECT_NE(Vekcal({"info", fromOzi}).out.find("caption Berlin\n"), std::string::npos);

  r = Vekcal({"import", "--ozi", dir.WriteFile("bad.map", "OziExplorer Map Data File Version 2.2\nx\ny\n1\nTokyo,\n"),
              "-o", fromOzi});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vekcal: " + dir.Path("bad.map") +
                       " line 5: the datum 'Tokyo' cannot be mapped (only WGS 84 calibrations are supported)\n");
}

TEST(VekcalExchange, ResidualsListTheWorstPointFirst) {
  TempDir dir;
  // Point 6 was entered 12 pixels too far right.
  const std::string cal = Fit(dir, "equirect",
                              "52.5,13.4,0,0\n52.0,13.4,0,800\n52.0,14.0,600,800\n52.5,14.0,600,0\n"
                              "52.25,13.7,300,400\n52.1,13.8,412,640\n",
                              "Berlin.bmp");
  auto r = Vekcal({"residuals", cal});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string header, worst, line, last;
  std::getline(lines, header);
  // The first line after the header must be point 6, since the worst point is listed first.
  std::getline(lines, worst);
  while (std::getline(lines, line)) last = line;
  EXPECT_EQ(header, "point dx dy length(px) ground(m) leave-one-out(px)");
  const std::vector<double> w = Numbers(worst);
  ASSERT_EQ(w.size(), 6u) << r.out;
  EXPECT_EQ(w[0], 6);
  // The leave-one-out column measures point 6 against a fit of the other points, so it shows about
  // the whole 12 px; the plain length is smaller because the point pulled the fit toward itself.
  EXPECT_NEAR(w[5], 12, 0.05);  // the whole error
  EXPECT_LT(w[3], 10);          // the part the fit shows
  EXPECT_EQ(last.substr(0, 4), "rms ");

  // Three points: no redundancy, or (all on one line) no model; said so.
  const std::pair<const char*, std::string> cases[] = {
      {"52.5,13.4,0,0\n52.0,13.4,0,800\n52.0,14.0,600,800\n",
       "1 0.00 0.00 0.00 0.0 n/a\n2 0.00 0.00 0.00 0.0 n/a\n3 0.00 0.00 0.00 0.0 n/a\nrms 0.00 px, 0.0 m\n"
       "no redundancy: 3 points determine the model exactly, so the residuals are 0 and there is no leave-one-out "
       "residual; add points to check them\n"},
      {"52.5,13.4,0,0\n52.0,13.4,0,800\n52.25,13.4,0,400\n",
       "1 n/a n/a n/a n/a n/a\n2 n/a n/a n/a n/a n/a\n3 n/a n/a n/a n/a n/a\nrms n/a px, n/a m\n"
       "the points do not determine the model (all on one line?)\n"},
  };
  for (const auto& [points, table] : cases)
    EXPECT_EQ(Vekcal({"residuals", Written(dir, points, "x.xml")}).out,
              "point dx dy length(px) ground(m) leave-one-out(px)\n" + table);
}

TEST(VekcalExchange, BadRequestsGiveAMessageAndStatus2) {
  TempDir dir;
  const std::string cal = Fit(dir, "equirect", kBerlin, "Berlin.bmp");
  // Six points allow a biquadratic fit, which export --world must refuse as not affine.
  const std::string quad = Fit(dir, "biquadratic",
                               "52.5,13.4,0,0\n52.0,13.4,0,800\n52.0,14.0,600,800\n52.25,13.7,300,400\n"
                               "52.4,13.5,101,163\n52.1,13.9,500,650\n",
                               "q.bmp");
  // --map names an image that is never written, so export --vrt cannot read it.
  const std::string noMapImage = dir.Path("gone.xml");
  ASSERT_EQ(Vekcal({"fit", "--model", "equirect", dir.WriteFile("g.csv", kBerlin), "--image", "600", "800", "-o",
                    noMapImage, "--map", "gone.png"})
                .status,
            0);
  // Without --map the calibration names no image, so export --points is refused.
  const std::string noMap = dir.Path("nomap.xml");
  ASSERT_EQ(Vekcal({"fit", "--model", "equirect", dir.WriteFile("n.csv", kBerlin), "--image", "600", "800", "-o", noMap})
                .status,
            0);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"export", cal}, "export needs exactly one of --world, --vrt and --points"},
      {{"export", "--world", "--vrt", cal}, "export needs exactly one of --world, --vrt and --points"},
      {{"export", "--world", quad},
       "q.bmp.xml: a world file describes only affine calibrations (equirect, utm), not biquadraticpn; export a VRT "
       "with GCPs instead"},
      {{"export", "--points", noMap}, "nomap.xml: the calibration names no map image"},
      {{"export", "--vrt", cal, "--image", "6", "8", "--bands", "5"}, "--bands must be 1 to 4"},
      {{"export", "--vrt", noMapImage}, "cannot read the map image '"},
      {{"export", "--vrt", cal, "--id", "x"}, "no calibration block with id 'x'"},
      {{"import", "--points", dir.Path("none.points"), "-o", cal}, "cannot open '"},
      {{"import", "--ozi", dir.Path("x.map")}, "import needs -o CAL.xml"},
      {{"import", "-o", cal}, "import needs exactly one of --points and --ozi"},
      {{"residuals"}, "missing calibration file"},
  };
  for (const auto& [args, message] : cases) {
    const auto r = Vekcal(args);
    EXPECT_EQ(r.status, 2) << message;
    // Only a substring is checked, since some messages go on with a path.
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace vek
