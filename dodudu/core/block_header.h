#pragma once
// The start line of a block in the XML-like files (calibration, landmark and symbol files): a
// line holding "<" + the block's tag and the signature "verirorar" (any letter case), whose
// `id="…"` tells the blocks of one file apart.

#include <vek/support/text_file.h>

#include <string>
#include <string_view>

namespace vek {

/// The identifier a reader compares with the ids of start lines: DataID (UTF-8) in the files'
/// Windows-1252 bytes, in ASCII lower case. Empty selects the first block.
std::string WantedBlockId(std::string_view DataID);

/// True when lowerLine (a line in ASCII lower case) holds "<" directly followed by startTag and
/// holds "verirorar".
bool IsBlockStart(std::string_view lowerLine, std::string_view startTag);

/// The value of key (such as `id="`) in a start line: from after key up to the next double
/// quote, located in lower (the line in lower case) and copied from line (the same line in any
/// case), blanks at both ends removed; empty when key is absent or its value is not closed.
std::string StartLineValue(std::string_view lower, std::string_view line, std::string_view key);

/// Reads lines from the current position of F until a start line of startTag whose id equals
/// WantedBlockId(DataID) (any id when DataID is empty). True when such a line was read (F is
/// then at the next line); false at the end of the file.
bool FindBlockHeader(TTextFile& F, std::string_view startTag, std::string_view DataID);

}  // namespace vek
