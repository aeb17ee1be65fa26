// Exchange of calibrations with GIS tools: world files, coordinate systems, VRTs with GCPs,
// QGIS .points files and OziExplorer .map files.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/gdal_vrt.h>
#include <vek/dodudu/map_crs.h>
#include <vek/dodudu/ozi_map.h>
#include <vek/dodudu/qgis_points.h>
#include <vek/dodudu/world_file.h>

#include <cmath>

#include "calibration_fixtures.h"
#include "error_message.h"

namespace vek {
namespace {

using testing::Calibrate;
using testing::MessageOf;

// An equirectangular calibration of lat = 52.5 − y/1600, lon = 13.4 + x/1000.
TMapCalibration Berlin() {
  // Width 600 with points at (0,0), (0,800), (600,800) and the centre (300,400), each mapped
  // through ToGeo. For example (600,800) lies at latitude 52.5 − 0.5 = 52 and longitude 13.4 + 0.6
  // = 14.
  testing::SyntheticMap m;
  m.Width = 600;
  m.ToGeo = [](double x, double y) { return TCoords{52.5 - y / 1600, 13.4 + x / 1000}; };
  TMapCalibration cal;
  Calibrate(cal, m, TCalibModel::cmEquiRect, {{0, 0}, {0, 800}, {600, 800}, {300, 400}});
  return cal;
}

TMapCalibration UTMGrid() {
  TMapCalibration cal;
  // A UTM calibration fitted to a 3 by 3 grid of pixels on the UTM test map.
  Calibrate(cal, testing::UTMGridMap(), TCalibModel::cmUTM, testing::GridPixels(testing::UTMGridMap(), 3, 3));
  return cal;
}

TEST(WorldFile, HoldsTheCentreOfTheTopLeftPixel) {
  const TWorldFile w = WorldFileOf(Berlin());
  // A is the longitude step per column (1/1000) and E the latitude step per row, negative because
  // rows run south. B and D are the rotation terms, zero here.
  EXPECT_NEAR(w.A, 0.001, 1e-15);
  EXPECT_NEAR(w.D, 0, 1e-15);
  EXPECT_NEAR(w.B, 0, 1e-15);
  EXPECT_NEAR(w.E, -1.0 / 1600, 1e-15);
  EXPECT_NEAR(w.C, 13.4 + 0.0005, 1e-12);  // pixel position (0.5, 0.5)
  EXPECT_NEAR(w.F, 52.5 - 0.5 / 1600, 1e-12);
  const TWorldFile u = WorldFileOf(UTMGrid());  // easting = 400000 + 2x + 0.01y, northing = 5800000 − 2y + 0.01x
  EXPECT_NEAR(u.A, 2, 1e-6);
  EXPECT_NEAR(u.B, 0.01, 1e-6);
  EXPECT_NEAR(u.D, 0.01, 1e-6);
  EXPECT_NEAR(u.E, -2, 1e-6);
  // C and F hold pixel centre (0.5, 0.5): 400000 + 2·0.5 + 0.01·0.5 = 400001.005 and 5800000 −
  // 2·0.5 + 0.01·0.5 = 5799999.005.
  EXPECT_NEAR(u.C, 400000 + 1.005, 1e-4);
  EXPECT_NEAR(u.F, 5800000 - 0.995, 1e-4);

  // Shortest exact numbers: the text reads back bit for bit.
  const std::string text = WorldFileText(w);
  // The world file's line order: A, D, B, E, C, F, one number per line.
  const double parsed[] = {w.A, w.D, w.B, w.E, w.C, w.F};
  std::size_t pos = 0;
  for (const double v : parsed) {
    const std::size_t end = text.find('\n', pos);
    EXPECT_EQ(std::stod(text.substr(pos, end - pos)), v);
    pos = end + 1;
  }
  // The text ends with the newline after F and holds nothing else.
  EXPECT_EQ(pos, text.size());
}

TEST(WorldFile, RefusesModelsThatAreNotAffine) {
  TMapCalibration cal;
  // A biquadratic model bends the grid, which the six affine numbers of a world file cannot
  // express.
  Calibrate(cal, testing::QuadraticMap(), TCalibModel::cmBiquadraticPn, testing::GridPixels(testing::QuadraticMap(), 3, 3));
  EXPECT_EQ(MessageOf([&] { WorldFileOf(cal); }),
            "a world file describes only affine calibrations (equirect, utm), not biquadraticpn; export a VRT with GCPs "
            "instead");
  TMapCalibration unfitted;
  // Two points are too few to fit an equirectangular calibration, so it stays unfitted.
  Calibrate(unfitted, testing::EquiRectMap(), TCalibModel::cmEquiRect, {{0, 0}, {100, 100}});
  EXPECT_EQ(MessageOf([&] { WorldFileOf(unfitted); }), "the calibration is not fitted (too few points, or all on one line)");
}

TEST(WorldFile, NameFollowsTheImage) {
  // The extension is built from the first and last letters of the image's extension plus 'w'; with
  // no extension, or a one-letter one, it is .wld.
  const std::pair<const char*, const char*> cases[] = {{"maps/earth.jpg", "maps/earth.jgw"}, {"a.tiff", "a.tfw"},
                                                      {"b.bmp", "b.bpw"},                    {"c.png", "c.pgw"},
                                                      {"d", "d.wld"},                        {"e.x", "e.wld"}};
  for (const auto& [image, world] : cases) EXPECT_EQ(WorldFileName(image), world) << image;
}

TEST(MapCrs, NamesTheSystemOfTheModel) {
  EXPECT_EQ(MapCrsOf(Berlin()).EpsgCode(), 4326);
  TMapCrs utm = MapCrsOf(UTMGrid());
  // WGS 84 UTM codes are 32600 + zone in the north and 32700 + zone in the south: zone 33 gives
  // 32633, and 32733 once South is set.
  EXPECT_EQ(utm.EpsgCode(), 32633);
  const std::string wkt = CrsWkt(utm);
  // The 26-character authority clause must close the WKT. The central meridian of zone 33 is −183
  // + 6·33 = 15.
  EXPECT_EQ(wkt.rfind("AUTHORITY[\"EPSG\",\"32633\"]]"), wkt.size() - 26);
  EXPECT_NE(wkt.find("PARAMETER[\"central_meridian\",15]"), std::string::npos);
  utm.South = true;
  EXPECT_EQ(utm.EpsgCode(), 32733);
  // Southern zones use a false northing of 10,000,000 m, printed as 1e+07.
  EXPECT_NE(CrsWkt(utm).find("PARAMETER[\"false_northing\",1e+07]"), std::string::npos);

  // Another ellipsoid: its axes, no EPSG code, no datum shift.
  utm.Ellipsoid = TGeoEllipsoid::gelInt24;
  // Code 0 means no EPSG code; the WKT then gives the ellipsoid by its semi-major axis and inverse
  // flattening.
  EXPECT_EQ(utm.EpsgCode(), 0);
  const std::string other = CrsWkt(utm);
  EXPECT_NE(other.find("SPHEROID[\"International 1924\",6378388,297"), std::string::npos);
  EXPECT_EQ(other.find("EPSG"), std::string::npos);
  EXPECT_EQ(other.find("TOWGS84"), std::string::npos);

  TMapCalibration noZone;
  // Setting only the model leaves the zone at 0, which is no valid UTM zone.
  noZone.SetCalibModel(TCalibModel::cmUTM);
  EXPECT_EQ(MessageOf([&] { MapCrsOf(noZone); }), "the UTM calibration has no valid zone (0)");
}

TEST(GdalVrt, ListsThePointsAsGCPs) {
  // The last argument holds the image width, height and band count.
  const std::string vrt = GdalVrtText(Berlin(), "a&b.jpg", {600, 800, 1});
  EXPECT_NE(vrt.find("<VRTDataset rasterXSize=\"600\" rasterYSize=\"800\">"), std::string::npos);
  // GCP ids count from 1: the third point, (600, 800), lies at X 14 (longitude) and Y 52
  // (latitude).
  EXPECT_NE(vrt.find("<GCP Id=\"3\" Pixel=\"600\" Line=\"800\" X=\"14\" Y=\"52\"/>"), std::string::npos);
  // The file name is XML-escaped; a relative name is marked relativeToVRT 1 and an absolute one 0.
  EXPECT_NE(vrt.find("<SourceFilename relativeToVRT=\"1\">a&amp;b.jpg</SourceFilename>"), std::string::npos);
  // One band is described as grey with no second band; with four bands the last is alpha.
  EXPECT_NE(vrt.find("<ColorInterp>Gray</ColorInterp>"), std::string::npos);
  EXPECT_EQ(vrt.find("band=\"2\""), std::string::npos);

  // UTM points become longitude/latitude.
  const TMapCalibration utm = UTMGrid();
  const std::string utmVrt = GdalVrtText(utm, "/maps/u.png", {1000, 800, 4});
  // The first UTM point converted to degrees; the VRT must hold its longitude, matched on the
  // first six characters of its decimal text.
  const TCoords first = GeographicPosition(utm, utm.CalibData().CalQuads[0]);
  EXPECT_NEAR(first.Longit, 13.53, 0.01);
  EXPECT_NE(utmVrt.find("X=\"" + std::to_string(first.Longit).substr(0, 6)), std::string::npos);
  EXPECT_NE(utmVrt.find("relativeToVRT=\"0\">/maps/u.png<"), std::string::npos);
  EXPECT_NE(utmVrt.find("<ColorInterp>Alpha</ColorInterp>"), std::string::npos);

  // An empty calibration and a zero width are refused with a message instead of producing a VRT.
  EXPECT_EQ(MessageOf([] { GdalVrtText(TMapCalibration(), "x.jpg", {1, 1, 3}); }),
            "the calibration has no calibration points to write as GCPs");
  EXPECT_EQ(MessageOf([] { GdalVrtText(Berlin(), "x.jpg", {0, 1, 3}); }),
            "a VRT needs an image of at least 1 x 1 pixels with 1 to 4 bands");
}

// The points of a calibration written as .points and read back, in its own coordinate system.
TEST(QgisPoints, RoundTrip) {
  // Both models must come back with the same model and the same points in the same order, and for
  // UTM with zone 33 north.
  for (const TMapCalibration& cal : {Berlin(), UTMGrid()}) {
    const std::string text = QgisPointsText(cal);
    const TImportedCalibration back = ReadQgisPoints(text, "x.points");
    EXPECT_EQ(back.Model, cal.CalibModel());
    const TCalibData& d = cal.CalibData();
    ASSERT_EQ(back.Data.NumCalQuads, d.NumCalQuads);
    for (std::int32_t i = 0; i < d.NumCalQuads; ++i)
      EXPECT_EQ(back.Data.CalQuads[static_cast<std::size_t>(i)], d.CalQuads[static_cast<std::size_t>(i)]) << i;
    if (cal.CalibModel() == TCalibModel::cmUTM) {
      EXPECT_EQ(back.Data.UTMZone, 33);
      EXPECT_FALSE(back.Data.UTMSouth);
    }
  }
  const std::string text = QgisPointsText(Berlin());
  // mapX and mapY are longitude and latitude, pixel rows are negated (row 800 is written -800),
  // and every point of this exact fit has residual 0.
  const std::string start =
      "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
      "13.4,52.5,0,0,1,0,0,0\n"
      "13.4,52,0,-800,1,0,0,0\n"
      "14,52,600,-800,1,0,0,0\n";
  // The text after the first line, the coordinate-system line, must start with the header and the
  // first three points.
  EXPECT_EQ(text.substr(text.find('\n') + 1, start.size()), start);
}

// Residuals are written in the file's y-up sense.
TEST(QgisPoints, WritesResidualsWithTheRowNegated) {
  TMapCalibration cal = Berlin();
  // By the Berlin formula, latitude 52.25 and longitude 13.5 lie at row 400, column 100, so row
  // 410 leaves a residual of about ten rows.
  cal.AddCalibPoint(52.25, 13.5, 100, 410);  // belongs at (100, 400)
  const TPointResidual r = CalcCalibrationResiduals(cal).Points.back();
  const std::string text = QgisPointsText(cal);
  const std::string last = text.substr(text.rfind("13.5,52.25,"));
  // Splits that point's line at commas and newlines. A field counts only once a separator follows
  // it, so the line's final newline closes the last field.
  const std::vector<std::string_view> f = [&] {
    std::vector<std::string_view> out;
    std::string_view rest = last;
    for (std::size_t c; (c = rest.find_first_of(",\n")) != std::string_view::npos; rest.remove_prefix(c + 1))
      out.push_back(rest.substr(0, c));
    return out;
  }();
  ASSERT_EQ(f.size(), 8u);
  // Field 3 is sourceY, and fields 6 and 7 are dY and the residual length. The file's rows point
  // up, so the written dY is the negated Dy.
  EXPECT_EQ(f[3], "-410");
  EXPECT_LT(r.Dy, -1);
  EXPECT_NEAR(std::stod(std::string(f[6])), -r.Dy, 1e-4);
  EXPECT_NEAR(std::stod(std::string(f[7])), r.Length, 1e-4);
}

TEST(QgisPoints, ReadsTheVariantsOfTheFormat) {
  // Older files: no CRS line, pixelX/pixelY columns, fractional pixels, a disabled point.
  const TImportedCalibration old = ReadQgisPoints(
      "mapX,mapY,pixelX,pixelY,enable\r\n13.4,52.5,0.4,-0.6,1\r\n\r\n14,52,600,-800,0\r\n13.7,52.25,300.5,-399.5,1\r\n",
      "old.points");
  // Without a CRS line the points are read as WGS 84 longitude and latitude.
  EXPECT_EQ(old.Model, TCalibModel::cmEquiRect);
  ASSERT_EQ(old.Data.NumCalQuads, 2);
  EXPECT_EQ(old.Data.CalQuads[0], (TCalQuad{52.5, 13.4, 0, 1}));
  // Fractional pixels round to the nearest integer, ties to even: 0.4 gives 0, row 0.6 gives 1,
  // 300.5 gives 300 and row 399.5 gives 400. The disabled point and the blank line are dropped.
  EXPECT_EQ(old.Data.CalQuads[1], (TCalQuad{52.25, 13.7, 300, 400}));  // ties to even

  // A WKT 2 line of a southern UTM zone; columns in another order, no enable column.
  const TImportedCalibration utm = ReadQgisPoints(
      "#CRS: PROJCRS[\"WGS 84 / UTM zone 56S\",BASEGEOGCRS[\"WGS 84\",ID[\"EPSG\",4326]],ID[\"EPSG\",32756]]\n"
      "sourceX,sourceY,mapX,mapY\n10,-20,334000.5,6252000\n",
      "u.points");
  // EPSG 32756 gives zone 56 south. For UTM the quad's Latitude and Longitude hold northing and
  // easting; without an enable column every point counts.
  EXPECT_EQ(utm.Model, TCalibModel::cmUTM);
  EXPECT_EQ(utm.Data.UTMZone, 56);
  EXPECT_TRUE(utm.Data.UTMSouth);
  EXPECT_EQ(utm.Data.CalQuads[0], (TCalQuad{6252000, 334000.5, 10, 20}));
}

TEST(QgisPoints, ErrorsNameTheLine) {
  // Each message names the file and, where one applies, the line counted from 1. An empty file has
  // no points and so no enabled points.
  const std::pair<const char*, const char*> cases[] = {
      {"#CRS: PROJCS[\"ETRS89 / LAEA\",AUTHORITY[\"EPSG\",\"3035\"]]\nmapX,mapY,sourceX,sourceY\n",
       "p.points line 1: the coordinate system EPSG:3035 is not supported (WGS 84 geographic, EPSG:4326, or WGS 84 / "
       "UTM, EPSG:326xx/327xx)"},
      {"#CRS: LOCAL_CS[\"x\"]\n", "p.points line 1: the coordinate system without an EPSG code is not supported (WGS 84 "
                                 "geographic, EPSG:4326, or WGS 84 / UTM, EPSG:326xx/327xx)"},
      {"mapX,mapY,sourceX\n", "p.points line 1: the header must name the columns mapX, mapY, sourceX and sourceY"},
      {"mapX,mapY,sourceX,sourceY\n1,2,3\n", "p.points line 2: expected 4 fields, got 3"},
      {"mapX,mapY,sourceX,sourceY\n1,2,3,-4\n1,2x,3,-4\n", "p.points line 3: mapY is not a number: '2x'"},
      {"mapX,mapY,sourceX,sourceY\n1,95,3,-4\n", "p.points line 2: latitude 95 or longitude 1 is out of range"},
      {"mapX,mapY,sourceX,sourceY\n1,2,3e12,-4\n", "p.points line 2: sourceX 3000000000000.000000 is outside the "
                                                   "32-bit pixel range"},
      {"mapX,mapY,sourceX,sourceY,enable\n1,2,3,-4,0\n", "p.points: no enabled points"},
      {"", "p.points: no enabled points"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(MessageOf([&] { ReadQgisPoints(text, "p.points"); }), message);
}

constexpr const char* kOziHeader =
    "OziExplorer Map Data File Version 2.2\r\n"
    "Berlin \xC4gypten\r\n"
    "C:\\Maps\\Berlin.JPG\r\n"
    "1 ,Map Code,\r\n"
    "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\n"
    "Reserved 1\r\n"
    "Reserved 2\r\n"
    "Magnetic Variation,,,E\r\n";

std::string OziMap(const std::string& projection, const std::string& points) {
  return std::string(kOziHeader) + "Map Projection," + projection + ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n" +
         points + "Projection Setup,,,,,,,,,,\r\nIWH,Map Image Width/Height,600,800\r\n";
}

// Point03 has neither pixel nor position and is skipped. Point05 lies south and west, so its
// degrees and minutes become negative.
constexpr const char* kOziDegrees =
    "Point01,xy,    0,    0,in, deg,  52, 30.0000,N,  13, 24.0000,E, grid,   ,           ,           ,N\r\n"
    "Point02,xy,    0,  800,in, deg,  52,  0.0000,N,  13, 24.0000,E, grid,   ,           ,           ,N\r\n"
    "Point03,xy,     ,     ,in, deg,    ,        ,N,    ,        ,E, grid,   ,           ,           ,N\r\n"
    "Point04,xy,  600,  800,in, deg,  52,  0.0000,N,  14,  0.0000,E, grid,   ,           ,           ,N\r\n"
    "Point05,xy,  300,  400,in, deg,  33, 45.0000,S,  70, 39.0000,W, grid,   ,           ,           ,N\r\n";

TEST(OziMap, ReadsPointsInDegrees) {
  const TImportedCalibration map = ReadOziMap(OziMap("Latitude/Longitude", kOziDegrees), "b.map");
  EXPECT_EQ(map.Model, TCalibModel::cmEquiRect);
  // The caption is converted to UTF-8, and only the file name is kept from the Windows path.
  EXPECT_EQ(map.Data.Caption, "Berlin \xC3\x84gypten");
  EXPECT_EQ(map.Data.MapFName, "Berlin.JPG");
  EXPECT_EQ(map.ImageWidth, 600);
  EXPECT_EQ(map.ImageHeight, 800);
  ASSERT_EQ(map.Data.NumCalQuads, 4);
  EXPECT_EQ(map.Data.CalQuads[0], (TCalQuad{52.5, 13.4, 0, 0}));
  EXPECT_EQ(map.Data.CalQuads[2], (TCalQuad{52, 14, 600, 800}));
  // 33° 45′ S is −33.75 and 70° 39′ W is −70.65. Point04 is the third quad because Point03 was
  // skipped.
  EXPECT_EQ(map.Data.CalQuads[3], (TCalQuad{-33.75, -70.65, 300, 400}));
}

TEST(OziMap, UTMMapsTakeGridPointsAndProjectDegrees) {
  // Point01 and Point03 give only grid coordinates, which are taken as they are. Point02 gives
  // both and is projected from its degrees, so its grid values 1, 1 are not used.
  const TImportedCalibration map = ReadOziMap(
      OziMap("(UTM) Universal Transverse Mercator",
             "Point01,xy,   10,   20,in, deg,    ,        ,N,    ,        ,E, grid, 33, 390000.5, 5820000,N\r\n"
             "Point02,xy,  900,   30,in, deg,  52, 30.0000,N,  15,  0.0000,E, grid, 33, 1, 1,N\r\n"
             "Point03,xy,  400,  700,in, deg,    ,        ,N,    ,        ,E, grid, 33, 400000, 5810000,N\r\n"),
      "u.map");
  EXPECT_EQ(map.Model, TCalibModel::cmUTM);
  EXPECT_EQ(map.Data.UTMZone, 33);
  EXPECT_FALSE(map.Data.UTMSouth);
  EXPECT_EQ(map.Data.CalQuads[0], (TCalQuad{5820000, 390000.5, 10, 20}));
  // On the central meridian (PROJ: 500000, 5816652.006).
  EXPECT_NEAR(map.Data.CalQuads[1].Longitude, 500000, 1e-6);
  EXPECT_NEAR(map.Data.CalQuads[1].Latitude, 5816652.006, 1e-3);

  // A transverse Mercator of points in degrees only: the zone of their mean longitude.
  const TImportedCalibration tm = ReadOziMap(OziMap("Transverse Mercator", kOziDegrees), "t.map");
  // (13.4 + 13.4 + 14 − 70.65) / 4 = −7.46, and ⌊(−7.46 + 180) / 6⌋ + 1 = 29.
  EXPECT_EQ(tm.Model, TCalibModel::cmUTM);
  EXPECT_EQ(tm.Data.UTMZone, 29);  // mean longitude of the four points: −7.46°
}

TEST(OziMap, ErrorsNameWhatCannotBeMapped) {
  std::string datum = OziMap("Latitude/Longitude", kOziDegrees);
  datum.replace(datum.find("WGS 84,WGS 84"), 13, "Pulkovo 1942,WGS 84");
  const std::pair<std::string, std::string> cases[] = {
      {"Ozi\r\n", "m.map line 1: not an OziExplorer map file (its first line must begin with 'OziExplorer Map Data "
                  "File')"},
      {datum, "m.map line 5: the datum 'Pulkovo 1942' cannot be mapped (only WGS 84 calibrations are supported)"},
      {std::string(kOziHeader) + kOziDegrees, "m.map: no 'Map Projection' line"},
      {OziMap("Mercator", kOziDegrees),
       ""},  // replaced below: Mercator needs six points
      {OziMap("Latitude/Longitude", "Point01,xy,  10,  20,in, deg,    ,        ,N,    ,        ,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 10: the point has a pixel but neither a position in degrees nor grid coordinates"},
      {OziMap("Latitude/Longitude", "Point01,xy,  10,  20,in, deg,  52, 61.0,N,  13, 0,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 10: minutes 61.0 are outside 0..60"},
      {OziMap("Latitude/Longitude", "Point01,xy,  10,  20,in, deg,  52, 1.0,X,  13, 0,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 10: hemisphere 'X' is not N or S"},
      {OziMap("Latitude/Longitude", "Point01,xy,  10,  2y,in, deg,  52, 1.0,N,  13, 0,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 10: y is not a number: '2y'"},
      {OziMap("Latitude/Longitude", "Point01,xy,  10,  20,in, deg,  91, 0,N,  13, 0,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 10: 91° 0' is beyond 90°"},
      {OziMap("Transverse Mercator", "Point01,xy,  10,  20,in, deg,  52, 0,N,  13, 0,E, grid,   ,  ,  ,N\r\n"
                                     "Point02,xy,  10,  20,in, deg,    ,  ,N,    , ,E, grid, 33, 1, 2,N\r\n"
                                     "Point03,xy,  10,  20,in, deg,  52, 0,N,  14, 0,E, grid,   ,  ,  ,N\r\n"),
       "m.map line 11: grid coordinates of the projection 'Transverse Mercator' cannot be mapped; give the point in "
       "degrees"},
      {OziMap("(UTM) Universal Transverse Mercator",
              "Point01,xy,  10,  20,in, deg,    ,  ,N,    , ,E, grid, 33, 1, 2,N\r\n"
              "Point02,xy,  10,  20,in, deg,    ,  ,N,    , ,E, grid, 34, 1, 2,N\r\n"
              "Point03,xy,  10,  20,in, deg,    ,  ,N,    , ,E, grid, 33, 1, 2,N\r\n"),
       "m.map line 11: the point lies in UTM zone 34N, the map in zone 33N"},
  };
  for (const auto& [text, message] : cases) {
    // For the Mercator file the expected text is built here: that projection selects the
    // biquadraticpn model, which needs six points, and kOziDegrees yields four.
    const std::string expected =
        message.empty() ? "m.map: the projection 'Mercator' maps to the biquadraticpn model, which needs 6 points; the "
                          "file has 4"
                        : message;
    EXPECT_EQ(MessageOf([&] { ReadOziMap(text, "m.map"); }), expected);
  }
}

}  // namespace
}  // namespace vek
