#pragma once
// vekgeodb: the geographic database on the command line.

#include <iosfwd>
#include <string>
#include <vector>

namespace vek {

/// Runs vekgeodb with its arguments (without the program name). Returns the exit status: 0 on
/// success, 1 when the database reports an error, an item is not found or `check` finds damage,
/// 2 on a bad argument or input (messages on err). With showProgress, long imports and exports
/// draw a progress bar on err.
int RunVekGeoDB(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool showProgress = false);

}  // namespace vek
