#pragma once
// vekmarks: landmark files to GeoJSON and back, and a listing of symbol repository files.

#include <iosfwd>
#include <string>
#include <vector>

namespace vek {

/// Runs vekmarks with its arguments (without the program name). Returns the exit status: 0 on
/// success, 2 on a bad argument or bad input (message on err), 1 when the output file cannot
/// be written.
int RunVekMarks(std::vector<std::string> args, std::ostream& out, std::ostream& err);

}  // namespace vek
