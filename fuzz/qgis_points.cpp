// libFuzzer target of the QGIS .points reader (dodudu/core/qgis_points.h).
//
// The input is the file's text. A text the reader refuses raises EVEKDodUduError; a text it
// takes must give whole tables (counts in range, finite coordinates, a UTM zone in 1..60), a
// calibration whose residuals can be computed, and the same points again when written as .points
// and read back.

#include <vek/dodudu/qgis_points.h>

#include "imported_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vek;
  const auto imported = fuzzing::ReadChecked(ReadQgisPoints, data, size, "fuzz.points");
  if (!imported) return 0;
  const TImportedCalibration back = ReadQgisPoints(QgisPointsText(imported->ToCalibration()), "back.points");
  fuzzing::Check(back.Model == imported->Model && back.Data.NumCalQuads == imported->Data.NumCalQuads);
  for (std::size_t i = 0; i < static_cast<std::size_t>(back.Data.NumCalQuads); ++i)
    fuzzing::Check(back.Data.CalQuads[i] == imported->Data.CalQuads[i]);
  return 0;
}
