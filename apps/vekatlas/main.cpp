// vekatlas [CAL.xml ...] [--landmarks FILE] [--db BASE] [--snapshot FILE.png] [--size WxH]
//          [--map N] [--center LAT LON]
// The atlas viewer. Calibration files named on the command line are registered and the first
// (or the N-th) is shown; with --snapshot the window is rendered without a display into a PNG
// file and the program ends.

#include <vek/cli/cli.h>
#include <vek/dodudu/dodudu.h>
#include <vek/platform/application.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "atlas_window.h"

namespace {

constexpr const char* kUsage =
    "usage: vekatlas [CAL.xml ...] [--landmarks FILE] [--db BASE] [--snapshot FILE.png] [--size WxH]\n"
    "                [--map N] [--center LAT LON]\n";

struct Options {
  QStringList Maps;
  std::string Landmarks, Database, Snapshot;
  int Width = 1000, Height = 700, Map = 0;
  std::optional<std::pair<double, double>> Centre;
};

double Number(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0') throw std::invalid_argument(std::string("not a number: ") + text);
  return v;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--landmarks") {
      o.Landmarks = value();
    } else if (a == "--db") {
      o.Database = value();
    } else if (a == "--snapshot") {
      o.Snapshot = value();
    } else if (a == "--size") {
      const std::string s = value();
      const auto x = s.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size wants WxH");
      o.Width = static_cast<int>(Number(s.substr(0, x).c_str()));
      o.Height = static_cast<int>(Number(s.substr(x + 1).c_str()));
      if (o.Width < 200 || o.Height < 150 || o.Width > 8000 || o.Height > 8000)
        throw std::invalid_argument("--size between 200x150 and 8000x8000");
    } else if (a == "--map") {
      o.Map = static_cast<int>(Number(value()));
    } else if (a == "--center") {
      const double lat = Number(value());
      o.Centre = std::pair(lat, Number(value()));
    } else if (a.starts_with("--")) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.Maps << QString::fromStdString(a);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << vek::cli::VersionLine("vekatlas") << '\n';
    return 0;
  }
  Options options;
  try {
    options = Parse(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "vekatlas: " << e.what() << '\n' << kUsage;
    return 2;
  }
  const bool snapshot = !options.Snapshot.empty();
  // A snapshot needs no display: it is rendered off screen.
  if (snapshot) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  vek::TAtlasWindow window(!snapshot);
  window.resize(options.Width, options.Height);
  window.show();
  bool ok = window.OpenMaps(options.Maps);
  if (options.Map > 0) ok = window.ShowMap(options.Map) && ok;
  if (!options.Landmarks.empty()) ok = window.OpenLandmarks(options.Landmarks) && ok;
  if (!options.Database.empty()) ok = vek::Application()->Guarded([&] { window.OpenDatabase(options.Database); }) && ok;
  if (options.Centre) window.Atlas().CurrentMap()->BringLocationToCenter(options.Centre->first, options.Centre->second);
  window.UpdateMapInfo();
  if (!snapshot) return app.exec();
  QApplication::processEvents();
  if (!window.grab().save(QString::fromStdString(options.Snapshot), "PNG")) {
    std::cerr << "vekatlas: cannot write " << options.Snapshot << '\n';
    return 1;
  }
  std::cout << options.Snapshot << '\n';
  return ok ? 0 : 1;
}
