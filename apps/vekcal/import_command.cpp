/*
 * Implements vekcal import. It reads ground control points from a QGIS georeferencer .points file
 * or an OziExplorer .map file, turns them into a calibration, writes it as XML and reports the RMS
 * pixel residual. Every option is removed from args before any leftover is rejected. Library parse
 * errors become InputError messages.
 */
#include <vek/cli/cli.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/ozi_map.h>
#include <vek/dodudu/qgis_points.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "vekcal_common.h"

namespace vek {
namespace {

using cli::InputError;

std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(ResolveFileName(name), std::ios::binary);
  if (!in) throw InputError("cannot open '" + name + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Removes "-o FILE" or "--output FILE" from args and returns the name, or "" when absent.
std::string TakeOutput(std::vector<std::string>& args) {
  // When both --output and -o are given, -o wins; only the first -o is removed.
  std::string output = cli::TakeOption(args, "output");
  if (const auto it = std::find(args.begin(), args.end(), "-o"); it != args.end()) {
    if (it + 1 == args.end()) throw InputError("-o needs a file name");
    output = *(it + 1);
    args.erase(it, it + 2);
  }
  return output;
}

}  // namespace

int RunImport(std::vector<std::string> args, std::ostream& out) {
  const std::string pointsFile = cli::TakeOption(args, "points"), oziFile = cli::TakeOption(args, "ozi");
  // Equal emptiness means that both options were given or neither was.
  if (pointsFile.empty() == oziFile.empty()) throw InputError("import needs exactly one of --points and --ozi");
  const std::string output = TakeOutput(args);
  if (output.empty()) throw InputError("import needs -o CAL.xml");
  const std::string id = cli::TakeOption(args, "id");
  std::int32_t width = 0, height = 0;
  const bool sized = TakeImageSize(args, width, height);
  if (!args.empty()) throw InputError("import: unexpected argument '" + args[0] + "'");
  const std::string& source = pointsFile.empty() ? oziFile : pointsFile;
  TImportedCalibration imported;
  // Errors the library raises while parsing become InputError, so the tool reports them as bad
  // input.
  try {
    imported = pointsFile.empty() ? ReadOziMap(ReadWholeFile(source), source) : ReadQgisPoints(ReadWholeFile(source), source);
  } catch (const EVEKDodUduError& e) {
    throw InputError(e.what());
  }
  // A .points file is named after its image: earth.jpg.points.
  if (!pointsFile.empty() && SameTextAscii(ExtractFileExt(source), ".points"))
    imported.Data.MapFName = StripPath(StripExtension(source));
  // --image overrides the image size read from the file.
  if (sized) {
    imported.ImageWidth = width;
    imported.ImageHeight = height;
  }
  const std::int32_t minimum = MinimumCalQuads(imported.Model);
  const std::string keyword = CalibModelKeywords[static_cast<std::size_t>(imported.Model)];
  // The point count is the only check before the calibration is built and written; with too few
  // points nothing is written.
  if (imported.Data.NumCalQuads < minimum)
    throw InputError(source + ": the " + keyword + " model needs at least " + std::to_string(minimum) +
                     " points, the file has " + std::to_string(imported.Data.NumCalQuads));
  TMapCalibration cal = imported.ToCalibration();
  cal.SaveCalDataAsXML(output, id);
  // The residuals are computed from the calibration just saved, so the printed RMS describes the
  // written file.
  const TCalibrationResiduals residuals = CalcCalibrationResiduals(cal);
  out << "model " << keyword << ": " << imported.Data.NumCalQuads << " points, map '" << imported.Data.MapFName
      << "', rms residual " << cli::FormatFixed(residuals.RmsPixels, 2) << " px\n";
  out << "wrote " << output << '\n';
  return 0;
}

}  // namespace vek
