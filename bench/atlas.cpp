// Atlas speed. Switching maps with ZoomIn (the calibration file parsed, a 2-megapixel JPEG
// decoded, the view centred and painted) against the sum of a bare QImageReader decode of the
// same JPEG and one Paint of a control showing it. And the paint of a 1000 × 800 view of the
// world with the GSHHS coastlines (crude land outlines, low-resolution lakes, as the demo
// imports them) drawn from the database in the render event, against the same paint without them.
// Every benchmark counts the CPU time of all the process's threads.

#include <vek/dodudu/dodudu.h>
#include <vek/geoatlas/geoatlas.h>

#include <QApplication>
#include <QImageReader>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database_layer.h"
#include "map_picture.h"
#include "ratio_reporter.h"
#include "vekgeodb.h"

namespace {

using namespace vek;

constexpr int kControlWidth = 1000, kControlHeight = 800;
constexpr int kJpegWidth = 2000, kJpegHeight = 1000;  // 2 MP

// A folder of the benchmark's files, removed at exit.
const std::filesystem::path& Folder() {
  struct TFolder {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("vek_bench_atlas_" + std::to_string(::getpid()));
    TFolder() { std::filesystem::create_directories(Path); }
    ~TFolder() { std::filesystem::remove_all(Path); }
  };
  static const TFolder folder;
  return folder.Path;
}

// An equirectangular calibration file for an image of w × h pixels covering north..south ×
// west..east with the given resolution; returns its path.
std::string WriteCalibration(const std::string& name, const std::string& image, int w, int h, double north,
                             double south, double west, double east, double resolution) {
  const std::string path = (Folder() / name).string();
  std::ofstream xml(path);
  xml << "<?xml version=\"1.0\"?>\n<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"" << name
      << "\" model=\"equirect\" map=\"" << image << "\" caption=\"" << name << "\">\n<corners>\n[" << north << ','
      << west << "] [" << south << ',' << west << "] [" << south << ',' << east << "] [" << north << ',' << east
      << "]\n</corners>\n<resolution>" << resolution << "</resolution>\n<ellipsoid>gelWGS84</ellipsoid>\n"
      << "<calquads npoints=\"3\">\n[" << north << ',' << west << ",0,0] [" << south << ',' << west << ",0," << h
      << "] [" << south << ',' << east << ',' << w << ',' << h << "]\n</calquads>\n</dodudu>\n";
  return path;
}

// The 2 MP JPEG (map-like content) and two maps: the world on a 200 × 100 picture, and Europe
// (30..70 N, 20 W..60 E) on the JPEG.
struct TMaps {
  std::string Jpeg = (Folder() / "europe.jpg").string();
  std::string World, Europe;
  TMaps() {
    bench::MapLikeImage().copy(0, 0, kJpegWidth, kJpegHeight).save(QString::fromStdString(Jpeg), "JPG", 90);
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(Qt::darkBlue);
    small.save(QString::fromStdString((Folder() / "world.bmp").string()), "BMP");
    World = WriteCalibration("world.xml", "world.bmp", 200, 100, 90, -90, -180, 180, 200000);
    Europe = WriteCalibration("europe.xml", "europe.jpg", kJpegWidth, kJpegHeight, 70, 30, -20, 60, 3300);
  }
};
const TMaps& Maps() {
  static const TMaps maps;
  return maps;
}

// ZoomIn from the world into Europe: each iteration first selects the world again (not timed).
void BM_ZoomIn(benchmark::State& state) {
  TGeoAtlas atlas;
  atlas.SetBounds(0, 0, kControlWidth, kControlHeight + 33);
  atlas.RegisterMap(Maps().World);
  atlas.RegisterMap(Maps().Europe);
  for (auto _ : state) {
    state.PauseTiming();
    atlas.SelectMap(1);
    state.ResumeTiming();
    if (!atlas.ZoomIn(50, 10, 200000)) state.SkipWithError("ZoomIn found no map");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomIn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The baseline: QImageReader decoding the JPEG, then one Paint of a control of the same size
// showing it.
void BM_DecodeAndPaint(benchmark::State& state) {
  TDodUdu map;
  map.SetBounds(0, 0, kControlWidth, kControlHeight);
  map.SetMapImgName(Maps().Jpeg);
  map.SetTopLeft({500, 100});
  const QString name = QString::fromStdString(Maps().Jpeg);
  for (auto _ : state) {
    QImageReader reader(name);
    QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
    map.Paint();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The coastline database of the demo, imported once from Debian's python-cartopy-data.
const std::string& CoastDatabase() {
  static const std::string base = [] {
    const std::string gshhs = "/usr/share/cartopy/data/shapefiles/gshhs/";
    const std::string db = (Folder() / "coast").string();
    std::ostringstream out, err;
    if (!std::filesystem::exists(gshhs + "c/GSHHS_c_L1.shp") || RunVekGeoDB({"create", db}, out, err) != 0 ||
        RunVekGeoDB({"import-shp", db, gshhs + "c/GSHHS_c_L1.shp", "--kind", "border"}, out, err) != 0 ||
        RunVekGeoDB({"import-shp", db, gshhs + "l/GSHHS_l_L2.shp", "--kind", "lake"}, out, err) != 0)
      return std::string();
    return db;
  }();
  return base;
}

// A 1000 × 800 control showing a world map (the 2 MP picture calibrated as the whole globe,
// 18 km per pixel) centred on Europe, with or without the coastlines.
void PaintWorld(benchmark::State& state, bool coastlines) {
  if (CoastDatabase().empty()) {
    state.SkipWithError("no GSHHS shapefiles (Debian package python-cartopy-data)");
    return;
  }
  Maps();  // the picture
  static const std::string world =
      WriteCalibration("globe.xml", "europe.jpg", kJpegWidth, kJpegHeight, 90, -90, -180, 180, 20000);
  TDatabaseLayer layer;
  layer.Open(CoastDatabase());
  TDodUdu map;
  map.SetBounds(0, 0, kControlWidth, kControlHeight);
  map.LoadCalDataFromXML(world, "");
  map.BringLocationToCenter(50, 10);
  int drawn = 0;
  if (coastlines) map.SetOnBeforeRenderData([&](TObject*, TCanvas* canvas) { drawn = layer.Draw(map, *canvas); });
  for (auto _ : state) map.Paint();
  state.counters["items"] = drawn;
  state.SetItemsProcessed(state.iterations());
}

void BM_PaintWorld(benchmark::State& state) { PaintWorld(state, false); }
BENCHMARK(BM_PaintWorld)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PaintWorldWithCoastlines(benchmark::State& state) { PaintWorld(state, true); }
BENCHMARK(BM_PaintWorldWithCoastlines)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return vek::bench::RunWithRatios(argc, argv,
                                   {{"ZoomIn to a 2 MP JPEG map vs QImageReader decode + one Paint",
                                     "BM_ZoomIn/process_time", "BM_DecodeAndPaint/process_time", 1 / 1.3},
                                    {"Paint with the GSHHS coastlines from the database vs without",
                                     "BM_PaintWorldWithCoastlines/process_time", "BM_PaintWorld/process_time"}});
}
