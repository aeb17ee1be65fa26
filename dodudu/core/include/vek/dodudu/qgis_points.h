#pragma once
// The GCP files of the QGIS georeferencer (.points): a comment line with the coordinate system,
// a header line and one comma-separated line per ground control point:
//
//   #CRS: GEOGCS["WGS 84",...]
//   mapX,mapY,sourceX,sourceY,enable,dX,dY,residual
//   13.4,52.5,0,-0,1,0,0,0
//
// mapX/mapY are map coordinates in that system (longitude/latitude in degrees, or easting/
// northing in metres), sourceX/sourceY the raster position with the row negated (sourceY =
// −line: the georeferencer's image space has y up). Pixel convention as in world_file.h: the
// library's pixel (x, y) is raster position (x, y), so it is written as sourceX = x,
// sourceY = −y.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>
#include <vek/dodudu/imported_calibration.h>

#include <string>
#include <string_view>

namespace vek {

/// The .points text of a calibration: the "#CRS: " line with the WKT of MapCrsOf, the header,
/// one enabled line per calibration point (map coordinates in the calibration's own system,
/// shortest exact numbers), with dX, dY and residual taken from the calibration's residuals in
/// pixels to 4 decimals (dY in the file's y-up sense, so −Dy; 0 where a residual cannot be computed). Lines end
/// in LF. Raises EVEKDodUduError when the calibration has no calibration points (cmParabolicIp,
/// cmUndefined, or none entered) or a cmUTM calibration no valid zone.
VEK_DODUDU_CORE_EXPORT std::string QgisPointsText(const TMapCalibration& calibration);

/// Reads a .points text (name is used in messages). The coordinate system comes from the EPSG
/// code of the "#CRS:" line (the outermost, i.e. last, EPSG identifier of the WKT): 4326 gives
/// cmEquiRect points in degrees, 32601..32660 and 32701..32760 give cmUTM points of that zone
/// and hemisphere on WGS 84; a file without a CRS line, or with an empty one, is taken as WGS 84
/// geographic. The header names the columns in any order (mapX, mapY, sourceX or pixelX, sourceY
/// or pixelY, and optionally enable; letter case ignored); lines with enable 0 are skipped, empty
/// lines and further '#' lines too. Pixels are rounded to the nearest integer. Raises
/// EVEKDodUduError "<name> line <n>: <what is wrong>" for another coordinate system, a missing
/// column, a bad number, a latitude beyond ±90 or longitude beyond ±360, a pixel beyond 32 bits,
/// or more than 200 enabled points; and "<name>: no enabled points" when none remain.
VEK_DODUDU_CORE_EXPORT TImportedCalibration ReadQgisPoints(std::string_view text, std::string_view name);

}  // namespace vek
