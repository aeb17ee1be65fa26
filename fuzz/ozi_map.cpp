// libFuzzer target of the OziExplorer .map reader (dodudu/core/ozi_map.h).
//
// The input is the file's text. A text the reader refuses raises EVEKDodUduError; a text it
// takes must give whole tables (counts in range, finite coordinates, a UTM zone in 1..60) with at
// least the points its model needs, and a calibration whose residuals can be computed.

#include <vek/dodudu/ozi_map.h>

#include "imported_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vek;
  const auto imported = fuzzing::ReadChecked(ReadOziMap, data, size, "fuzz.map");
  if (imported) fuzzing::Check(imported->Data.NumCalQuads >= MinimumCalQuads(imported->Model));
  return 0;
}
