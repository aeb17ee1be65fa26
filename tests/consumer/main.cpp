// A program that uses vek as an application would: it converts a position to UTM, stores it in
// a TGeoDB (in the folder given as the argument), reads it back, and shows a TDodUdu with a
// generated map in a QMainWindow (offscreen), laid out by a form as Qt Designer writes it. Exits 0 when everything came out as expected.

#include <vek/dodudu/dodudu.h>
#include <vek/geobasics/utm.h>
#include <vek/geodb/geodb.h>
#include <vek/support/date_time.h>
#include <vek/version.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QSet>

#include "ui_map_window.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Fail(const std::string& what) {
  std::cerr << "vek_consumer: " << what << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: vek_consumer FOLDER");
  std::cout << "vek " << VEK_VERSION_STRING << '\n';

  // Vienna, St. Stephen's Cathedral: UTM zone 33, about 601 km east, 5340 km north.
  const double lat = 48.2085, lon = 16.3731;
  std::int32_t zone = 0;
  double east = 0, north = 0;
  vek::LatLongToUTM(lat, lon, vek::TGeoEllipsoid::gelWGS84, zone, east, north);
  std::cout << "UTM " << zone << ' ' << std::lround(east) << ' ' << std::lround(north) << '\n';
  if (zone != 33 || std::abs(east - 601'000) > 2'000 || std::abs(north - 5'340'000) > 2'000)
    return Fail("unexpected UTM position");

  try {
    vek::TGeoDB db;
    db.SetGDBName(std::string(argv[1]) + "/places");
    const std::int32_t id =
        db.AddTown(vek::TgdbName::FromString("Wien " + std::to_string(std::lround(east)) + " E"), vek::Now(), 0,
                   vek::TSCoords{static_cast<float>(lat), static_cast<float>(lon)}, 171, 1, zone);
    db.SetGDBName("");
    db.SetGDBName(std::string(argv[1]) + "/places");
    if (db.NumEntries() != 1 || db.Data(1).ItemId != id || db.Data(1).Tag != zone)
      return Fail("the stored town did not come back");
    std::cout << "stored " << db.Data(1).Name.ToString() << '\n';
  } catch (const vek::EVEKError& e) {  // an exception thrown in the library, caught here
    return Fail(e.what());
  }

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QMainWindow window;
  Ui::MapWindow form;
  form.setupUi(&window);
  vek::TDodUdu* map = form.dodUdu;
  if (map->GratLineDist() != 0.5 || map->ShowGraticule() != vek::TShowGrat::sgLines)
    return Fail("the form's properties did not reach the map control");
  map->CreateEmptyMapInMemory(47, 15, 49, 18, 0.5, 0.5, 300, 200, true, nullptr);
  window.show();
  QApplication::processEvents();
  // The map control shows the generated map: white paper, a black frame and graticule lines.
  const QImage shot = map->grab().toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) colours.insert(shot.pixel(x, y));
  std::cout << "map " << shot.width() << 'x' << shot.height() << ", " << colours.size() << " colours\n";
  if (colours.size() < 3) return Fail("the map control shows no map");
  return 0;
}
