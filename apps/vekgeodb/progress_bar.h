#pragma once
// A progress bar on a terminal stream for the long commands of vekgeodb.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace vek {

/// Draws "label [#####     ]  50%" on one line of a stream, redrawn only when the percentage
/// changes; does nothing when disabled (the stream is not a terminal).
class TProgressBar {
 public:
  TProgressBar(std::ostream& out, bool enabled, std::string label);
  /// Shows done of total (total 0 shows 100%).
  void Show(std::int64_t done, std::int64_t total);
  /// Ends the line of the bar.
  void Finish();

 private:
  std::ostream& FOut;
  bool FEnabled;
  std::string FLabel;
  int FShown = -1;
};

}  // namespace vek
