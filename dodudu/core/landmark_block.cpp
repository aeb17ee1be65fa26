#include "landmark_block.h"

#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>

namespace vek {

bool FindBlockHeader(TTextFile& F, std::string_view startTag, std::string_view DataID) {
  const std::string wanted = LowerCase(Utf8ToCp1252(DataID));
  const std::string start = "<" + std::string(startTag);
  std::string line;
  while (F.ReadLn(line)) {
    for (char& c : line) c = AsciiLower(c);
    if (line.find(start) == std::string::npos || line.find("verirorar") == std::string::npos) continue;
    if (wanted.empty()) return true;
    std::string id;
    const std::int32_t at = NthPos("id=\"", line, 1, 1, false);
    if (at > 0) {
      const std::int32_t closing = NthPos("\"", line, at, 2, false);
      if (closing > 0)
        id = StripBlanks(std::string_view(line).substr(static_cast<std::size_t>(at + 3),
                                                       static_cast<std::size_t>(closing - at - 4)));
    }
    if (id == wanted) return true;
  }
  return false;
}

std::string QuotableText(std::string_view text1252) {
  std::string out(text1252);
  for (char& c : out) {
    if (c == '"')
      c = '\'';
    else if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
  }
  return out;
}

}  // namespace vek
