/*
 * Looks text up among entries 0..highestIndex of a string table, clipped to its end, comparing
 * exactly. Returns the 1-based position of the first match, or 0 when nothing matches, the table
 * is empty or highestIndex is negative.
 */
#include <vek/support/string_table.h>

#include <algorithm>

namespace vek {
namespace {

template <class T>
int StringIxImpl(std::string_view text, std::span<const T> table, int highestIndex) {
  if (highestIndex < 0 || table.empty()) return 0;
  const std::size_t last = std::min(static_cast<std::size_t>(highestIndex), table.size() - 1);
  for (std::size_t i = 0; i <= last; ++i)
    if (std::string_view(table[i]) == text) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

int StringIx(std::string_view text, std::span<const std::string> table, int highestIndex) {
  return StringIxImpl(text, table, highestIndex);
}

int StringIx(std::string_view text, std::span<const std::string_view> table, int highestIndex) {
  return StringIxImpl(text, table, highestIndex);
}

}  // namespace vek
