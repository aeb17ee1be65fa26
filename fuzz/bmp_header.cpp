// libFuzzer target of the BMP header reader of the platform layer (platform/bmp_header.h), which
// decides the size of a BMP before any pixel is decoded. A header it accepts must satisfy its
// contract: positive size, listed bits per pixel; the same bytes always give the same answer.

#include "bmp_header.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto header = vek::ReadBmpHeader(bytes);
  if (!header) return 0;
  if (header->Width <= 0 || header->Height <= 0 || !vek::IsBmpBitsPerPixel(header->BitsPerPixel)) std::abort();
  const auto again = vek::ReadBmpHeader(bytes);
  if (!again || again->Width != header->Width || again->Height != header->Height) std::abort();
  return 0;
}
