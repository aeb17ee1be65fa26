#include <vek/cli/cli.h>
#include <vek/dodudu/gdal_vrt.h>
#include <vek/dodudu/map_crs.h>
#include <vek/dodudu/qgis_points.h>
#include <vek/dodudu/raster_header.h>
#include <vek/dodudu/world_file.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>
#include <vek/support/text_file.h>

#include <fstream>
#include <ostream>

#include "vekcal_common.h"

namespace vek {
namespace {

using cli::InputError;

void WriteTextFile(const std::string& name, const std::string& text, std::ostream& out) {
  TTextFile file;
  file.Rewrite(name);
  file.Write(text);
  file.Close();
  out << "wrote " << name << '\n';
}

// The map image a calibration file names: relative names are taken from the calibration
// file's folder, and letter case is matched to the folder's listing (the calibration file
// keeps map names in lower case).
std::string MapImagePath(const TMapCalibration& cal, const std::string& calFile) {
  const std::string& map = cal.CalibData().MapFName;
  if (map.empty()) throw InputError(calFile + ": the calibration names no map image");
  const bool absolute = IsPathSeparator(map[0]) || (map.size() > 1 && map[1] == ':');
  return ResolveFileName(absolute ? map : ExtractFilePath(calFile) + map);
}

// The first MiB of a file (a JPEG's frame header may follow large metadata segments).
std::string FileHead(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw InputError("cannot read the map image '" + name + "'; give its size with --image W H");
  std::string head(1 << 20, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

}  // namespace

int RunExport(std::vector<std::string> args, std::ostream& out) {
  const bool world = cli::TakeFlag(args, "world"), vrt = cli::TakeFlag(args, "vrt"),
             points = cli::TakeFlag(args, "points");
  if (world + vrt + points != 1) throw InputError("export needs exactly one of --world, --vrt and --points");
  const std::string bandsText = cli::TakeOption(args, "bands");
  TMapCalibration cal;
  std::string file, id;
  Load(cal, args, file, id);
  if (!args.empty()) throw InputError("export takes one calibration file");
  if (world) RequireUsable(cal, file);  // a world file is the fit itself
  const std::string image = MapImagePath(cal, file);
  try {
    if (world) {
      const TWorldFile w = WorldFileOf(cal);
      WriteTextFile(WorldFileName(image), WorldFileText(w), out);
      WriteTextFile(StripExtension(image) + ".prj", CrsWkt(MapCrsOf(cal)) + '\n', out);
    } else if (vrt) {
      // --image W H, or the image file's header.
      TRasterShape shape{cal.MapImgWidth(), cal.MapImgHeight(), 3};
      if (shape.Width < 1) shape = RasterShapeOf(FileHead(image), image);
      if (!bandsText.empty()) shape.Bands = cli::ParseInteger(bandsText, "bands");
      if (shape.Bands < 1 || shape.Bands > 4) throw InputError("--bands must be 1 to 4");
      WriteTextFile(StripExtension(image) + ".vrt", GdalVrtText(cal, StripPath(image), shape), out);
    } else {
      WriteTextFile(image + ".points", QgisPointsText(cal), out);
    }
  } catch (const EVEKDodUduError& e) {
    throw InputError(file + ": " + e.what());
  }
  return 0;
}

}  // namespace vek
