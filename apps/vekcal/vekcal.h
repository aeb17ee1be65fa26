#pragma once
// vekcal: georeferencing of map images on the command line, with the calibration engine.

#include <iosfwd>
#include <string>
#include <vector>

namespace vek {

/// Runs vekcal with its arguments (without the program name). Returns the exit status:
/// 0 on success, 2 on a bad argument, input line or calibration file (messages on err).
int RunVekCal(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vek
