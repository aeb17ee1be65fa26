#include <vek/geoatlas/geoatlas.h>

#include <vek/dodudu/dodudu.h>
#include <vek/platform/color.h>
#include <vek/platform/screen.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "../support/temp_dir.h"

namespace vek {
namespace {

using testing::TempDir;

// An equirectangular map of w × h pixels spanning latitudes south..north and longitudes
// west..east, written as a calibration file (three calibration points at image corners) with
// an image of one colour beside it. `mapName` is what the block names as its image.
struct MapSpec {
  std::string File;  // calibration file, relative to the folder
  std::string Caption;
  double Resolution;
  double North, South, West, East;
  std::string MapName = "map.bmp";
  int W = 200, H = 100;
};

std::string Coord(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", v);
  return text;
}

std::string WriteMap(const TempDir& dir, const MapSpec& m, TColor colour = 0x80C080) {
  const std::string n = Coord(m.North), s = Coord(m.South), w = Coord(m.West), e = Coord(m.East);
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n\r\n<!-- TDodUdu Calibration / VEK Component Suite -->\r\n"
      "<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"a\" model=\"equirect\" map=\"" +
      m.MapName + "\" caption=\"" + m.Caption + "\">\r\n<corners>\r\n[" + n + "," + w + "] [" + s + "," + w + "] [" +
      s + "," + e + "] [" + n + "," + e + "] \r\n</corners>\r\n<resolution>" + std::to_string(m.Resolution) +
      "</resolution>\r\n<ellipsoid>gelWGS84</ellipsoid>\r\n<calquads npoints=\"3\">\r\n[" + n + "," + w + ",0,0] [" +
      s + "," + w + ",0," + std::to_string(m.H) + "] [" + s + "," + e + "," + std::to_string(m.W) + "," +
      std::to_string(m.H) + "] \r\n</calquads>\r\n</dodudu>\r\n";
  const std::string path = dir.WriteFile(m.File, text);
  QImage image(m.W, m.H, QImage::Format_RGB32);
  image.fill(ColorToQRgb(colour));
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  image.save(QString::fromStdString(folder + m.MapName.substr(m.MapName.find_last_of("\\/") + 1)), "BMP");
  return path;
}

// Three maps around (47, 11): 100 m/px (the Alps region), 50 and 45 m/px (smaller areas).
struct ZoomChain {
  TempDir Dir;
  TGeoAtlas Atlas;
  ZoomChain() {
    for (const MapSpec& m :
         {MapSpec{"coarse.xml", "Coarse", 100, 50, 44, 5, 17}, MapSpec{"middle.xml", "Middle", 50, 48, 46, 10, 12},
          MapSpec{"fine.xml", "Fine", 45, 47.5, 46.5, 10.5, 11.5}})
      EXPECT_TRUE(Atlas.RegisterMap(WriteMap(Dir, m)));
  }
};

TEST(GeoAtlas, DefaultsAndParts) {
  TGeoAtlas atlas;
  EXPECT_EQ(atlas.Left(), 100);
  EXPECT_EQ(atlas.Top(), 50);
  EXPECT_EQ(atlas.Width(), 480);
  EXPECT_EQ(atlas.Height(), 320);
  EXPECT_EQ(atlas.MapOutlineColor(), 0xFF0000u);
  EXPECT_TRUE(atlas.MapOutlineVisible());
  EXPECT_EQ(atlas.MinResDiff(), 10.0);
  EXPECT_EQ(atlas.NumRegMaps(), 0);
  EXPECT_EQ(atlas.CurrentMapIdx(), 0);
  EXPECT_EQ(atlas.CurrentMap()->EmptyMsg(), "TGeoAtlas: Empty");
  EXPECT_TRUE(atlas.PointerButton()->isChecked());
  EXPECT_FALSE(atlas.ZoomButton()->isChecked());
  EXPECT_EQ(atlas.CmdPanel()->height(), 33);
  // The map control fills the atlas below the panel, and all of it without the panel.
  EXPECT_EQ(atlas.CurrentMap()->Top(), 33);
  EXPECT_EQ(atlas.CurrentMap()->Height(), 320 - 33);
  atlas.SetCmdPanelVisible(false);
  EXPECT_EQ(atlas.CurrentMap()->Top(), 0);
  EXPECT_EQ(atlas.CurrentMap()->Height(), 320);
  // The images are compiled in: two 20 × 20 glyphs per button, two 32 × 32 cursors.
  EXPECT_FALSE(atlas.ZoomButton()->icon().pixmap(20, 20, QIcon::Normal).isNull());
  const QImage enabled = atlas.ZoomButton()->icon().pixmap(20, 20, QIcon::Normal).toImage();
  const QImage disabled = atlas.ZoomButton()->icon().pixmap(20, 20, QIcon::Disabled).toImage();
  EXPECT_EQ(enabled.size(), QSize(20, 20));
  EXPECT_NE(enabled, disabled);
  EXPECT_EQ(Screen()->Cursor(TGeoAtlas::crGeoZoom).pixmap().size(), QSize(32, 32));
  EXPECT_EQ(Screen()->Cursor(TGeoAtlas::crGeoHand).pixmap().size(), QSize(32, 32));
  EXPECT_TRUE(atlas.GetMapDef(0).MapFName.empty());
  EXPECT_EQ(atlas.GetMapDef(201).Resolution, 0.0);
}

TEST(GeoAtlas, RegisteringTheSameFileInAnotherCaseUpdatesOneEntryAndSelectsNothing) {
  TempDir dir;
  TGeoAtlas atlas;
  const std::string path = WriteMap(dir, {"Maps/Alps.xml", "Alps", 100, 48, 46, 9, 14});
  ASSERT_TRUE(atlas.RegisterMap(path));
  WriteMap(dir, {"Maps/Alps.xml", "Alps 2", 80, 48, 46, 9, 14});
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(atlas.RegisterMap(upper));
  ASSERT_EQ(atlas.NumRegMaps(), 1);
  const TMapDefinition def = atlas.GetMapDef(1);
  EXPECT_EQ(def.Caption, "Alps 2");
  EXPECT_EQ(def.Resolution, 80.0);
  EXPECT_EQ(def.MapFName.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
  EXPECT_EQ(def.Corners[TCorners::gcoBottomRight], (TCoords{46, 14}));
  EXPECT_EQ(atlas.MapSelector()->count(), 1);
  EXPECT_EQ(atlas.MapSelector()->itemText(0), "Alps 2");
  EXPECT_EQ(atlas.MapSelector()->currentIndex(), -1);
  EXPECT_EQ(atlas.CurrentMapIdx(), 0);
  EXPECT_TRUE(atlas.CurrentMap()->MapImgFile().empty());
  // A file that is not a calibration file, and a missing one, are refused.
  EXPECT_FALSE(atlas.RegisterMap(dir.WriteFile("other.xml", "<xml>nothing</xml>\r\n")));
  EXPECT_FALSE(atlas.RegisterMap(dir.Path("missing.xml")));
  EXPECT_EQ(atlas.NumRegMaps(), 1);
  // An empty caption lists the file name.
  ASSERT_TRUE(atlas.RegisterMap(WriteMap(dir, {"nocap.xml", "", 10, 47, 46, 10, 11})));
  EXPECT_EQ(atlas.MapSelector()->itemText(1).toStdString(), atlas.GetMapDef(2).MapFName);
}

TEST(GeoAtlas, The201stDistinctMapIsRefused) {
  TempDir dir;
  TGeoAtlas atlas;
  const std::string first = WriteMap(dir, {"m0.xml", "M0", 10, 1, 0, 0, 1});
  ASSERT_TRUE(atlas.RegisterMap(first));
  for (int i = 1; i < TGeoAtlas::MaxRegMaps; ++i)
    ASSERT_TRUE(atlas.RegisterMap(
        dir.WriteFile("m" + std::to_string(i) + ".xml",
                      "<dodudu sig=\"VERIRorar\" caption=\"M" + std::to_string(i) + "\">\r\n</dodudu>\r\n")));
  ASSERT_EQ(atlas.NumRegMaps(), 200);
  EXPECT_FALSE(atlas.RegisterMap(dir.WriteFile("m200.xml", "<dodudu sig=\"VERIRorar\">\r\n</dodudu>\r\n")));
  EXPECT_EQ(atlas.NumRegMaps(), 200);
  EXPECT_EQ(atlas.MapSelector()->count(), 200);
  // A registered one is still updated.
  EXPECT_TRUE(atlas.RegisterMap(first));
  EXPECT_EQ(atlas.GetMapDef(200).Caption, "M199");
}

TEST(GeoAtlas, ZoomChainWithMinResDiff10) {
  ZoomChain c;
  TGeoAtlas& atlas = c.Atlas;
  // 100 -> 50: the 45 map is finer still, but the coarsest finer map is taken.
  EXPECT_TRUE(atlas.ZoomIn(47, 11, 100));
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  EXPECT_EQ(atlas.MapSelector()->currentIndex(), 1);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Middle");
  // From 50, 45 is only 10 % finer, not more.
  EXPECT_FALSE(atlas.ZoomIn(47, 11, 50));
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  atlas.SetMinResDiff(9.9);
  EXPECT_TRUE(atlas.ZoomIn(47, 11, 50));
  EXPECT_EQ(atlas.CurrentMapIdx(), 3);
  // Out again: the finest coarser map.
  EXPECT_TRUE(atlas.ZoomOut(47, 11, 45));
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  EXPECT_TRUE(atlas.ZoomOut(47, 11, 50));
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);
  EXPECT_FALSE(atlas.ZoomOut(47, 11, 100));
  // The position is brought to the middle of a window of 100 × 60 pixels: (47, 11) is pixel
  // (100, 50) of the middle map.
  atlas.SetBounds(0, 0, 100, 33 + 60);
  EXPECT_TRUE(atlas.ZoomIn(47, 11, 100));
  EXPECT_EQ(atlas.CurrentMap()->TopLeft(), (TPoint{50, 20}));
}

TEST(GeoAtlas, ZoomChangesNothingOutsideEveryMapOrWithoutAResolution) {
  ZoomChain c;
  TGeoAtlas& atlas = c.Atlas;
  ASSERT_TRUE(atlas.SelectMap(1));
  for (const auto& [lat, lon, res] : {std::tuple{10.0, 11.0, 100.0}, std::tuple{47.0, 11.0, 0.0},
                                      std::tuple{47.0, 11.0, -5.0}, std::tuple{47.0, 11.0, std::nan("")}}) {
    EXPECT_FALSE(atlas.ZoomIn(lat, lon, res)) << lat << " " << res;
    EXPECT_EQ(atlas.CurrentMapIdx(), 1);
    EXPECT_EQ(atlas.MapSelector()->currentIndex(), 0);
  }
  EXPECT_FALSE(atlas.ZoomOut(10, 11, 1));
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Coarse");
  EXPECT_FALSE(atlas.SelectMap(0));
  EXPECT_FALSE(atlas.SelectMap(4));
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);
}

TEST(GeoAtlas, UnregisteringMaps) {
  ZoomChain c;
  TGeoAtlas& atlas = c.Atlas;
  // The selected map: the one that takes its number is selected and loaded.
  ASSERT_TRUE(atlas.SelectMap(2));
  atlas.UnregisterMap(2);
  EXPECT_EQ(atlas.NumRegMaps(), 2);
  EXPECT_EQ(atlas.GetMapDef(2).Caption, "Fine");
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  EXPECT_EQ(atlas.MapSelector()->currentIndex(), 1);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Fine");
  // Another map: the selection stays on the shown map, which moved to number 1.
  atlas.UnregisterMap(1);
  EXPECT_EQ(atlas.NumRegMaps(), 1);
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);
  EXPECT_EQ(atlas.MapSelector()->currentIndex(), 0);
  EXPECT_EQ(atlas.MapSelector()->itemText(0), "Fine");
  // Numbers out of range are ignored.
  atlas.UnregisterMap(0);
  atlas.UnregisterMap(2);
  EXPECT_EQ(atlas.NumRegMaps(), 1);
  // The last, selected map: the control keeps showing it, nothing is selected.
  atlas.UnregisterMap(1);
  EXPECT_EQ(atlas.NumRegMaps(), 0);
  EXPECT_EQ(atlas.CurrentMapIdx(), 0);
  EXPECT_EQ(atlas.MapSelector()->count(), 0);
  EXPECT_EQ(atlas.MapSelector()->currentIndex(), -1);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Fine");
  EXPECT_GT(atlas.CurrentMap()->MapImgWidth(), 0);
}

TEST(GeoAtlas, ToolButtonsSetCursorPanAndRaiseTheirEvents) {
  TGeoAtlas atlas;
  std::string events;
  atlas.SetOnZoomButClick([&](TObject* s) { events += s == &atlas ? "Z" : "?"; });
  atlas.SetOnPointerButClick([&](TObject* s) { events += s == &atlas ? "P" : "?"; });
  atlas.SetOnClick([&](TObject* s) { events += s == &atlas ? "c" : "?"; });
  EXPECT_TRUE(atlas.CurrentMap()->AllowPan());
  atlas.ZoomButton()->click();
  EXPECT_TRUE(atlas.ZoomButton()->isChecked());
  EXPECT_FALSE(atlas.PointerButton()->isChecked());
  EXPECT_EQ(atlas.Cursor(), TGeoAtlas::crGeoZoom);
  EXPECT_FALSE(atlas.CurrentMap()->AllowPan());
  atlas.PointerButton()->click();
  EXPECT_FALSE(atlas.ZoomButton()->isChecked());
  EXPECT_EQ(atlas.Cursor(), crHandPoint);
  EXPECT_TRUE(atlas.CurrentMap()->AllowPan());
  // The button that is down stays down when clicked again, and still reports the click.
  atlas.PointerButton()->click();
  EXPECT_TRUE(atlas.PointerButton()->isChecked());
  EXPECT_EQ(events, "cZcPcP");
}

TEST(GeoAtlas, ClicksZoomOnlyWithTheZoomTool) {
  ZoomChain c;
  TGeoAtlas& atlas = c.Atlas;
  ASSERT_TRUE(atlas.SelectMap(1));
  TDodUdu& map = *atlas.CurrentMap();
  std::string mouse;
  atlas.SetOnMouseDown([&](TObject* s, TMouseButton, TShiftState, int X, int Y) {
    mouse += (s == &atlas ? "down " : "? ") + std::to_string(X) + "," + std::to_string(Y) + ";";
  });
  // The control pixel of (47, 11) on the coarse map (200 × 100 pixels for 12° × 6°).
  TPoint pixel;
  ASSERT_TRUE(map.CalcPixelCoords(47, 11, pixel.X, pixel.Y));
  const TPoint at = map.MapImageToControl(pixel);
  QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);  // pointer tool: no zoom
  EXPECT_EQ(mouse, "down " + std::to_string(at.X) + "," + std::to_string(at.Y) + ";");

  atlas.ZoomButton()->click();
  QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  EXPECT_EQ(atlas.CurrentMapIdx(), 2);
  EXPECT_EQ(map.Caption(), "Middle");
  // Any other button zooms out, from wherever the click is on the middle map.
  QTest::mouseClick(&map, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_EQ(atlas.CurrentMapIdx(), 1);
}

TEST(GeoAtlas, ImagesAreLookedUpInTheFolderOfTheCalibrationFile) {
  TempDir dir;
  TGeoAtlas atlas;
  // The block names an image in a folder that does not exist here.
  const std::string path = WriteMap(dir, {"Atlas/Sub/a.xml", "A", 100, 48, 46, 9, 14, "C:\\old\\Map.BMP", 150, 90});
  ASSERT_TRUE(atlas.RegisterMap(path));
  ASSERT_TRUE(atlas.SelectMap(1));
  EXPECT_EQ(atlas.CurrentMap()->MapImgWidth(), 150);
  EXPECT_EQ(atlas.CurrentMap()->MapImgHeight(), 90);
  // Without a current map an image request is left as it is.
  TGeoAtlas other;
  other.CurrentMap()->SetMapImgName(dir.Path("Atlas/Sub/map.bmp"));
  EXPECT_EQ(other.CurrentMap()->MapImgWidth(), 150);
}

// Counts the pixels of a colour inside a rectangle of an image.
int CountColour(const QImage& image, TColor colour, QRect r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (ColorToQRgb(colour) & 0xFFFFFF)) ++n;
  return n;
}

TEST(GeoAtlas, OutlinesOfTheOtherMapsAreDrawn) {
  TempDir dir;
  TGeoAtlas atlas;
  atlas.SetBounds(0, 0, 460, 33 + 280);
  // A 400 × 200 world part and a smaller map inside it; both images grey.
  ASSERT_TRUE(atlas.RegisterMap(WriteMap(dir, {"big.xml", "Big", 1000, 60, 40, 0, 40, "big.bmp", 400, 200}, 0x808080)));
  ASSERT_TRUE(atlas.RegisterMap(WriteMap(dir, {"small.xml", "Small", 100, 55, 45, 10, 20, "small.bmp"}, 0x808080)));
  ASSERT_TRUE(atlas.SelectMap(1));
  TDodUdu& map = *atlas.CurrentMap();
  const QImage with = map.WindowImage().copy();
  // The small map's outline: (10..20° E, 45..55° N) is x 100..200, y 50..150 on the big map.
  const TColor blue = 0xFF0000;
  EXPECT_GE(CountColour(with, blue, QRect(100, 50, 101, 101)), 390);
  EXPECT_EQ(CountColour(with, blue, QRect(102, 52, 97, 97)), 0);
  // Nothing along the selected map's own edges.
  EXPECT_EQ(CountColour(with, blue, QRect(2, 2, 95, 45)), 0);
  // Magnified, the outline moves with the map.
  map.SetMagnification(2);
  EXPECT_GE(CountColour(map.WindowImage(), blue, QRect(200, 100, 201, 101)), 390);
  map.SetMagnification(1);
  atlas.SetMapOLColor(0x00FFFF);
  EXPECT_GE(CountColour(map.WindowImage(), 0x00FFFF, QRect(100, 50, 101, 101)), 390);
  atlas.SetMapOLVisible(false);
  EXPECT_EQ(CountColour(map.WindowImage(), 0x00FFFF, QRect(0, 0, 400, 200)), 0);
}

TEST(GeoAtlas, PickingAMapInTheSelectorLoadsIt) {
  ZoomChain c;
  TGeoAtlas& atlas = c.Atlas;
  int changes = 0;
  atlas.SetOnCBoxMapsChange([&](TObject* s) { changes += s == &atlas; });
  atlas.MapSelector()->setCurrentIndex(2);
  emit atlas.MapSelector()->activated(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(atlas.CurrentMapIdx(), 3);
  EXPECT_EQ(atlas.CurrentMap()->Caption(), "Fine");
}

TEST(GeoAtlas, DestroyedByOwnerOrQtParent) {
  {
    TComponent owner;
    auto* atlas = new TGeoAtlas(&owner);
    EXPECT_EQ(atlas->CurrentMap()->Owner(), atlas);
  }
  {
    QWidget parent;
    new TGeoAtlas(nullptr, &parent);
  }
}

}  // namespace
}  // namespace vek
