// vekatlas: its command line (parsed, and as the program answers it), the snapshot of a known
// view, the database drawn over the map, and the maps it makes.

#include <vek/dodudu/dodudu.h>
#include <vek/geoatlas/geoatlas.h>
#include <vek/geodb/geodb.h>
#include <vek/platform/bitmap.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "database_layer.h"
#include "make_map.h"
#include "options.h"

namespace vek {
namespace {

using testing::TempDir;

// Every pixel of a coded map tells where it lies: red = x mod 256, green = y mod 256, blue =
// the map's marker + 16·(x div 256) + (y div 256).
QRgb Code(int x, int y, int marker) { return qRgb(x & 255, y & 255, marker + ((x >> 8) << 4) + (y >> 8)); }

struct Decoded {
  int X, Y, Marker;
};
Decoded Decode(QRgb c) {
  const int b = qBlue(c);
  return {qRed(c) + 256 * ((b >> 4) & 3), qGreen(c) + 256 * (b & 15), b & 0xC0};
}

// An equirectangular map of w × h coded pixels (BMP) for north..south × west..east.
std::string WriteCodedMap(const TempDir& dir, const std::string& name, const std::string& caption, int w, int h,
                          double north, double south, double west, double east, int marker) {
  // Metres per pixel along the middle latitude.
  const double resolution = (east - west) * 111195 * std::cos((north + south) / 2 * M_PI / 180) / w;
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, Code(x, y, marker));
  image.save(QString::fromStdString(dir.Path(name + ".bmp")), "BMP");
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\"?>\n<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"" << name
      << "\" model=\"equirect\" map=\"" << name << ".bmp\" caption=\"" << caption << "\">\n<corners>\n[" << north << ','
      << west << "] [" << south << ',' << west << "] [" << south << ',' << east << "] [" << north << ',' << east
      << "]\n</corners>\n<resolution>" << resolution
      << "</resolution>\n<ellipsoid>gelWGS84</ellipsoid>\n<calquads npoints=\"3\">\n[" << north << ',' << west
      << ",0,0] [" << south << ',' << west << ",0," << h << "] [" << south << ',' << east << ',' << w << ',' << h
      << "]\n</calquads>\n</dodudu>\n";
  return dir.WriteFile(name + ".xml", xml.str());
}

// Map 1: 40..50 N, 0..20 E on 800 × 600 pixels; map 2, finer: 44..46 N, 8..12 E on 1000 × 700.
struct TwoMaps {
  TempDir Dir;
  std::string Coarse = WriteCodedMap(Dir, "coarse", "Coarse", 800, 600, 50, 40, 0, 20, 0x00);
  std::string Fine = WriteCodedMap(Dir, "fine", "Fine", 1000, 700, 46, 44, 8, 12, 0x80);
};

struct Outcome {
  int Status = -1;
  std::string Out, Err;
};

Outcome RunAtlas(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(VEKATLAS_EXE), args);
  Outcome r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;  // -2: it crashed
  r.Out = p.readAllStandardOutput().toStdString();
  r.Err = p.readAllStandardError().toStdString();
  return r;
}

TEST(VekAtlasCommandLine, ParsesAFullViewAndAMapToMake) {
  const char* view[] = {"vekatlas", "a.xml",      "--landmarks", "l.xml",  "--db",       "base",
                        "b.xml",    "--snapshot", "s.png",       "--size", "640x480",    "--map",
                        "2",        "--center",   "-33.5",       "151.25", "--graticule"};
  const TAtlasOptions o = ParseAtlasOptions(std::size(view), view);
  EXPECT_EQ(o.Maps, (std::vector<std::string>{"a.xml", "b.xml"}));
  EXPECT_EQ(o.Landmarks, "l.xml");
  EXPECT_EQ(o.Database, "base");
  EXPECT_EQ(o.Snapshot, "s.png");
  EXPECT_EQ(o.Width, 640);
  EXPECT_EQ(o.Height, 480);
  EXPECT_EQ(o.Map, 2);
  ASSERT_TRUE(o.Centre);
  EXPECT_EQ(o.Centre->first, -33.5);
  EXPECT_EQ(o.Centre->second, 151.25);
  EXPECT_TRUE(o.Graticule);

  const char* make[] = {"vekatlas", "--make-map", "m.xml", "--bounds", "44", "-2.5", "47", "12", "--caption", "Alps"};
  const TAtlasOptions m = ParseAtlasOptions(std::size(make), make);
  EXPECT_EQ(m.MakeMap, "m.xml");
  ASSERT_TRUE(m.Bounds);
  EXPECT_EQ(m.Bounds->LatLow, 44);
  EXPECT_EQ(m.Bounds->LongLow, -2.5);
  EXPECT_EQ(m.Bounds->LatHigh, 47);
  EXPECT_EQ(m.Bounds->LongHigh, 12);
  EXPECT_EQ(m.Caption, "Alps");
}

TEST(VekAtlasCommandLine, BadCommandLinesAreNamedWithStatus2) {
  const std::vector<std::pair<QStringList, std::string>> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--size", "800"}, "--size wants WxH"},
      {{"--size", "100x100"}, "--size between"},
      {{"--size", "8.5x300"}, "not a whole number"},
      {{"--map", "0"}, "--map counts from 1"},
      {{"--center", "91", "0"}, "latitude outside"},
      {{"--center", "45"}, "--center needs a value"},
      {{"--center", "45", "east"}, "not a number: east"},
      {{"--make-map", "m.xml"}, "--make-map and --bounds go together"},
      {{"--make-map", "m.xml", "--bounds", "47", "0", "44", "10"}, "south < north"},
      {{"--make-map", "m.xml", "--bounds", "44", "0", "47", "10", "a.xml"}, "--make-map takes only"},
      {{"--make-map", "m.xml", "--bounds", "44", "0", "47", "10", "--size", "2000x2000"}, "3000000 pixels"},
      {{"--caption", "x"}, "--caption names a map"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome r = RunAtlas(args);
    EXPECT_EQ(r.Status, 2) << args.join(' ').toStdString();
    EXPECT_NE(r.Err.find(message), std::string::npos) << args.join(' ').toStdString() << ": " << r.Err;
    EXPECT_NE(r.Err.find("usage: vekatlas"), std::string::npos);
  }
}

TEST(VekAtlasCommandLine, MissingFilesAreNamedWithStatus1AndTheRestIsShown) {
  TwoMaps maps;
  const QString png = QString::fromStdString(maps.Dir.Path("out.png"));
  const QString coarse = QString::fromStdString(maps.Coarse);
  const std::string base = maps.Dir.Path("nodb");
  const std::vector<std::pair<QStringList, std::string>> cases = {
      {{QString::fromStdString(maps.Dir.Path("missing.xml")), coarse}, "no such file: "},
      {{coarse, QStringLiteral("--db"), QString::fromStdString(base)}, "no database " + base},
      {{coarse, QStringLiteral("--landmarks"), QString::fromStdString(maps.Dir.Path("none.xml"))},
       "no landmarks read from"},
      {{coarse, QStringLiteral("--map"), QStringLiteral("3")}, "cannot show map 3"},
  };
  for (auto [args, message] : cases) {
    args << QStringLiteral("--snapshot") << png;
    const Outcome r = RunAtlas(args);
    EXPECT_EQ(r.Status, 1) << args.join(' ').toStdString();
    EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
    EXPECT_TRUE(QImage(png).width() > 0) << "the window is still written";
    QFile::remove(png);
  }
  EXPECT_FALSE(std::filesystem::exists(base + ".vekgds")) << "a missing database is not created";
  const Outcome unwritable =
      RunAtlas({coarse, QStringLiteral("--snapshot"), QString::fromStdString(maps.Dir.Path("no/x.png"))});
  EXPECT_EQ(unwritable.Status, 1);
  EXPECT_NE(unwritable.Err.find("cannot write"), std::string::npos);
}

// The snapshot's map area shows the chosen map 1:1 with the given position in its centre.
TEST(VekAtlasSnapshot, MapAndCentreChooseTheView) {
  TwoMaps maps;
  const std::string png = maps.Dir.Path("view.png");
  struct Case {
    QStringList Args;
    int Marker;
    double CentreX, CentreY;  // image pixel of the centred position
    int Outline;              // pixels of the other map's outline in view
  };
  const Case cases[] = {
      // Fine map, 45 N 10 E: x = 2/4·1000, y = 1/2·700.
      {{QString::fromStdString(maps.Coarse), QString::fromStdString(maps.Fine), "--map", "2", "--center", "45", "10"},
       0x80,
       500,
       350,
       0},
      // Coarse map (the first one) at 45 N 7.5 E: x = 7.5/20·800, y = 5/10·600. The fine map's
      // outline, 160 × 120 pixels, lies inside the view.
      {{QString::fromStdString(maps.Coarse), QString::fromStdString(maps.Fine), "--center", "45", "7.5"},
       0x00,
       300,
       300,
       2 * 160 + 2 * 120},
  };
  for (Case c : cases) {
    c.Args << "--size"
           << "500x400"
           << "--snapshot" << QString::fromStdString(png);
    const Outcome r = RunAtlas(c.Args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, png + "\n");
    const QImage shot(QString::fromStdString(png));
    int x0, y0, w, h;
    ASSERT_EQ(std::sscanf(shot.text("MapArea").toLatin1().constData(), "%d %d %d %d", &x0, &y0, &w, &h), 4);
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    // The top-left pixel inside the control's frame fixes the offset; every other pixel must agree.
    const Decoded first = Decode(shot.pixel(x0 + 2, y0 + 2));
    EXPECT_EQ(first.Marker, c.Marker);
    int wrong = 0, outline = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w - 2; ++x) {
        const QRgb pixel = shot.pixel(x0 + x, y0 + y);
        const Decoded d = Decode(pixel);
        if (d.X - x == first.X - 2 && d.Y - y == first.Y - 2 && d.Marker == c.Marker) continue;
        ++((pixel & 0xFFFFFF) == 0xFF0000 ? outline : wrong);
      }
    EXPECT_EQ(wrong, 0) << "the map is shown 1:1";
    EXPECT_EQ(outline, c.Outline);
    const Decoded centre = Decode(shot.pixel(x0 + w / 2, y0 + h / 2));
    EXPECT_NEAR(centre.X, c.CentreX, 1);
    EXPECT_NEAR(centre.Y, c.CentreY, 1);
  }
}

// A database of a border line and a town inside the window, and a lake inside the map but
// outside the window, over the coarse map in a 400 × 300 control (showing 45..50 N, 0..10 E).
TEST(VekAtlasDatabaseLayer, DrawsWhatTheWindowSearchFinds) {
  TwoMaps maps;
  {
    TGeoDB db;
    db.SetGDBName(maps.Dir.Path("items"));
    const TgdbPolygon border{{46, 2}, {46, 8}};
    db.AddBorder(TgdbName::FromString("border"), border, false, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    db.AddTown(TgdbName::FromString("town"), 0, 0, TSCoords{47.5f, 5}, 0, 0, 0);
    const TgdbPolygon lake{{41, 15}, {41.5f, 15}, {41.5f, 16}};
    db.AddLake(TgdbName::FromString("lake"), lake, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  TDatabaseLayer layer;
  layer.Open(maps.Dir.Path("items"));
  TDodUdu map;
  map.SetBounds(0, 0, 400, 300);
  ASSERT_TRUE(map.LoadCalDataFromXML(maps.Coarse, ""));
  TBitmap canvas(400, 300);
  EXPECT_EQ(layer.Draw(map, canvas.Canvas()), 2);
  const QImage& image = canvas.Image();
  // The town, a yellow square around 47.5 N 5 E = pixel (200, 150).
  EXPECT_EQ(image.pixel(200, 150) & 0xFFFFFF, 0xFFFF00u);
  // The border, orange along 46 N = row 240, from x 80 to 320.
  EXPECT_EQ(image.pixel(100, 240) & 0xFFFFFF, 0xFF8000u);
  EXPECT_EQ(image.pixel(300, 240) & 0xFFFFFF, 0xFF8000u);
  EXPECT_EQ(image.pixel(100, 230) & 0xFFFFFF, 0xFFFFFFu);

  // Another writer moves the border to 47 N (row 180): the next paint shows it there.
  {
    TGeoDB other;
    other.SetGDBName(maps.Dir.Path("items"));
    const std::int32_t entry = other.SearchData(TgdbName::FromString("border"));
    ASSERT_GT(entry, 0);
    other.ReplaceBorder(entry, TgdbName::FromString("border"), TgdbPolygon{{47, 2}, {47, 8}}, false, 0, 0, 0, 0, 0, 0,
                        0, 0, 0);
  }
  TBitmap again(400, 300);
  EXPECT_EQ(layer.Draw(map, again.Canvas()), 2);
  EXPECT_EQ(again.Image().pixel(100, 180) & 0xFFFFFF, 0xFF8000u);
  EXPECT_EQ(again.Image().pixel(100, 240) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(VekAtlasMakeMap, WritesAMapTheAtlasZoomsInto) {
  TwoMaps maps;
  TDatabaseLayer layer;
  {
    TGeoDB db;
    db.SetGDBName(maps.Dir.Path("coast"));
    const TgdbPolygon square{{45, 9}, {46, 9}, {46, 11}, {45, 11}};
    db.AddBorder(TgdbName::FromString("island"), square, true, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  layer.Open(maps.Dir.Path("coast"));
  const std::string cal = maps.Dir.Path("made.xml");
  const double resolution = MakeMap(cal, TGeoBox{44, 47, 8, 12}, 600, 400, "Made", layer);
  // 4 degrees of longitude at 45.5 N over 540 of the 600 pixels: about 576 m per pixel.
  EXPECT_NEAR(resolution, 4 * 111195.0 * std::cos(45.5 * M_PI / 180) / 540, 10);

  std::ifstream in(cal);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("map=\"made.bmp\" caption=\"Made\""), std::string::npos) << text;
  // The island's corner 45 N 9 E lies at x = 30 + 1/4·540, y = 370 − 1/3·340.
  const QImage bmp(QString::fromStdString(maps.Dir.Path("made.bmp")));
  ASSERT_EQ(bmp.size(), QSize(600, 400));
  EXPECT_EQ(bmp.pixel(165, 257) & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(bmp.pixel(200, 257) & 0xFFFFFF, 0x000080u);

  TGeoAtlas atlas;
  ASSERT_TRUE(atlas.RegisterMap(maps.Coarse));
  ASSERT_TRUE(atlas.RegisterMap(cal));
  EXPECT_NEAR(atlas.GetMapDef(2).Resolution, resolution, 0.01);
  ASSERT_TRUE(atlas.SelectMap(1));
  EXPECT_TRUE(atlas.ZoomIn(45.5, 10, atlas.CurrentMap()->CalibData().Resolution));
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Made");
}

TEST(VekAtlasMakeMap, GraticuleSpacingGivesAtMostTwelveLines) {
  const std::pair<TGeoBox, double> cases[] = {
      {{44, 47, 8, 12}, 0.5}, {{34, 72, -12, 45}, 5}, {{-90, 90, -180, 180}, 30}, {{45, 45.5, 7, 8}, 0.25}};
  for (const auto& [box, spacing] : cases) EXPECT_EQ(GraticuleSpacing(box), spacing);
}

}  // namespace
}  // namespace vek
