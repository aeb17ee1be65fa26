#pragma once
// vekgeo: geodesy conversions on the command line.

#include <iosfwd>
#include <string>
#include <vector>

namespace vek {

/// Runs vekgeo with its arguments (without the program name). Returns the exit status:
/// 0 on success, 2 on a bad argument or input line (messages on err).
int RunVekGeo(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vek
