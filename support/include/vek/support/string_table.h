#pragma once
// StringIx: lookup of a text in a table of strings.

#include <vek/support/export.h>
#include <span>
#include <string>
#include <string_view>

namespace vek {

/// The 1-based position of text in table, comparing entries 0..highestIndex in order with an
/// exact, case-sensitive match (the first equal entry wins); 0 when absent.
/// highestIndex beyond the table is clamped to its last entry; a negative highestIndex (or an
/// empty table) gives 0. Never raises.
/// Example: StringIx("b", {"a","b","c"}, 2) == 2; StringIx("c", {"a","b","c"}, 1) == 0.
VEK_SUPPORT_EXPORT int StringIx(std::string_view text, std::span<const std::string> table, int highestIndex);

/// The same for a table of string views (e.g. a constexpr keyword table).
VEK_SUPPORT_EXPORT int StringIx(std::string_view text, std::span<const std::string_view> table, int highestIndex);

}  // namespace vek
