/*
 * Redraws one terminal line with a carriage return; FShown keeps the last percentage, so Show
 * writes only on a change and Finish only ends a drawn line.
 */
#include "progress_bar.h"

#include <ostream>

namespace vek {

TProgressBar::TProgressBar(std::ostream& out, bool enabled, std::string label)
    : FOut(out), FEnabled(enabled), FLabel(std::move(label)) {}

void TProgressBar::Show(std::int64_t done, std::int64_t total) {
  if (!FEnabled) return;
  const int percent = total <= 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent == FShown) return;
  FShown = percent;
  constexpr int kWidth = 30;
  // At 50%, 15 of the 30 cells are filled.
  const int filled = percent * kWidth / 100;
  FOut << '\r' << FLabel << " [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << percent << '%' << std::flush;
}

void TProgressBar::Finish() {
  if (FEnabled && FShown >= 0) FOut << '\n' << std::flush;
}

}  // namespace vek
