#pragma once
// World files: the six-line affine georeference that GIS tools read beside an image
// (earth.jpg + earth.jgw, with the coordinate system in earth.prj).
//
// Pixel convention of every export: the library's pixel (x, y) is the raster position
// (pixel x, line y) of GDAL-style tools, both counted from the image's top-left corner, so
// pixel (0, 0) is that corner and (width, height) the opposite one (where the calibration's
// corners lie) and the centre of the top-left pixel is (0.5, 0.5). A world file refers to pixel
// centres and therefore holds the position of (0.5, 0.5).

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>

#include <string>
#include <string_view>

namespace vek {

/// The six world file parameters, in the file's order A, D, B, E, C, F: a pixel of column i and
/// row j (0-based indexes, the centre of the pixel) lies at map X = A·i + B·j + C and
/// Y = D·i + E·j + F, in the map's own coordinates (longitude/latitude in degrees, or UTM
/// easting/northing in metres).
struct TWorldFile {
  double A = 0, D = 0, B = 0, E = 0, C = 0, F = 0;
};

/// The world file of a calibration that is affine in its map coordinates: cmEquiRect (degrees,
/// WGS 84; from the fitted pixel-to-position map) or cmUTM (metres of its zone; its pixel-to-
/// northing/easting map). Raises EVEKDodUduError for every other model ("a world file describes
/// only affine calibrations (equirect, utm), not <keyword>; export a VRT with GCPs instead") and
/// for a calibration whose affine parameters are not finite or not yet fitted (all zero).
VEK_DODUDU_CORE_EXPORT TWorldFile WorldFileOf(const TMapCalibration& calibration);

/// The file's text: the six parameters, one per line, each the shortest text that reads back as
/// the same Double, lines ending in LF.
VEK_DODUDU_CORE_EXPORT std::string WorldFileText(const TWorldFile& world);

/// The world file name of an image: its extension replaced by the extension's first and last
/// letter and 'w' ("earth.jpg" → "earth.jgw", "a.tiff" → "a.tfw", "b.bmp" → "b.bpw"); ".wld" for
/// an image without a usable extension (fewer than two characters after the dot).
VEK_DODUDU_CORE_EXPORT std::string WorldFileName(std::string_view imageName);

}  // namespace vek
