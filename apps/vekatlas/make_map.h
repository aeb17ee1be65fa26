#pragma once
// Maps made by the library itself: a blank map of a latitude/longitude rectangle with its frame
// and labelled graticule (the map control's CreateAndLoadEmptyMap), the items of a database drawn
// into it, written as a 4-bit BMP beside its calibration file, so that the atlas can register it
// like a scanned map.

#include <string>

#include "database_layer.h"

namespace vek {

/// The graticule spacing of a map of Bounds in degrees: the smallest of 0.25, 0.5, 1, 2, 5, 10,
/// 15 and 30 that gives at most 12 lines across the larger of the two ranges (30 beyond).
double GraticuleSpacing(const TGeoBox& Bounds);

/// Makes the map: CalFile (its extension replaced by .xml) and the image beside it (.bmp),
/// Width × Height pixels, the rectangle Bounds inside a 30-pixel margin (the map's own frame and
/// labels), calibrated with the biquadratic model. The items of database (when it is open) are
/// drawn in the ltOnPaper colours. The calibration file names the image by its bare file name
/// (the map control looks for it in the calibration file's folder), its caption is Caption (the
/// file name when empty) and it records the map's corners and resolution, which the atlas orders
/// its maps by. Raises the map control's errors (an empty or absurd range) and file errors.
/// Returns the resolution in metres per pixel.
double MakeMap(const std::string& CalFile, const TGeoBox& Bounds, int Width, int Height, const std::string& Caption,
               TDatabaseLayer& database);

}  // namespace vek
