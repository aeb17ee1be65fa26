#pragma once
// The size and band count of a map image, read from the first bytes of a PNG, JPEG or BMP
// file: what a GDAL virtual raster (gdal_vrt.h) must declare about the image it names.

#include <vek/dodudu/core_export.h>
#include <vek/dodudu/gdal_vrt.h>

#include <string_view>

namespace vek {

/// The shape of the image whose file starts with header (name is used in messages): PNG (8-bit
/// grey, grey + alpha, RGB or RGBA), JPEG (baseline or progressive, 8-bit, 1 to 4 components) or
/// BMP (24-bit). Raises EVEKDodUduError "<name>: <reason>" for another format, a paletted or
/// 16-bit image (which a plain VRT cannot pass on), a size of 0 or beyond 32 bits, or a header
/// cut short (a JPEG's frame header must lie within the bytes given).
VEK_DODUDU_CORE_EXPORT TRasterShape RasterShapeOf(std::string_view header, std::string_view name);

}  // namespace vek
