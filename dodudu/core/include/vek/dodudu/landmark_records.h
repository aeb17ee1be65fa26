#pragma once
// The records of landmarks and landmark symbols: symbol kinds and their display names, the
// symbol and caption properties, the landmark record with its defaults, and the entry of the
// symbol repository with its default.

#include <vek/dodudu/core_export.h>
#include <vek/support/short_string.h>
#include <vek/support/types.h>

#include <array>
#include <cstdint>
#include <string>

namespace vek {

/// Shape of a landmark symbol (one byte). A value outside 0..9 can only come from a cast; it is
/// kept as it is and drawn as a small fixed plus.
enum class TLandMarkElement : std::uint8_t {
  lmPlus = 0,       ///< upright cross with a halo
  lmSquare = 1,     ///< square
  lmTriangle = 2,   ///< triangle turned by Direction
  lmCircle = 3,     ///< circle
  lmArrowFrom = 4,  ///< arrow pointing away from the landmark
  lmArrowTo = 5,    ///< arrow pointing at the landmark
  lmCrossBox = 6,   ///< square with diagonals
  lmSpade = 7,      ///< diamond
  lmCross = 8,      ///< diagonal cross with a halo
  lmUserDef = 9,    ///< drawn by the host (nothing drawn by the library)
};

/// What an OnLandMarkAction event asks about.
enum class TLandMarkAction : std::uint8_t {
  lmaAdd = 0,     ///< a landmark is about to be added
  lmaRemove = 1,  ///< a landmark is about to be removed
};

/// Display names of the symbol kinds, indexed by TLandMarkElement ordinal: "Plus", "Square",
/// "Triangle", "Circle", "ArrowFrom", "ArrowTo", "CrossBox", "Spade", "Cross", "User-Defined".
/// The symbol file stores kinds by these names.
extern VEK_DODUDU_CORE_EXPORT const std::array<std::string, 10> LMTypeNames;

/// The display name of a kind (LMTypeNames), or its decimal ordinal for a value outside 0..9.
VEK_DODUDU_CORE_EXPORT std::string LMTypeName(TLandMarkElement kind);

/// How a symbol is drawn.
struct TSymbolProperties {
  TLandMarkElement Kind = TLandMarkElement::lmPlus;  ///< symbol shape
  std::int32_t Size = 0;                             ///< half-size of the symbol, pixels
  TColor FGColor = 0;                                ///< outline / line colour, $00BBGGRR
  TColor BGColor = 0;                                ///< fill and halo colour, $00BBGGRR
  bool Transparent = false;                          ///< draw without fill and halo
  std::int32_t Direction = 0;                        ///< degrees, 0 = up the screen, clockwise
  std::int32_t Length = 0;                           ///< arrow shaft length, pixels (arrow kinds)

  friend bool operator==(const TSymbolProperties&, const TSymbolProperties&) = default;
};

/// A caption text: up to 80 Windows-1252 bytes.
using TLMText = ShortString<80>;
/// A landmark identifier: up to 15 Windows-1252 bytes.
using TLMIdentifier = ShortString<15>;

/// The caption drawn beside a landmark's symbol.
struct TLMTextProperties {
  TLMText Text;                                               ///< caption text (empty: no caption)
  std::int32_t Size = 0;                                      ///< font size, points
  std::string FontName;                                       ///< font face name, UTF-8
  TFontStyles FontStyles;                                     ///< bold, italic, underline, strike-out
  TColor FGColor = 0;                                         ///< text colour
  TColor BGColor = 0;                                         ///< text background colour
  bool Transparent = false;                                   ///< no text background
  std::int32_t dx = 0;                                        ///< offset from the landmark's pixel, pixels
  std::int32_t dy = 0;                                        ///< offset from the landmark's pixel, pixels
  std::int32_t Direction = 0;                                 ///< text angle, degrees
  TAlignment HAlignment = TAlignment::taLeftJustify;          ///< alignment across
  TVerticalAlignment VAlignment = TVerticalAlignment::vaTop;  ///< alignment up and down (ordinal)

  friend bool operator==(const TLMTextProperties&, const TLMTextProperties&) = default;
};

/// A landmark: a position with a symbol, a caption, an identifier and a time stamp.
/// A value type (copying copies the caption's font name).
struct TLandMark {
  double Latitude = 0;         ///< degrees, north positive
  double Longitude = 0;        ///< degrees, east positive
  double Altitude = 0;         ///< free value carried with the landmark
  std::uint8_t ClassFlag = 0;  ///< class 0..255 (visibility and class filters)
  std::int32_t Tag = 0;        ///< free value for the host
  TSymbolProperties SymbolProps;
  TLMTextProperties Caption;
  TLMIdentifier Identifier;
  TDateTime Time = 0;  ///< time stamp, days since 1899-12-30

  friend bool operator==(const TLandMark&, const TLandMark&) = default;
};

/// The landmark default of a new landmark list (its LandMarkDefault): position 0, class 0,
/// tag 0; symbol lmCross, size 7, foreground $FF0000 (blue), background $FFFFFF (white),
/// opaque, direction 0, length 10; caption empty, size 8, font "MS Sans Serif", no style,
/// foreground 0 (black), background $FFFFFF, transparent, dx 0, dy 8, direction 0, centred,
/// vertical ordinal 0; identifier empty, time 0.
VEK_DODUDU_CORE_EXPORT TLandMark InitialLandMarkDefault();

/// An entry of the symbol repository: a named symbol.
struct TSymbol {
  TSymbolProperties Properties;  ///< how the symbol is drawn
  ShortString<40> Name;          ///< symbol name, up to 40 Windows-1252 bytes
  std::int32_t Category = 0;     ///< free grouping number for the host

  friend bool operator==(const TSymbol&, const TSymbol&) = default;
};

/// The default symbol: lmCross, size 8, foreground 0 (black), background $0000FF (red),
/// opaque, direction 90, length 40, empty name, category 0.
VEK_DODUDU_CORE_EXPORT TSymbol DefaultSymbolRecord();

}  // namespace vek
