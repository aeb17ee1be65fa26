/*
 * Checks that each of the four command-line tools answers --version with status 0, nothing on the
 * error stream and exactly one line holding its name, "(vek)" and the library's version string.
 */
#include <gtest/gtest.h>

#include <vek/version.h>

#include <functional>
#include <sstream>

#include "vekcal.h"
#include "vekgeo.h"
#include "vekgeodb.h"
#include "vekmarks.h"

namespace vek {
namespace {

TEST(ToolVersion, EveryToolAnswersVersionWithTheLibraryVersion) {
  using TRun = std::function<int(std::vector<std::string>, std::ostream&, std::ostream&)>;
  // vekgeo and vekcal also take an input stream; they share this empty one, since the test gives
  // them no input.
  std::istringstream none;
  const std::vector<std::pair<std::string, TRun>> tools = {
      {"vekgeo", [&](auto args, auto& out, auto& err) { return RunVekGeo(args, none, out, err); }},
      {"vekcal", [&](auto args, auto& out, auto& err) { return RunVekCal(args, none, out, err); }},
      {"vekgeodb", [](auto args, auto& out, auto& err) { return RunVekGeoDB(args, out, err); }},
      {"vekmarks", [](auto args, auto& out, auto& err) { return RunVekMarks(args, out, err); }},
  };
  for (const auto& [name, run] : tools) {
    std::ostringstream out, err;
    EXPECT_EQ(run({"--version"}, out, err), 0) << name;
    EXPECT_EQ(out.str(), name + " (vek) " VEK_VERSION_STRING "\n");
    EXPECT_EQ(err.str(), "") << name;
  }
}

}  // namespace
}  // namespace vek
