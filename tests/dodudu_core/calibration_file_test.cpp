// Calibration blocks in files and streams: layout, round trips, identifiers, errors, and the
// bounds of the fixed tables.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/support/streams.h>
#include <vek/support/text_file.h>
#include <cmath>
#include <limits>
#include <locale>
#include <regex>
#include <string>

#include "../support/temp_dir.h"

#include "error_message.h"

namespace vek {
namespace {

using testing::MessageOf;

using testing::TempDir;

// An equirectangular calibration of a 600 × 800 image of Berlin from three points.
TMapCalibration Berlin() {
  // The image size is set before any point is added, so each fit covers 600 × 800 pixels; the
  // corners written later are (52.5,13.4), (52.0,13.4), (52.0,14.0) and (52.5,14.0).
  TMapCalibration cal;
  cal.SetMapImageSize(600, 800);
  cal.SetMapImageName("Maps\\Berlin.JPG");
  // The caption is changed on a local copy of the data and then handed back through SetCalibData.
  TCalibData d = cal.CalibData();
  d.Caption = "Berlin Mitte";
  cal.SetCalibData(d);
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  // Three points at the top left, bottom left and bottom right corners; the equirectangular fit
  // needs at least three, and with two its parameters stay zero.
  cal.AddCalibPoint(52.5, 13.4, 0, 0);
  cal.AddCalibPoint(52.0, 13.4, 0, 800);
  cal.AddCalibPoint(52.0, 14.0, 600, 800);
  return cal;
}

// A parabolic calibration with two parallels, two meridians and a two-point parallel.
TMapCalibration Graticule() {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  for (std::int32_t i = 0; i < 3; ++i) {
    // Each pass adds one point to each of four lines, so every line ends with three points; for i
    // = 0..2 the 52.5 parallel gets (0,10), (100,11) and (200,12).
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.5, 100 * i, 10 + i);
    cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.0, 100 * i, 500 - i);
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, 13.25, 20 + i, 200 * i);
    // The tiny meridian value makes the writer use exponent form, "-1.5E-7".
    cal.AddCalibPoint(TGratLineKind::gtlMeridian, -1.5e-7, 400 - i, 200 * i);
  }
  // A fifth line with only two points: it is written, but LoadCalDataFromXML drops it (four
  // lines), while ParseCalibData keeps it (five).
  cal.AddCalibPoint(TGratLineKind::gtlParallel, 51.5, 5, 900);
  cal.AddCalibPoint(TGratLineKind::gtlParallel, 51.5, 300, 905);
  return cal;
}

// Returns the whole file as one string, so the exact layout, CR LF line ends included, can be
// compared.
std::string FileText(const std::string& path) { return TempDir::ReadFile(path); }

TEST(CalibrationFile, WritesTheBlockLayout) {
  TempDir dir;
  TMapCalibration cal = Berlin();
  const std::string path = dir.Path("berlin.xml");
  cal.SaveCalDataAsXML(path, "Sheet1");
  // The expected resolution is built with the same formatter as the writer, with three decimals,
  // after checking its fixed text.
  const std::string resolution = FloatToFixStr(cal.CalibData().Resolution, 1, 3);
  EXPECT_EQ(resolution, "68.150");
  // Coordinates have five decimals and pixels are integers; every bracketed point is followed by a
  // blank, and npoints gives the number of quads.
  EXPECT_EQ(FileText(path),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TDodUdu Calibration / VEK Component Suite -->\r\n"
            "<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"Sheet1\" model=\"equirect\" map=\"Maps\\Berlin.JPG\" "
            "caption=\"Berlin Mitte\">\r\n"
            "<corners>\r\n"
            "[52.50000,13.40000] [52.00000,13.40000] [52.00000,14.00000] [52.50000,14.00000] \r\n"
            "</corners>\r\n"
            "<resolution>" +
                resolution +
                "</resolution>\r\n"
                "<ellipsoid>gelWGS84</ellipsoid>\r\n"
                "<calquads npoints=\"3\">\r\n"
                "[52.50000,13.40000,0,0] [52.00000,13.40000,0,800] [52.00000,14.00000,600,800] \r\n"
                "</calquads>\r\n"
                "</dodudu>\r\n");
}

TEST(CalibrationFile, RoundTripOfAPointCalibration) {
  TempDir dir;
  TMapCalibration cal = Berlin();
  const std::string path = dir.Path("berlin.xml");
  cal.SaveCalDataAsXML(path, "Sheet1");
  TMapCalibration back;
  // Identifiers match without regard to letter case: "SHEET1" finds "Sheet1".
  ASSERT_TRUE(back.LoadCalDataFromXML(path, "SHEET1"));  // true although no graticule was fitted
  EXPECT_EQ(back.CalibModel(), TCalibModel::cmEquiRect);
  EXPECT_EQ(back.CalibData().Caption, "Berlin Mitte");       // letter case kept
  // The map name is lower-cased on reading, and the caption is not.
  EXPECT_EQ(back.CalibData().MapFName, "maps\\berlin.jpg");  // lower case
  // With no map name handler, the name read becomes the map image name; the last test shows that a
  // handler changes this.
  EXPECT_EQ(back.MapImageName(), "maps\\berlin.jpg");        // recorded without a handler
  EXPECT_EQ(back.CalibData().NumCalQuads, 3);
  EXPECT_EQ(back.CalibData().CalQuads[2], (TCalQuad{52.0, 14.0, 600, 800}));
  // The tolerances follow the file's precision: 5e-6 for five decimals of the corners and 5e-4 for
  // three of the resolution.
  for (std::size_t k = 0; k < 4; ++k) {  // as read: 5 decimals
    EXPECT_NEAR(back.CalibData().Corners[k].Latit, cal.CalibData().Corners[k].Latit, 5e-6);
    EXPECT_NEAR(back.CalibData().Corners[k].Longit, cal.CalibData().Corners[k].Longit, 5e-6);
  }
  EXPECT_NEAR(back.CalibData().Resolution, cal.CalibData().Resolution, 5e-4);
  // The fit is recomputed from the points read, which are exact, so the parameters match the
  // original exactly.
  EXPECT_EQ(back.EquRectSPPL(), cal.EquRectSPPL());  // fitted after reading
  // A missing file gives false rather than raising.
  EXPECT_FALSE(back.LoadCalDataFromXML(dir.Path("missing.xml"), ""));
}

TEST(CalibrationFile, RoundTripOfAParabolicCalibration) {
  TempDir dir;
  TMapCalibration cal = Graticule();
  const std::string path = dir.Path("grat.xml");
  cal.SaveCalDataAsXML(path, "g");
  EXPECT_NE(FileText(path).find("value=\"-1.5E-7\""), std::string::npos);
  TMapCalibration back;
  ASSERT_TRUE(back.LoadCalDataFromXML(path, ""));
  EXPECT_EQ(back.CalibModel(), TCalibModel::cmParabolicIp);
  // Lines with fewer than three points are dropped on loading, so only the four three-point lines
  // remain, in their original order.
  ASSERT_EQ(back.CalibData().NumCalLines, 4);  // the two-point line is written but dropped on reading
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back.CalibData().CalLines[k], cal.CalibData().CalLines[k]) << k;
  // The graticule matrix has one row per fitted line.
  ASSERT_EQ(back.GratMat().NrOfRows(), 4);
  bool valid;
  EXPECT_EQ(back.CalcLatitude(150, 300, valid), cal.CalcLatitude(150, 300, valid));
  EXPECT_TRUE(valid);
}

TEST(CalibrationFile, SeveralBlocksSelectedByIdentifier) {
  TempDir dir;
  const std::string path = dir.Path("two.xml");
  {
    TTextFile f;
    f.Rewrite(path);
    TMapCalibration a = Berlin();
    // Only the first call passes true; the later blocks are appended to the same open file.
    a.WriteCalDataToOpenXMLFile(f, true, "a");
    TMapCalibration b = Graticule();
    b.SetMapImageName("b.bmp");
    b.WriteCalDataToOpenXMLFile(f, false, "B");
    // The file holds this identifier in Windows-1252, yet the lookups at 144 and 148 still find it
    // from the source's literal.
    a.WriteCalDataToOpenXMLFile(f, false, "Übersicht");  // stored in Windows-1252
    f.Close();
  }
  TMapCalibration cal;
  // "b" selects the block written as "B", the second one.
  ASSERT_TRUE(cal.LoadCalDataFromXML(path, "b"));
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmParabolicIp);
  ASSERT_TRUE(cal.LoadCalDataFromXML(path, "Übersicht"));
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmEquiRect);
  TCalibData parsed{};
  TCalibModel model{};
  EXPECT_TRUE(ParseCalibData(path, "Übersicht", parsed, model));
  // An empty identifier takes the first block in the file.
  ASSERT_TRUE(cal.LoadCalDataFromXML(path, ""));
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmEquiRect);

  // Both blocks in turn from one open file.
  TTextFile f;
  ASSERT_TRUE(f.OpenRead(path));
  // Each read from the open file goes on after the block read before, so three reads return the
  // three blocks and the fourth returns false at the end.
  ASSERT_TRUE(cal.ReadCalDataFromOpenXMLFile(f, ""));
  EXPECT_EQ(cal.CalibData().Caption, "Berlin Mitte");
  ASSERT_TRUE(cal.ReadCalDataFromOpenXMLFile(f, ""));
  EXPECT_EQ(cal.CalibData().MapFName, "b.bmp");
  ASSERT_TRUE(cal.ReadCalDataFromOpenXMLFile(f, ""));
  EXPECT_FALSE(cal.ReadCalDataFromOpenXMLFile(f, ""));

  // An identifier not in the file: false, the data unchanged, but every block start passed set
  // the model, map name and caption.
  const TCalibData before = cal.CalibData();
  // The identifier is looked for through all three blocks; each block start passed overwrites
  // model, map name and caption, so the model ends as the last block's, equirectangular.
  EXPECT_FALSE(cal.LoadCalDataFromXML(path, "c"));
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmEquiRect);  // the last block start passed
  EXPECT_EQ(cal.CalibData().NumCalLines, before.NumCalLines);
  EXPECT_EQ(cal.CalibData().CalLines, before.CalLines);
}

TEST(CalibrationFile, StreamsWriteEverythingAndReadInTurn) {
  TMemoryStream s;
  // A default calibration: resolution 0, no points, zone 0.
  TMapCalibration cal;  // resolution 0, no points, zone 0
  cal.SetCalibModel(TCalibModel::cmBiquadraticPn);
  // The stream writer puts out every element, even a zero resolution and an empty calquads list.
  cal.SaveCalDataAsXML(s, "first");
  TMapCalibration utm;
  utm.SetUTMZone(60);
  utm.SetUTMHemisphere(THemisphere::hemiSouth);
  utm.SetCalibModel(TCalibModel::cmUTM);
  // The UTM form of a point: northing, easting, zone, hemisphere, then the pixel.
  utm.AddCalibPoint(6.1e6, 5e5, 60, THemisphere::hemiSouth, 1, 2);
  utm.SaveCalDataAsXML(s, "second");
  const std::string text(s.View());
  EXPECT_EQ(text.find("<?xml version=\"1.0\"?>\r\n"), 0u);
  EXPECT_NE(text.find("<resolution>0.000</resolution>"), std::string::npos);
  EXPECT_NE(text.find("<calquads npoints=\"0\">\r\n\r\n</calquads>"), std::string::npos);
  EXPECT_NE(text.find("<utmzone>60</utmzone>\r\n<utmsouth>TRUE</utmsouth>"), std::string::npos);
  // Neither block carries a utmzone element whose value starts with 0.
  EXPECT_EQ(text.find("<utmzone>0"), std::string::npos);

  // Rewinds the stream; each load then goes on from where the previous one stopped.
  s.SetPosition(0);
  TMapCalibration back;
  ASSERT_TRUE(back.LoadCalDataFromXML(s, ""));
  EXPECT_EQ(back.CalibModel(), TCalibModel::cmBiquadraticPn);
  // Fields missing from the block are cleared on loading, so the zone reads as −1.
  EXPECT_EQ(back.CalibData().UTMZone, -1);  // cleared, not in the block
  ASSERT_TRUE(back.LoadCalDataFromXML(s, "SECOND"));
  EXPECT_EQ(back.CalibModel(), TCalibModel::cmUTM);
  EXPECT_EQ(back.CalibData().UTMZone, 60);
  EXPECT_TRUE(back.CalibData().UTMSouth);
  EXPECT_EQ(back.CalibData().CalQuads[0], (TCalQuad{6.1e6, 5e5, 1, 2}));
  // No block is left after the second one.
  EXPECT_FALSE(back.LoadCalDataFromXML(s, ""));

  // The file writer leaves out resolution 0, zone −1 and an empty point list.
  TempDir dir;
  // Clearing gives resolution 0, zone −1 and no points, the three values that the file writer
  // leaves out.
  cal.ClearCalibData();
  cal.SaveCalDataAsXML(dir.Path("empty.xml"), "x");
  const std::string file = FileText(dir.Path("empty.xml"));
  EXPECT_EQ(file.find("resolution"), std::string::npos);
  EXPECT_EQ(file.find("utmzone"), std::string::npos);
  EXPECT_EQ(file.find("calquads"), std::string::npos);
}

// Decimal commas of a host locale: the line value is written with one and read back.
struct CommaDecimal : std::numpunct<char> {
  // Overrides only the decimal separator; grouping and everything else stay as in the classic
  // locale.
  char do_decimal_point() const override { return ','; }
};

TEST(CalibrationFile, LineValuesFollowTheHostLocale) {
  TempDir dir;
  TMapCalibration cal = Graticule();
  // Swaps in the comma locale just for the write and restores the returned previous locale before
  // any assertion can stop the test.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  cal.SaveCalDataAsXML(dir.Path("comma.xml"), "");
  std::locale::global(previous);
  const std::string text = FileText(dir.Path("comma.xml"));
  // Line values are written with the host locale's decimal separator.
  EXPECT_NE(text.find("value=\"52,5\""), std::string::npos);
  EXPECT_NE(text.find("value=\"-1,5E-7\""), std::string::npos);
  // Adding 11 skips "<corners>" (9 characters) and its CR LF (2), landing on the first bracket.
  const std::size_t corners = text.find("<corners>\r\n") + 11;
  // Four bracketed pairs with a dot and exactly five decimals each, whatever the locale.
  EXPECT_TRUE(std::regex_match(text.substr(corners, text.find("\r\n", corners) - corners),
                               std::regex(R"((\[-?\d+\.\d{5},-?\d+\.\d{5}\] ){4})")))
      << "coordinates never use the locale";
  TMapCalibration back;
  ASSERT_TRUE(back.LoadCalDataFromXML(dir.Path("comma.xml"), ""));
  // A value written with a comma reads back exactly.
  EXPECT_EQ(back.CalibData().CalLines[0].LineValue, 52.5);
  EXPECT_EQ(back.CalibData().CalLines[3].LineValue, -1.5e-7);
}

TEST(CalibrationFile, FloatToGeneralStr) {
  // Up to 15 significant digits with trailing zeros dropped; exponent form uses "E", with "+" only
  // for positive exponents. 1e-5 stays positional while 1.5e-6 does not, 999999999999999.9 rounds
  // to 16 digits and so becomes 1E+15, and -0.0 prints as "0".
  const std::pair<double, const char*> cases[] = {{52.5, "52.5"},
                                                  {-13.25, "-13.25"},
                                                  {0.0, "0"},
                                                  {-0.0, "0"},
                                                  {100, "100"},
                                                  {0.1, "0.1"},
                                                  {1.0 / 3, "0.333333333333333"},
                                                  {2.0 / 3, "0.666666666666667"},
                                                  {1e-5, "0.00001"},
                                                  {1.5e-6, "1.5E-6"},
                                                  {123456789012345.0, "123456789012345"},
                                                  {1e15, "1E+15"},
                                                  {-2.5e20, "-2.5E+20"},
                                                  {999999999999999.9, "1E+15"},
                                                  {1e300, "1E+300"},
                                                  {5e-324, "4.94065645841247E-324"}};
  // The second argument is the decimal separator used in the text.
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToGeneralStr(value, '.'), text) << value;
  EXPECT_EQ(FloatToGeneralStr(0.5, ','), "0,5");
  // NaN and infinities are written as upper-case words, infinity keeping its sign.
  EXPECT_EQ(FloatToGeneralStr(std::nan(""), '.'), "NAN");
  EXPECT_EQ(FloatToGeneralStr(-std::numeric_limits<double>::infinity(), '.'), "-INF");
}

TEST(CalibrationFile, CaptionsEncodingAndQuotes) {
  TMemoryStream s;
  TMapCalibration cal = Berlin();
  TCalibData d = cal.CalibData();
  d.Caption = "Zürich \"Altstadt\" Süd";
  cal.SetCalibData(d);
  cal.SaveCalDataAsXML(s, "z");
  // The caption is written in Windows-1252 with its inner quotes unescaped. The literal is split
  // after "\xFC" because a hex escape would otherwise also consume the hex digit "d".
  EXPECT_NE(std::string(s.View()).find("caption=\"Z\xFCrich \"Altstadt\" S\xFC"
                                       "d\""),
            std::string::npos);
  s.SetPosition(0);
  TMapCalibration back;
  ASSERT_TRUE(back.LoadCalDataFromXML(s, "z"));
  // Reading stops at the first inner quote, and the trailing blank of "Zürich " is then removed.
  EXPECT_EQ(back.CalibData().Caption, "Zürich");  // cut at the quote, then stripped of blanks
}

// A block in the file's own words, with the given body after the start line.
std::string Block(const std::string& body, const std::string& start = "model=\"equirect\"") {
  // Builds a block with identifier "t" and no vers attribute; start replaces the model attribute,
  // and an empty start gives a block with no model at all.
  return "<dodudu sig=\"VERIRorar\" id=\"t\" " + start + " map=\"m.jpg\" caption=\"c\">\r\n" + body + "</dodudu>\r\n";
}

TEST(CalibrationFile, MalformedBlocksRaise) {
  TMapCalibration cal;
  // The name source supplies the component name that prefixes messages raised by
  // LoadCalDataFromXML.
  cal.OwnerLink().SetNameSource([] { return std::string("Map1"); });
  struct Case {
    std::string body, message;
  };
  // Four quads against npoints 3, one point against npoints 2, and an unknown line type, which the
  // message shows lower-cased.
  const Case cases[] = {
      {"<calquads npoints=\"3\">[1.0,2.0,3,4] [1.0,2.0,3,4] [1.0,2.0,3,4] [1.0,2.0,3,4] </calquads>\r\n",
       "specified number of calibration points and actual number does not match"},
      {"<calline type=\"parallel\" value=\"1\" npoints=\"2\">[1,2] </calline>\r\n",
       "specified number of calibration points and actual number does not match"},
      {"<calline type=\"Diagonal\" value=\"1\" npoints=\"0\"></calline>\r\n",
       "invalid type of graticule line: type=\"diagonal\""},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    const std::string text = Block(c.body);
    s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    s.SetPosition(0);
    // The same faults raise from both readers, but with different prefixes: the component name for
    // LoadCalDataFromXML and "ParseCalibData" for the free function.
    EXPECT_EQ(MessageOf([&] { cal.LoadCalDataFromXML(s, ""); }), "Component \"Map1\": " + c.message);
    // Rewinds again, because the failed load has moved the stream.
    s.SetPosition(0);
    TCalibData d;
    TCalibModel m;
    EXPECT_EQ(MessageOf([&] { ParseCalibData(s, "", d, m); }), "ParseCalibData: " + c.message);
  }
}

TEST(CalibrationFile, ExcessInputIsIgnoredNotWrittenBeyondTheTables) {
  // Six corner pairs: only the first four are kept, so the top right corner is (7,8).
  std::string body = "<corners>[1,2] [3,4] [5,6] [7,8] [9,10] [11,12] </corners>\r\n";
  // Twelve points are declared and given, but only ten are stored; npoints matches the count, so
  // no error is raised.
  body += "<calline type=\"meridian\" value=\"5\" npoints=\"12\">";
  for (int p = 0; p < 12; ++p) body += "[" + std::to_string(p) + "," + std::to_string(2 * p) + "] ";
  body += "</calline>\r\n";
  for (int k = 0; k < 30; ++k)
    body +=
        "<calline type=\"parallel\" value=\"" + std::to_string(k) + "\" npoints=\"3\">[1,1] [2,2] [3,3] </calline>\r\n";
  // 250 quads against a table of 200; the last one kept is i = 199.
  body += "<calquads npoints=\"250\">";
  for (int i = 0; i < 250; ++i) body += "[1.5,2.5," + std::to_string(i) + ",7] ";
  body += "</calquads>\r\n";
  const std::string text = Block(body, "model=\"parabolicip\"");

  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  s.SetPosition(0);
  TMapCalibration cal;
  // "T" matches the identifier "t".
  ASSERT_TRUE(cal.LoadCalDataFromXML(s, "T"));
  const TCalibData& d = cal.CalibData();
  EXPECT_EQ(d.Corners[TCorners::gcoTopRight], (TCoords{7, 8}));
  EXPECT_EQ(d.NumCalLines, 25);
  EXPECT_EQ(d.CalLines[0].NumPoints, 10);
  EXPECT_EQ(d.CalLines[0].CalPoints[9], (TPoint{9, 18}));
  EXPECT_EQ(d.CalLines[24].LineValue, 23);
  EXPECT_EQ(d.NumCalQuads, 200);
  EXPECT_EQ(d.CalQuads[199], (TCalQuad{1.5, 2.5, 199, 7}));

  s.SetPosition(0);
  TCalibData parsed;
  TCalibModel model;
  // ParseCalibData applies the same table limits.
  ASSERT_TRUE(ParseCalibData(s, "", parsed, model));
  EXPECT_EQ(model, TCalibModel::cmParabolicIp);
  EXPECT_EQ(parsed.NumCalLines, 25);
  EXPECT_EQ(parsed.NumCalQuads, 200);
}

TEST(CalibrationFile, UnknownKeywordsGiveValidEnumerations) {
  // An unknown model and ellipsoid, a block with no model attribute, and " UTM " with a lower-case
  // ellipsoid name.
  const std::string text = Block("<ellipsoid>gelMoon</ellipsoid>\r\n", "model=\"mercator\"") +
                           Block("<ellipsoid>gelClrk80</ellipsoid>\r\n", "") +
                           Block("<ellipsoid>gelintl24</ellipsoid>\r\n", "model=\" UTM \"");
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  s.SetPosition(0);
  TCalibData d;
  // Starts from a non-default ellipsoid so that the fallback to WGS84 can be seen.
  d.Ellipsoid = TGeoEllipsoid::gelClrk80;
  TCalibModel m;
  ASSERT_TRUE(ParseCalibData(s, "", d, m));
  // An unknown model gives cmUndefined, and an unknown ellipsoid gives WGS84.
  EXPECT_EQ(m, TCalibModel::cmUndefined);
  EXPECT_EQ(d.Ellipsoid, TGeoEllipsoid::gelWGS84);
  ASSERT_TRUE(ParseCalibData(s, "", d, m));
  EXPECT_EQ(m, TCalibModel::cmBiquadraticPn);  // the default without a model attribute
  EXPECT_EQ(d.Ellipsoid, TGeoEllipsoid::gelClrk80);
  ASSERT_TRUE(ParseCalibData(s, "", d, m));
  EXPECT_EQ(m, TCalibModel::cmUTM);                 // trimmed, lower case
  EXPECT_EQ(d.Ellipsoid, TGeoEllipsoid::gelWGS84);  // identifiers are exact

  s.SetPosition(0);
  TMapCalibration cal;
  // Loading still returns true when the model is undefined.
  ASSERT_TRUE(cal.LoadCalDataFromXML(s, ""));
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmUndefined);
  EXPECT_EQ(cal.CalibData().Ellipsoid, TGeoEllipsoid::gelWGS84);
}

TEST(CalibrationFile, ParseCalibDataKeepsWhatTheBlockDoesNotHold) {
  TempDir dir;
  TMapCalibration cal = Graticule();
  cal.SaveCalDataAsXML(dir.Path("g.xml"), "");
  TCalibData d;
  d.NumCalQuads = 2;
  d.CalQuads[1] = {1, 2, 3, 4};
  d.Resolution = 9;
  TCalibModel m = TCalibModel::cmUTM;
  // A missing file gives false and leaves the model as it was.
  EXPECT_FALSE(ParseCalibData(dir.Path("none.xml"), "", d, m));
  EXPECT_EQ(m, TCalibModel::cmUTM);
  ASSERT_TRUE(ParseCalibData(dir.Path("g.xml"), "", d, m));
  EXPECT_EQ(m, TCalibModel::cmParabolicIp);
  EXPECT_EQ(d.NumCalLines, 5);  // the two-point line is kept
  // Graticule sets no image size and no points, so its zero resolution and empty quad list are
  // left out of the file, and the caller's values stay.
  EXPECT_EQ(d.NumCalQuads, 2);  // no calquads element: kept
  EXPECT_EQ(d.Resolution, 9);
}

TEST(CalibrationFile, TheMapNameHandlerRunsBeforeTheFit) {
  TempDir dir;
  TMapCalibration cal = Berlin();
  cal.SaveCalDataAsXML(dir.Path("b.xml"), "");
  TMapCalibration back;
  std::string seen;
  // The handler receives the lower-cased name and sets the image size; because it runs before the
  // fit, corners and resolution use 600 × 800.
  back.SetOnMapNameRead([&](const std::string& name) {
    seen = name;
    back.SetMapImageSize(600, 800);
  });
  ASSERT_TRUE(back.LoadCalDataFromXML(dir.Path("b.xml"), ""));
  EXPECT_EQ(seen, "maps\\berlin.jpg");
  // With a handler installed, the read name is not recorded; only what the handler sets remains.
  EXPECT_EQ(back.MapImageName(), "");  // the handler decides what is loaded
  EXPECT_EQ(back.MapImgWidth(), 600);
}

}  // namespace
}  // namespace vek
