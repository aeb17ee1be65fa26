#pragma once
// The tag table of the map control's XML-like files (calibration, landmark and symbol files):
// the readers hand it to ReadNextTagInTextFile / ReadNextTagInStream, the writers take their
// tag names from it.

#include <array>
#include <string>

namespace vek {

/// The 16 tag names, in table order. Index 15 ("invalidtag") is the highest index passed to
/// the tag reader, which is also what the reader returns at the end of its input.
inline const std::array<std::string, 16> DodUduTags = {
    "dodudu",   "/dodudu",   "calline",    "corners", "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
    "calquads", "lmsymbols", "/lmsymbols", "symbol",  "utmzone",    "utmsouth",    "ellipsoid",    "invalidtag"};

/// Indexes into DodUduTags (results of the tag reader).
enum TDodUduTag : int {
  dtDodudu = 0,          ///< "dodudu": start of a calibration block
  dtDoduduEnd = 1,       ///< "/dodudu": end of a block; every reader stops here
  dtCalLine = 2,         ///< "calline": a graticule line
  dtCorners = 3,         ///< "corners"
  dtResolution = 4,      ///< "resolution"
  dtGmLandmarks = 5,     ///< "gmlandmarks": start of a landmark block
  dtGmLandmarksEnd = 6,  ///< "/gmlandmarks"
  dtLandmark = 7,        ///< "landmark": one landmark
  dtCalQuads = 8,        ///< "calquads": calibration points
  dtLmSymbols = 9,       ///< "lmsymbols": start of a symbol block
  dtLmSymbolsEnd = 10,   ///< "/lmsymbols"
  dtSymbol = 11,         ///< "symbol": one symbol repository entry
  dtUtmZone = 12,        ///< "utmzone"
  dtUtmSouth = 13,       ///< "utmsouth"
  dtEllipsoid = 14,      ///< "ellipsoid"
  dtInvalidTag = 15,     ///< "invalidtag", and the end of the input
};

/// The highest index of DodUduTags, as passed to the tag reader.
inline constexpr int DodUduTagHighest = dtInvalidTag;

}  // namespace vek
