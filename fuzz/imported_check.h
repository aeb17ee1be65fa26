#pragma once
// Checks shared by the fuzz targets of the readers of other programs' calibration files.

#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/imported_calibration.h>

#include <vek/support/errors.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vek::fuzzing {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

/// Whole tables, finite coordinates, a valid model and UTM zone, and residuals that can be
/// computed without a crash.
inline void CheckImported(const TImportedCalibration& imported) {
  const TCalibData& d = imported.Data;
  Check(d.NumCalQuads >= 1 && d.NumCalQuads <= MaxCalQuads);
  Check(static_cast<int>(imported.Model) < CalibModelCount);
  Check(imported.ImageWidth >= 0 && imported.ImageHeight >= 0);
  if (imported.Model == TCalibModel::cmUTM) Check(d.UTMZone >= 1 && d.UTMZone <= 60);
  for (std::int32_t i = 0; i < d.NumCalQuads; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    Check(std::isfinite(q.Latitude) && std::isfinite(q.Longitude));
  }
  const TCalibrationResiduals residuals = CalcCalibrationResiduals(imported.ToCalibration());
  Check(residuals.Points.size() == static_cast<std::size_t>(d.NumCalQuads));
}

/// The input read by read(text, name): nothing when it is too long or refused (EVEKDodUduError),
/// otherwise the calibration, checked by CheckImported.
template <class Reader>
std::optional<TImportedCalibration> ReadChecked(Reader read, const std::uint8_t* data, std::size_t size,
                                                std::string_view name) {
  if (size > 100000) return std::nullopt;
  std::optional<TImportedCalibration> imported;
  try {
    imported = read(std::string_view(reinterpret_cast<const char*>(data), size), name);
  } catch (const EVEKDodUduError&) {
    return std::nullopt;
  }
  CheckImported(*imported);
  return imported;
}

}  // namespace vek::fuzzing
