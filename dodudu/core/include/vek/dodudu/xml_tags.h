#pragma once
// The tag table shared by the readers and writers of the map control's XML-like files: the
// calibration file, the landmark file and the symbol repository file. The readers pass the
// whole table to ReadNextTagInTextFile / ReadNextTagInStream (support/tag_reader.h) with the
// highest index XmlTagHighestIndex; the writers use the same names.

#include <vek/dodudu/core_export.h>
#include <array>
#include <string>

namespace vek {

/// Index of each tag in XmlTagTable.
enum TXmlTag : int {
  xtDodudu = 0,          ///< "dodudu": start of a calibration block
  xtDoduduEnd = 1,       ///< "/dodudu": its end
  xtCalLine = 2,         ///< "calline": a graticule line
  xtCorners = 3,         ///< "corners"
  xtResolution = 4,      ///< "resolution"
  xtGmLandmarks = 5,     ///< "gmlandmarks": start of a landmark list
  xtGmLandmarksEnd = 6,  ///< "/gmlandmarks"
  xtLandmark = 7,        ///< "landmark"
  xtCalQuads = 8,        ///< "calquads": the calibration points
  xtLmSymbols = 9,       ///< "lmsymbols": start of a symbol set
  xtLmSymbolsEnd = 10,   ///< "/lmsymbols"
  xtSymbol = 11,         ///< "symbol"
  xtUTMZone = 12,        ///< "utmzone"
  xtUTMSouth = 13,       ///< "utmsouth"
  xtEllipsoid = 14,      ///< "ellipsoid"
  xtInvalidTag = 15,     ///< "invalidtag": also what the tag reader returns at the end of the input
};

/// Highest index of XmlTagTable, passed to the tag reader.
inline constexpr int XmlTagHighestIndex = 15;

/// The 16 tag names, indexed by TXmlTag.
extern VEK_DODUDU_CORE_EXPORT const std::array<std::string, XmlTagHighestIndex + 1> XmlTagTable;

}  // namespace vek
