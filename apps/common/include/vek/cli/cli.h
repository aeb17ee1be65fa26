#pragma once
// Shared pieces of the command-line tools: strict number parsing, fixed-point output and
// the batch loop that converts one input line at a time.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::cli {

/// Exit status of a tool when an argument or an input line is bad.
inline constexpr int ExitBadInput = 2;
/// Exit status of a tool when an operation failed on good input (a damaged or unwritable file).
inline constexpr int ExitFailure = 1;

/// A bad argument or input line; its message is printed on stderr.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses a whole text as a finite decimal number ('.' separator, optional exponent, no locale).
/// Raises InputError "<what>: not a number: '<text>'" otherwise.
double ParseNumber(std::string_view text, std::string_view what);

/// Parses a whole text as a decimal 32-bit integer; raises InputError otherwise.
std::int32_t ParseInteger(std::string_view text, std::string_view what);

/// The value in fixed-point notation with `decimals` digits after a '.', independent of the locale.
/// A value that rounds to zero has no sign ("0.0000", not "-0.0000").
std::string FormatFixed(double value, int decimals);

/// Splits a line into fields separated by blanks, tabs or commas (empty fields are dropped).
std::vector<std::string> SplitFields(std::string_view line);

/// Raises InputError for a line whose commas may be decimal commas: a comma with a digit on both
/// sides ("48,2") in a line without a '.'. Such a line reads as one decimal or as two fields;
/// refusing it is safer than a guess. "48, 2", "48.0,2" and "48 2" are not ambiguous.
void CheckCommas(std::string_view line);

/// Converts standard input line by line: each line's fields go to `convert`, whose result is
/// written as one output line; an ambiguous line (CheckCommas) is a bad line. Empty lines and
/// lines starting with '#' are skipped. A line that
/// raises InputError or EVEKError (any std::runtime_error) gets "line N: <message>" on `err` and no output line; the
/// remaining lines are still converted. Returns 0, or ExitBadInput if any line was bad.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err,
             const std::function<std::string(const std::vector<std::string>& fields)>& convert);

/// Exit statuses of a tool for the errors other than InputError (which always gives ExitBadInput).
struct TToolStatuses {
  int LibraryError = ExitBadInput;  ///< an EVEKError raised by the library
  int FileError = ExitBadInput;     ///< a std::filesystem::filesystem_error
};

/// The line a tool prints for --version: "<tool> (vek) <major.minor.patch>".
std::string VersionLine(std::string_view tool);

/// The frame of a tool's main: with no arguments prints `usage` on err (ExitBadInput), with
/// -h, --help or help prints it on out (0), with --version its VersionLine (0); otherwise returns run(args) (args[0] is the
/// command). An error raised by run is printed on err as "<tool>: <message>" and gives
/// ExitBadInput for InputError, else the status `statuses` names.
int RunTool(std::string_view tool, std::string_view usage, std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const TToolStatuses& statuses,
            const std::function<int(std::vector<std::string>& args)>& run);

/// Removes an option with a value ("--name VALUE" or "--name=VALUE") from args and returns the
/// value, or an empty string when absent. Raises InputError when the value is missing.
std::string TakeOption(std::vector<std::string>& args, std::string_view name);

/// TakeOption for an option that has no empty value: "--name=" or "--name ''" raises InputError
/// "--name needs a value".
std::string TakeNonEmptyOption(std::vector<std::string>& args, std::string_view name);

/// Removes a flag ("--name") from args and tells whether it was there.
bool TakeFlag(std::vector<std::string>& args, std::string_view name);

}  // namespace vek::cli
