#pragma once
// Reading the map files of OziExplorer (.map, "OziExplorer Map Data File Version 2.x"): a
// line-oriented text with the title (line 2), the image file name (line 3), the datum (line 5),
// a "Map Projection," line, up to 30 "PointNN," lines with a pixel and a position in degrees
// and minutes (or UTM grid coordinates) and an "IWH," line with the image size:
//
//   Point01,xy,  120,  80,in, deg,  52, 30.0000,N,  13, 24.0000,E, grid,   ,   ,   ,N
//
// Pixel convention: a point's pixel (x, y) is taken as the library's pixel (x, y).

#include <vek/dodudu/core_export.h>
#include <vek/dodudu/imported_calibration.h>

#include <string_view>

namespace vek {

/// Reads a .map text (one byte per character, Windows-1252; name is used in messages) into
/// calibration points and a model: projection "Latitude/Longitude" gives cmEquiRect, "Transverse
/// Mercator" and "(UTM) Universal Transverse Mercator" give cmUTM (zone and hemisphere from the
/// first point with grid coordinates, else from the points' mean position; points given in
/// degrees are projected into that zone), every other projection gives cmBiquadraticPn. Caption
/// = the title, map name = the image file name without its folder, image size from the IWH line
/// (0 × 0 without one). Point slots without a pixel are passed over; a point with both a
/// position in degrees and grid coordinates is taken in degrees.
///
/// Raises EVEKDodUduError "<name> line <n>: <what cannot be mapped>" for: a first line that is
/// not an OziExplorer map header; a datum other than WGS 84; a point with a pixel but no usable
/// position, a bad number, minutes outside 0..60, a latitude beyond 90° or longitude beyond 180°,
/// a hemisphere letter other than N/S (E/W); grid coordinates under a projection other than UTM,
/// or in another zone than the map's; and "<name>: ..." for a file without a "Map Projection"
/// line or with fewer points than the model needs (MinimumCalQuads).
VEK_DODUDU_CORE_EXPORT TImportedCalibration ReadOziMap(std::string_view text, std::string_view name);

}  // namespace vek
