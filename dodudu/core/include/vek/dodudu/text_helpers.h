#pragma once
// Small text routines of the XML-like files (calibration, landmark and symbol files):
// formatting, position search, blank stripping, line reading, attribute lookup and tolerant
// number scanners.
//
// They work on the files' bytes (one byte per character, Windows-1252); letter case is
// compared in ASCII. Positions are 1-based character indexes. A blank is the space character
// only: tabs and line breaks are not blanks. None of the routines raises: malformed input gives
// a status, an empty result or 0, and a scanner leaves its position at the first character it
// did not use.

#include <vek/dodudu/core_export.h>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

class TStream;

/// The value in fixed-point notation with exactly `decimals` digits after a '.', rounded to
/// that many decimals, a leading '-' for negative values, right-aligned with blanks to at least
/// `width` characters. Never uses the locale's separator. A value that rounds to zero is written
/// without a sign ("0.00000", not "-0.00000"), deliberately: the text stands for the rounded
/// value, which is zero, and a coordinate on the equator or the prime meridian then reads the
/// same whichever side of it the unrounded value lay. Non-finite values give "nan", "inf" or
/// "-inf".
VEK_DODUDU_CORE_EXPORT std::string FloatToFixStr(double value, std::int32_t width, std::int32_t decimals);

/// A Boolean as text in one of eight styles: 0 "TRUE"/"FALSE", 1 "T"/"F", 2 ".T."/".F.",
/// 3 "1"/"0", 4 "-1"/"0", 5 "FF"/"00", 6 "YES"/"NO", 7 "GOOD"/"BAD"; other styles as 0.
VEK_DODUDU_CORE_EXPORT std::string BoolToStyledStr(bool value, std::int32_t style);

/// Position in `text` of the n-th non-overlapping occurrence of `sub`, searching from `start`
/// (below 1 counts as 1); 0 when there are fewer than n occurrences, n < 1 or `sub` is empty.
/// With ignoreCase both are compared in ASCII lower case.
VEK_DODUDU_CORE_EXPORT std::int32_t NthPos(std::string_view sub, std::string_view text, std::int32_t start,
                                           std::int32_t n, bool ignoreCase);

/// The text without leading and trailing blanks (spaces only).
VEK_DODUDU_CORE_EXPORT std::string StripBlanks(std::string_view text);

/// Terminators of ReadStreamLine.
enum class TLineEnd : std::int32_t {
  LF = 0,      ///< a line feed ends the line
  CR = 1,      ///< a carriage return ends the line
  CRorLF = 2,  ///< either ends the line
  LFCR = 3,    ///< a carriage return directly after a line feed
  CRLF = 4,    ///< a line feed directly after a carriage return
};

/// Reads bytes from the stream's position until the terminator of `mode` (a TLineEnd ordinal;
/// other values behave as LF) is complete or the stream ends. After a terminator up to two
/// trailing characters are removed, each only if it is CR or LF (so mode 0 also removes the CR
/// of a CR LF pair). When the stream ends first, `end` is set and the text read so far is
/// returned as it is; `end` is cleared at the start of each call.
VEK_DODUDU_CORE_EXPORT std::string ReadStreamLine(TStream& stream, bool& end, std::int32_t mode);

/// Status of ScanAttribute.
enum TAttributeStatus : std::int32_t {
  asOk = 0,             ///< an attribute (or a leftover name without value) was read
  asQuoteInName = 1,    ///< a double quote inside a name
  asDoubleEquals = 2,   ///< '=' where a value should start
  asEqualsInValue = 3,  ///< '=' inside an unquoted value
  asAtEnd = 4,          ///< the position lies beyond the text
};

/// Scans one attribute `name=value` or `name="value"` of a tag's text from `position`, which it
/// advances past every character it looked at (including the one that ended the scan). `name`
/// is stripped of blanks; `value` is taken as it stands (a quoted value may hold blanks and
/// '='). Returns a TAttributeStatus. A text that ends inside a name or value gives asOk with what
/// was collected.
VEK_DODUDU_CORE_EXPORT std::int32_t ScanAttribute(std::string_view tagText, std::int32_t& position, std::string& name,
                                                  std::string& value);

/// The value of the first attribute whose name equals `attributeName` (ASCII letter case
/// ignored), scanning with ScanAttribute from the start; empty when it is absent or a malformed
/// attribute comes before it.
VEK_DODUDU_CORE_EXPORT std::string ExtractAttributeValue(std::string_view tagText, std::string_view attributeName);

/// All attributes of a tag's text, scanned once: looking a name up here gives exactly what
/// ExtractAttributeValue gives, at the cost of one scan for all names instead of one per name.
/// The list refers to the tag's text (it copies nothing): the text must outlive it.
class VEK_DODUDU_CORE_EXPORT TAttributeList {
 public:
  /// An empty list.
  TAttributeList() = default;
  /// Scans `tagText` as ScanAttribute does until the first status other than asOk.
  explicit TAttributeList(std::string_view tagText);
  /// Replaces the list by the attributes of another tag's text (reusing its storage, so that a
  /// reader of many tags allocates once).
  void Scan(std::string_view tagText);
  /// The value of the first attribute named `attributeName` (ASCII case ignored), or "".
  std::string_view Value(std::string_view attributeName) const;
  /// Every attribute as scanned, in text order: its name (stripped of blanks, letter case as
  /// written) and its value. Where a name occurs twice, Value gives the first.
  std::span<const std::pair<std::string_view, std::string_view>> Items() const { return FAttributes; }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> FAttributes;  // views into the text
};

/// Reads a decimal integer from `position`: blanks are skipped while the position is before the
/// last character, then an optional '+' or '-', then digits with wrapping 32-bit arithmetic.
/// The position is left at the first character that is not a digit. No digits give 0; an empty
/// text gives 0 and leaves the position unchanged.
VEK_DODUDU_CORE_EXPORT std::int32_t ScanInteger(std::string_view text, std::int32_t& position);

/// Decimal separators accepted by ScanFloat.
enum TDecimalSeparator : std::int32_t { dsPoint = 1, dsComma = 2, dsPointOrComma = 3 };

/// Reads a decimal number from `position` with a tolerant state machine: leading blanks, an
/// optional sign, digits, a decimal separator (by `separatorMode`, a TDecimalSeparator; other
/// values accept none), digits and, when `exponentAllowed`, an exponent "E[sign]digits". A
/// second separator or a blank after a sign is an error and gives 0. Exponent digits beyond a
/// magnitude of 4200 are ignored; the result is limited to ±the largest finite Double. The
/// position is left at the character that ended the scan (text length + 1 at the end).
VEK_DODUDU_CORE_EXPORT double ScanFloat(std::string_view text, bool exponentAllowed, std::int32_t separatorMode,
                                        std::int32_t& position);

}  // namespace vek
