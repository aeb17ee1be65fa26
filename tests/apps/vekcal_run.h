#pragma once
// Runs vekcal in the test process, with its input, output and status.

#include <sstream>
#include <string>
#include <vector>

#include "vekcal.h"

namespace vek::testing {

struct VekcalRun {
  int status;
  std::string out, err;
};

inline VekcalRun Vekcal(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunVekCal(std::move(args), in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace vek::testing
