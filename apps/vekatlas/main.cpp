// vekatlas [CAL.xml ...] [--landmarks FILE] [--db BASE] [--snapshot FILE.png] [--size WxH]
//          [--map N] [--center LAT LON] [--graticule]
// vekatlas --make-map CAL.xml --bounds SOUTH WEST NORTH EAST [--size WxH] [--db BASE] [--caption TEXT]
// The atlas viewer. Calibration files named on the command line are registered and the first
// (or the N-th) is shown; with --snapshot the window is rendered without a display into a PNG
// file and the program ends. --make-map makes a map of a latitude/longitude rectangle with the
// items of the database drawn into it, for the atlas to register. Exit status: 0 done, 1 a file
// was missing or refused (the window still opens), 2 a bad command line.

#include <vek/cli/cli.h>
#include <vek/dodudu/dodudu.h>
#include <vek/platform/application.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "atlas_window.h"
#include "make_map.h"
#include "options.h"

namespace {

int MakeMapCommand(const vek::TAtlasOptions& o) {
  try {
    vek::TDatabaseLayer database;
    if (!o.Database.empty()) database.Open(o.Database);
    const double resolution = vek::MakeMap(o.MakeMap, *o.Bounds, o.Width, o.Height, o.Caption, database);
    std::printf("%s %dx%d %.0f m/px\n", o.MakeMap.c_str(), o.Width, o.Height, resolution);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vekatlas: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << vek::cli::VersionLine("vekatlas") << '\n';
    return 0;
  }
  vek::TAtlasOptions options;
  try {
    options = vek::ParseAtlasOptions(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "vekatlas: " << e.what() << '\n' << vek::AtlasUsage;
    return 2;
  }
  const bool snapshot = !options.Snapshot.empty();
  // Snapshots and maps need no display: they are rendered off screen.
  if (snapshot || !options.MakeMap.empty()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (!options.MakeMap.empty()) return MakeMapCommand(options);

  vek::TAtlasWindow window(!snapshot);
  window.resize(options.Width, options.Height);
  window.show();
  QStringList maps;
  for (const std::string& m : options.Maps) maps << QString::fromStdString(m);
  bool ok = window.OpenMaps(maps);
  if (options.Map > 0) ok = window.ShowMap(options.Map) && ok;
  if (!options.Landmarks.empty()) ok = window.OpenLandmarks(options.Landmarks) && ok;
  if (!options.Database.empty()) ok = window.OpenDatabase(options.Database) && ok;
  if (options.Graticule) window.ShowGraticule(true);
  if (options.Centre) window.Atlas().CurrentMap()->BringLocationToCenter(options.Centre->first, options.Centre->second);
  window.UpdateMapInfo();
  if (!snapshot) {
    const int status = app.exec();
    return status != 0 ? status : ok ? 0 : 1;
  }
  QApplication::processEvents();
  if (!window.WriteSnapshot(options.Snapshot)) return 1;
  std::cout << options.Snapshot << '\n';
  return ok ? 0 : 1;
}
