#pragma once
// A GDAL virtual raster (.vrt) that names a calibrated map image and carries its calibration
// points as ground control points, so that GDAL-based tools (gdalwarp, QGIS) can warp the map
// with a transformation of their choice. Pixel convention as in world_file.h: a calibration
// point at the library's pixel (x, y) is the GCP at pixel x, line y.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

/// Size and band count of a raster image.
struct TRasterShape {
  std::int32_t Width = 0;   ///< pixels, ≥ 1
  std::int32_t Height = 0;  ///< pixels, ≥ 1
  std::int32_t Bands = 3;   ///< 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA); 8-bit samples
};

/// The text of a .vrt for the image imageName (written as given, relative to the .vrt's folder
/// unless absolute) of the given shape: one band per image band reading the image's band, and
/// a GCP list in EPSG:4326 with one GCP per calibration point (Id = the point's number, X =
/// longitude, Y = latitude in degrees; UTM points converted with the calibration's zone,
/// hemisphere and ellipsoid, which is WGS 84 only when the ellipsoid is). Every model works:
/// the GCPs are the input, not the fit. Raises EVEKDodUduError when the calibration has no
/// calibration points (cmParabolicIp, cmUndefined, or none entered), when the shape is out of
/// range, or when a cmUTM calibration has no valid zone.
VEK_DODUDU_CORE_EXPORT std::string GdalVrtText(const TMapCalibration& calibration, std::string_view imageName,
                                               const TRasterShape& shape);

}  // namespace vek
