/*
 * Finds the start line of a wanted data block in a text file. Each line is lowercased, and it
 * counts as a start line when some '<' is directly followed by the start tag and the line contains
 * "verirorar". Reading stops just after the first start line whose id matches.
 */
#include "block_header.h"

#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>

namespace vek {

std::string WantedBlockId(std::string_view DataID) { return LowerCase(Utf8ToCp1252(DataID)); }

bool IsBlockStart(std::string_view lowerLine, std::string_view startTag) {
  for (std::size_t p = lowerLine.find('<'); p != std::string_view::npos; p = lowerLine.find('<', p + 1))
    if (lowerLine.substr(p + 1).starts_with(startTag)) return lowerLine.find("verirorar") != std::string_view::npos;
  return false;
}

std::string StartLineValue(std::string_view lower, std::string_view line, std::string_view key) {
  // NthPos positions are 1-based, and 0 means not found. Example: key `id="` in `<blk id="ab">`
  // gives p = 6 and q = 12, so the value is "ab".
  const std::int32_t p = NthPos(key, lower, 1, 1, false);
  if (p == 0) return {};
  const std::int32_t q = NthPos("\"", lower, p, 2, false);
  if (q == 0) return {};
  const auto start = static_cast<std::size_t>(p - 1) + key.size();
  return StripBlanks(line.substr(start, static_cast<std::size_t>(q - 1) - start));
}

bool FindBlockHeader(TTextFile& F, std::string_view startTag, std::string_view DataID) {
  const std::string wanted = WantedBlockId(DataID);
  std::string line;
  while (F.ReadLn(line)) {
    for (char& c : line) c = AsciiLower(c);
    if (!IsBlockStart(line, startTag)) continue;
    // An empty wanted id accepts the first block start. The id is read from the lowercased line to
    // match the lowercased wanted id.
    if (wanted.empty() || StartLineValue(line, line, "id=\"") == wanted) return true;
  }
  return false;
}

}  // namespace vek
