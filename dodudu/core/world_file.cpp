/*
 * Turns an equirect or UTM calibration into the six world-file parameters, writes them as text and
 * names the sidecar file. WorldFileOf reads the fitted (1, x, y) rows for northing and easting,
 * rejects other models and degenerate fits, and moves the constant terms to the centre of the
 * top-left pixel.
 */
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/world_file.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <cmath>

namespace vek {

TWorldFile WorldFileOf(const TMapCalibration& calibration) {
  const TCalibModel model = calibration.CalibModel();
  if (model != TCalibModel::cmEquiRect && model != TCalibModel::cmUTM)
    throw EVEKDodUduError("a world file describes only affine calibrations (equirect, utm), not " +
                          CalibModelKeywords[static_cast<std::size_t>(model)] + "; export a VRT with GCPs instead");
  // Rows: [0] latitude (northing), [1] longitude (easting), as (1, x, y) coefficients.
  const auto& p = calibration.EquRectPLSP();
  const auto& north = p[0];
  const auto& east = p[1];
  // Determinant of the linear part; zero means the x and y pixel steps fall on one line, so no
  // affine mapping exists.
  const double determinant = north[1] * east[2] - north[2] * east[1];
  if (determinant == 0 || !std::isfinite(determinant) || !std::isfinite(north[0]) || !std::isfinite(east[0]))
    throw EVEKDodUduError("the calibration is not fitted (too few points, or all on one line)");
  // The centre of the top-left pixel is pixel position (0.5, 0.5).
  TWorldFile w;
  w.A = east[1];
  w.B = east[2];
  // With east = (100, 2, 0), C = 100 + 1 + 0 = 101, the easting at pixel position (0.5, 0.5).
  w.C = east[0] + 0.5 * east[1] + 0.5 * east[2];
  w.D = north[1];
  w.E = north[2];
  w.F = north[0] + 0.5 * north[1] + 0.5 * north[2];
  return w;
}

std::string WorldFileText(const TWorldFile& world) {
  std::string text;
  for (const double v : {world.A, world.D, world.B, world.E, world.C, world.F}) text += ShortestFloatText(v) + '\n';
  return text;
}

std::string WorldFileName(std::string_view imageName) {
  const std::string ext = ExtractFileExt(imageName);
  const std::string stem = StripExtension(imageName);
  // For an extension such as ".tif" the result is stem + ".tfw"; an extension shorter than 3
  // characters, including none, gives ".wld".
  if (ext.size() < 3) return stem + ".wld";
  return stem + '.' + ext[1] + ext.back() + 'w';
}

}  // namespace vek
