// libFuzzer target of the image header reader (dodudu/core/raster_header.h): any input either
// gives a usable shape (size ≥ 1 × 1, 1 to 4 bands) or raises EVEKDodUduError.

#include <vek/dodudu/raster_header.h>
#include <vek/support/errors.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vek;
  try {
    const TRasterShape s = RasterShapeOf(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (s.Width < 1 || s.Height < 1 || s.Bands < 1 || s.Bands > 4) __builtin_trap();
  } catch (const EVEKDodUduError&) {
  }
  return 0;
}
