/*
 * Rewrites Windows-1252 text byte for byte so that it can stand inside a double-quoted attribute
 * value.
 */
#include "landmark_block.h"

#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>

namespace vek {

std::string QuotableText(std::string_view text1252) {
  std::string out(text1252);
  // Each byte is replaced by one byte, so the output is always as long as the input.
  for (char& c : out) {
    if (c == '"')
      c = '\'';
    else if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
  }
  return out;
}

}  // namespace vek
