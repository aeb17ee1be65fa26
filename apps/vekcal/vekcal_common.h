#pragma once
// The pieces the vekcal commands share, and the commands that live in their own files.

#include <vek/dodudu/calibration.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vek {

/// Removes "--image W H" from args and returns true, or false when absent. Raises
/// cli::InputError when the width or height is missing, not a number or not positive.
bool TakeImageSize(std::vector<std::string>& args, std::int32_t& width, std::int32_t& height);

/// Reads the calibration block of a command: takes --id ID and --image W H from args, then the
/// calibration file name (the first remaining argument) into file, and reads the block into
/// cal. Raises cli::InputError with a clear message when the file or the block cannot be read.
void Load(TMapCalibration& cal, std::vector<std::string>& args, std::string& file, std::string& id);

/// Raises cli::InputError naming file when the calibration cannot convert: no model, too few
/// points for it, points on one line (or conic), a fit that is not finite.
void RequireUsable(const TMapCalibration& cal, const std::string& file);

/// vekcal residuals CAL.xml [--id ID] [--image W H]: the residual table, worst point first.
int RunResiduals(std::vector<std::string> args, std::ostream& out);

/// vekcal export --world|--vrt|--points CAL.xml [--id ID] [--image W H] [--bands N]: writes
/// the exchange file beside the map image the calibration names (a VRT takes the image's size
/// and bands from its PNG, JPEG or BMP header unless --image and --bands give them).
int RunExport(std::vector<std::string> args, std::ostream& out);

/// vekcal import --points FILE.points|--ozi FILE.map -o CAL.xml [--id ID] [--image W H]:
/// writes a calibration file from another program's GCPs.
int RunImport(std::vector<std::string> args, std::ostream& out);

}  // namespace vek
