/*
 * Helpers shared by the command-line tools: locale-free parsing of numbers and integers with
 * std::from_chars, fixed-point formatting with std::to_chars, splitting of input lines into
 * fields, and handling of arguments. RunBatch passes each non-empty, non-comment input line
 * through SplitFields and CheckCommas to the caller's converter. RunTool wraps a tool's main and
 * maps the exceptions it catches to exit statuses. The Take functions remove the options they find
 * from args, so a tool can take its options first and then read the positional arguments that
 * remain.
 */
#include <vek/cli/cli.h>

#include <vek/support/errors.h>
#include <vek/version.h>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>

namespace vek::cli {

double ParseNumber(std::string_view text, std::string_view what) {
  double value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars rejects a leading '+', so it is skipped here and "+2.5" parses as 2.5; only
  // one plus is skipped.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Every character must be consumed, so "2.5x" stops at 'x' and fails; an out-of-range value sets
  // ec, and "inf" or "nan", which from_chars accepts, fail the finiteness test.
  if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value))
    throw InputError(std::string(what) + ": not a number: '" + std::string(text) + "'");
  return value;
}

std::int32_t ParseInteger(std::string_view text, std::string_view what) {
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last)
    throw InputError(std::string(what) + ": not an integer: '" + std::string(text) + "'");
  return value;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "nan";
  std::string text(buffer, end);
  // A text made only of '-', '0' and '.' is a negative value that rounded to zero: -0.00004 with 4
  // decimals gives "-0.0000", which loses its sign here.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);  // no "-0.000"
  return text;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
      // A run of separators yields no empty field, so "1,,2" gives two fields and every field
      // returned is non-empty.
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

void CheckCommas(std::string_view line) {
  // One '.' anywhere in the line turns the check off for the whole line.
  if (line.find('.') != std::string_view::npos) return;  // decimals with points: commas separate
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (line[i] == ',' && digit(line[i - 1]) && digit(line[i + 1]))
      throw InputError(
          "ambiguous comma in '" + std::string(line.substr(0, line.find_last_not_of("\r") + 1)) +
          "': a decimal comma or a separator? Write decimals with '.', or a blank after a separating comma");
  }
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err,
             const std::function<std::string(const std::vector<std::string>& fields)>& convert) {
  int status = 0;
  std::string line;
  // number counts every line read, skipped ones included, so a message names the line as it stands
  // in the input.
  for (long number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> fields = SplitFields(line);
    // front().front() has a character to read because SplitFields never returns an empty field; a
    // line of only blanks or commas is skipped.
    if (fields.empty() || fields.front().front() == '#') continue;
    try {
      CheckCommas(line);
      out << convert(fields) << '\n';
    } catch (const std::runtime_error& e) {  // InputError, EVEKError
      out.flush();                           // keep the order of results and messages on a shared terminal
      err << "line " << number << ": " << e.what() << '\n';
      status = ExitBadInput;
    }
  }
  return status;
}

// VEK_VERSION_STRING is joined by string literal concatenation, so it has to expand to a string
// literal.
std::string VersionLine(std::string_view tool) { return std::string(tool) + " (vek) " VEK_VERSION_STRING; }

int RunTool(std::string_view tool, std::string_view usage, std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const TToolStatuses& statuses,
            const std::function<int(std::vector<std::string>& args)>& run) {
  if (args.empty()) {
    err << usage;
    return ExitBadInput;
  }
  // Only args[0] is tested, so a "-h" after a command reaches run.
  if (args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
    out << usage;
    return 0;
  }
  if (args[0] == "--version") {
    out << VersionLine(tool) << '\n';
    return 0;
  }
  const auto fail = [&](const std::exception& e, int status) {
    out.flush();
    err << tool << ": " << e.what() << '\n';
    return status;
  };
  try {
    return run(args);
  } catch (const InputError& e) {
    return fail(e, ExitBadInput);
  } catch (const EVEKError& e) {
    return fail(e, statuses.LibraryError);
  } catch (const std::filesystem::filesystem_error& e) {
    return fail(e, statuses.FileError);
  }
}

namespace {

// The value of "--name VALUE" or "--name=VALUE", removed from args; nullopt when absent.
std::optional<std::string> TakeOptionValue(std::vector<std::string>& args, const std::string& flag) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    // Only the first occurrence is taken; a repeated option stays in args for a later call.
    if (*it == flag) {
      // The next argument is taken as the value whatever it looks like, so "--out --flag" gives
      // "--flag".
      if (it + 1 == args.end()) throw InputError(flag + " needs a value");
      std::string value = *(it + 1);
      args.erase(it, it + 2);
      return value;
    }
    if (it->rfind(flag + "=", 0) == 0) {
      std::string value = it->substr(flag.size() + 1);
      args.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string TakeOption(std::vector<std::string>& args, std::string_view name) {
  return TakeOptionValue(args, "--" + std::string(name)).value_or(std::string());
}

std::string TakeNonEmptyOption(std::vector<std::string>& args, std::string_view name) {
  const std::string flag = "--" + std::string(name);
  std::optional<std::string> value = TakeOptionValue(args, flag);
  if (value && value->empty()) throw InputError(flag + " needs a value");
  return value.value_or(std::string());
}

bool TakeFlag(std::vector<std::string>& args, std::string_view name) {
  const std::string flag = "--" + std::string(name);
  // Only an exact "--name" matches: "--name=x" stays in args, and only the first copy is removed.
  for (auto it = args.begin(); it != args.end(); ++it)
    if (*it == flag) {
      args.erase(it);
      return true;
    }
  return false;
}

}  // namespace vek::cli
