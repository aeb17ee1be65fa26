#pragma once
// vekgeodb run in-process: its exit status and what it wrote.

#include <sstream>
#include <string>
#include <vector>

#include "vekgeodb.h"

namespace vek::testing {

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun Vekgeodb(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunVekGeoDB(std::move(args), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace vek::testing
