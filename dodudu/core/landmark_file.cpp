// The landmark file: reading a landmark block into the list and writing the list as one.

#include <vek/dodudu/float_text.h>
#include <vek/dodudu/landmark_list.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/dodudu/xml_tags.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/date_time.h>
#include <vek/support/hex.h>
#include <vek/support/tag_reader.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "attribute_scan.h"
#include "block_header.h"
#include "landmark_block.h"

namespace vek {
namespace {

constexpr std::string_view kDateFormat = "yyyymmddHHMMSS";

// The element names of the landmark file, in ASCII lower case, with their kinds.
struct TElementName {
  std::string_view Name;
  TLandMarkElement Kind;
};
constexpr TElementName kElementNames[] = {
    {"cross", TLandMarkElement::lmCross},         {"square", TLandMarkElement::lmSquare},
    {"triangle", TLandMarkElement::lmTriangle},   {"circle", TLandMarkElement::lmCircle},
    {"arrowfrom", TLandMarkElement::lmArrowFrom}, {"arrowto", TLandMarkElement::lmArrowTo},
    {"crossbox", TLandMarkElement::lmCrossBox},   {"spade", TLandMarkElement::lmSpade},
};

// The kind of a landmark tag: `element` when it names one of the reader's kinds; otherwise
// `kind` when it is a whole decimal number 0..255 (our writer adds it for the kinds without a
// name here); otherwise Cross. Files from elsewhere may carry a `kind` of their own, which
// therefore never overrides a named element, and a `kind` that is no such number is ignored.
TLandMarkElement KindOf(std::string_view element, std::string_view kind) {
  for (const TElementName& e : kElementNames)
    if (SameTextAscii(element, e.Name)) return e.Kind;
  std::uint8_t number = 0;
  const auto [end, ec] = std::from_chars(kind.data(), kind.data() + kind.size(), number);
  if (!kind.empty() && ec == std::errc() && end == kind.data() + kind.size())
    return static_cast<TLandMarkElement>(number);
  return TLandMarkElement::lmCross;
}

// True when the kind has a name in the reader's element table.
bool HasElementName(TLandMarkElement kind) {
  for (const TElementName& e : kElementNames)
    if (e.Kind == kind) return true;
  return false;
}

double FloatOf(std::string_view value) {
  std::int32_t position = 1;
  return ScanFloat(value, true, dsPointOrComma, position);
}

std::uint8_t LowByteOf(std::string_view value) { return static_cast<std::uint8_t>(AttributeInteger(value) & 0xFF); }

// The attributes of a landmark tag, in the order the writer writes them.
enum TLandMarkAttribute : std::size_t {
  laLat,
  laLong,
  laAlti,
  laClass,
  laUserTag,
  laElement,
  laKind,
  laColorFG,
  laColorBG,
  laSize,
  laTransp,
  laDir,
  laLeng,
  laId,
  laDate,
  laCapText,
  laCapSize,
  laCapFnm,
  laCapFGCol,
  laCapBGCol,
  laCapTransp,
  laCapDir,
  laCapDx,
  laCapDy,
  laCapHAl,
  laCapVAl,
  laCapFst,
  laCount
};
constexpr std::array<std::string_view, laCount> kAttributeNames = {
    "lat",      "long",     "alti",      "class",  "usertag", "element", "kind",    "colorfg", "colorbg",
    "size",     "transp",   "dir",       "leng",   "id",      "date",    "captext", "capsize", "capfnm",
    "capfgcol", "capbgcol", "captransp", "capdir", "capdx",   "capdy",   "caphal",  "capval",  "capfst"};

// The values of the landmark attributes of a tag, looked up as TAttributeList::Value does (the
// first occurrence of a name counts), in one pass over the tag's attributes.
class TLandMarkAttributes {
 public:
  // Scans the tag's text once, as ExtractAttributeValue would for each name; the values are
  // views into the text.
  explicit TLandMarkAttributes(std::string_view tagText) {
    std::array<bool, laCount> seen{};
    std::string_view name, value;
    for (std::size_t i = 0; i < tagText.size();) {
      if (detail::ScanAttributeAt(tagText, i, name, value) != asOk) break;
      const std::size_t a = AttributeOf(name);
      if (a < laCount && !seen[a]) {
        seen[a] = true;
        FValues[a] = value;
      }
    }
  }
  std::string_view operator[](TLandMarkAttribute a) const { return FValues[a]; }

 private:
  // n (at most 8) bytes from p as the low bytes of an integer (in memory order), read with
  // loads of fixed size: a byte-wise copy into a word would stall the load of the word.
  static std::uint64_t Load(const char* p, std::size_t n) {
    auto load = [p](std::size_t at, auto word) {
      std::memcpy(&word, p + at, sizeof word);
      if constexpr (std::endian::native == std::endian::big) {  // to memory order
        auto bytes = std::bit_cast<std::array<unsigned char, sizeof word>>(word);
        std::reverse(bytes.begin(), bytes.end());
        word = std::bit_cast<decltype(word)>(bytes);
      }
      return static_cast<std::uint64_t>(word) << (8 * at);
    };
    if (n == 8) return load(0, std::uint64_t{});
    if (n >= 4) return load(0, std::uint32_t{}) | load(n - 4, std::uint32_t{});
    if (n >= 2) return load(0, std::uint16_t{}) | load(n - 2, std::uint16_t{});
    return n == 1 ? load(0, std::uint8_t{}) : 0;
  }

  // The first 8 characters of a name in ASCII lower case, packed into an integer.
  static std::uint64_t Pack(std::string_view name) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t key = Load(name.data(), std::min<std::size_t>(name.size(), 8));
    // Lower case of all eight bytes at once: a byte in 'A'..'Z' gets bit 5 set.
    const std::uint64_t low7 = key & (0x7F * kOnes);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = (atLeastA ^ aboveZ) & ~key & (0x80 * kOnes);
    return key | (upper >> 2);
  }

  // The attribute of a name in any ASCII letter case, or laCount: names of the same length
  // are told apart by their packed first 8 characters (longer names compare the rest too).
  static std::size_t AttributeOf(std::string_view name) {
    constexpr std::size_t kLongest = 9;
    struct TGroup {
      std::size_t Count = 0;
      std::array<std::uint64_t, laCount> Packed{};
      std::array<std::size_t, laCount> Attribute{};
    };
    static const auto groups = [] {
      std::array<TGroup, kLongest + 1> g{};
      for (std::size_t a = 0; a < laCount; ++a) {
        TGroup& group = g[kAttributeNames[a].size()];
        group.Packed[group.Count] = Pack(kAttributeNames[a]);
        group.Attribute[group.Count++] = a;
      }
      return g;
    }();
    if (name.size() > kLongest) return laCount;
    const TGroup& group = groups[name.size()];
    const std::uint64_t packed = Pack(name);
    for (std::size_t i = 0; i < group.Count; ++i)
      if (group.Packed[i] == packed) {
        const std::size_t a = group.Attribute[i];
        return name.size() <= 8 || AsciiLower(name[8]) == kAttributeNames[a][8] ? a : laCount;
      }
    return laCount;
  }

  std::array<std::string_view, laCount> FValues{};
};

// Fills lm (a fresh record) from the attributes of a landmark tag.
void LandMarkFromAttributes(std::string_view tagText, TLandMark& lm) {
  const TLandMarkAttributes a(tagText);
  lm.Latitude = FloatOf(a[laLat]);
  lm.Longitude = FloatOf(a[laLong]);
  lm.Altitude = FloatOf(a[laAlti]);
  lm.ClassFlag = LowByteOf(a[laClass]);
  lm.Tag = AttributeInteger(a[laUserTag]);
  TSymbolProperties& s = lm.SymbolProps;
  s.FGColor = ScanHex(a[laColorFG]);
  s.BGColor = ScanHex(a[laColorBG]);
  s.Size = AttributeInteger(a[laSize]);
  s.Transparent = AttributeIsTrue(a[laTransp]);
  s.Direction = AttributeInteger(a[laDir]);
  s.Length = AttributeInteger(a[laLeng]);
  s.Kind = KindOf(a[laElement], a[laKind]);
  lm.Identifier.AssignBytes(a[laId]);
  int errorPosition = 0;
  lm.Time = ScanDateTime(a[laDate], kDateFormat, TLanguage::lanEnglish, errorPosition);
  TLMTextProperties& c = lm.Caption;
  c.Text.AssignBytes(a[laCapText]);
  c.Size = AttributeInteger(a[laCapSize]);
  c.FontName = Cp1252ToUtf8(a[laCapFnm]);
  c.FGColor = ScanHex(a[laCapFGCol]);
  c.BGColor = ScanHex(a[laCapBGCol]);
  c.Transparent = AttributeIsTrue(a[laCapTransp]);
  c.Direction = AttributeInteger(a[laCapDir]);
  c.dx = AttributeInteger(a[laCapDx]);
  c.dy = AttributeInteger(a[laCapDy]);
  c.HAlignment = static_cast<TAlignment>(LowByteOf(a[laCapHAl]));
  c.VAlignment = static_cast<TVerticalAlignment>(LowByteOf(a[laCapVAl]));
  const std::string_view styles = a[laCapFst];
  for (std::size_t i = 0; i < 4 && i < styles.size(); ++i)
    c.FontStyles.Set(static_cast<TFontStyle>(i), styles[i] == '1');
}

// "yyyymmddHHMMSS" to the second, or empty for a time outside the years 1..9999.
std::string DateText(TDateTime time) {
  if (!std::isfinite(time) || std::trunc(time) < MinDateTime || std::trunc(time) > std::trunc(MaxDateTime)) return {};
  return FormatDateTimeCompact(time);
}

void AppendLandMarkTag(std::string& line, const TLandMark& lm) {
  const TSymbolProperties& s = lm.SymbolProps;
  const TLMTextProperties& c = lm.Caption;
  line = "<";
  line += XmlTagTable[xtLandmark];
  AppendAttribute(line, "lat", ShortestFloatText(lm.Latitude));
  AppendAttribute(line, "long", ShortestFloatText(lm.Longitude));
  AppendAttribute(line, "alti", ShortestFloatText(lm.Altitude));
  AppendAttribute(line, "class", std::to_string(lm.ClassFlag));
  AppendAttribute(line, "usertag", std::to_string(lm.Tag));
  AppendAttribute(line, "element", LMTypeName(s.Kind));
  if (!HasElementName(s.Kind)) AppendAttribute(line, "kind", std::to_string(static_cast<unsigned>(s.Kind)));
  AppendAttribute(line, "colorfg", Hex(s.FGColor, 8));
  AppendAttribute(line, "colorbg", Hex(s.BGColor, 8));
  AppendAttribute(line, "size", std::to_string(s.Size));
  AppendAttribute(line, "transp", BoolToStyledStr(s.Transparent, 0));
  AppendAttribute(line, "dir", std::to_string(s.Direction));
  AppendAttribute(line, "leng", std::to_string(s.Length));
  AppendAttribute(line, "id", QuotableText(lm.Identifier.Bytes()));
  AppendAttribute(line, "date", DateText(lm.Time));
  AppendAttribute(line, "captext", QuotableText(c.Text.Bytes()));
  AppendAttribute(line, "capsize", std::to_string(c.Size));
  AppendAttribute(line, "capfnm", QuotableText(Utf8ToCp1252(c.FontName)));
  AppendAttribute(line, "capfgcol", Hex(c.FGColor, 8));
  AppendAttribute(line, "capbgcol", Hex(c.BGColor, 8));
  AppendAttribute(line, "captransp", BoolToStyledStr(c.Transparent, 0));
  AppendAttribute(line, "capdir", std::to_string(c.Direction));
  AppendAttribute(line, "capdx", std::to_string(c.dx));
  AppendAttribute(line, "capdy", std::to_string(c.dy));
  AppendAttribute(line, "caphal", std::to_string(static_cast<unsigned>(c.HAlignment)));
  AppendAttribute(line, "capval", std::to_string(static_cast<unsigned>(c.VAlignment)));
  std::string styles(4, '0');
  for (std::size_t i = 0; i < 4; ++i)
    if (c.FontStyles.Contains(static_cast<TFontStyle>(i))) styles[i] = '1';
  AppendAttribute(line, "capfst", styles);
  line += " />";
}

}  // namespace

bool TLandMarkList::ReadLandMarksFromOpenXMLFile(TTextFile& F, std::string_view DataID) {
  CheckChangeAllowed();
  if (!FindBlockHeader(F, XmlTagTable[xtGmLandmarks], DataID)) return false;
  ClearStorage(/*KeepMemory=*/true);
  std::string attributes, content;
  for (;;) {
    const int tag = ReadNextTagInTextFile(F, XmlTagTable, XmlTagHighestIndex, attributes, content);
    if (tag == xtDoduduEnd || tag == xtInvalidTag) break;
    if (tag != xtLandmark) continue;
    LandMarkFromAttributes(attributes, AppendEmpty());
    SyncPlace(FLandMarks.size() - 1);
  }
  return true;
}

bool TLandMarkList::LoadLandMarks(std::string_view FName, std::string_view DataID) {
  CheckChangeAllowed();
  TTextFile f;
  if (!f.OpenRead(FName)) return false;
  const bool found = ReadLandMarksFromOpenXMLFile(f, DataID);
  f.Close();
  FLink.Repaint();
  return found;
}

void TLandMarkList::WriteLandMarksToOpenXMLFile(TTextFile& F, bool Declaration, std::string_view DataID) const {
  if (Declaration) F.WriteLn("<?xml version=\"1.0\"?>");
  F.WriteLn();
  F.WriteLn("<!-- TDodUdu Landmarks / VEK Component Suite -->");
  F.WriteLn("<" + XmlTagTable[xtGmLandmarks] + " sig=\"VERIRorar\" vers=\"1.0\" id=\"" +
            QuotableText(Utf8ToCp1252(DataID)) + "\">");
  std::string line;
  for (const TLandMark& lm : FLandMarks) {
    AppendLandMarkTag(line, lm);
    F.WriteLn(line);
  }
  F.WriteLn("<" + XmlTagTable[xtGmLandmarksEnd] + ">");
  F.WriteLn("<" + XmlTagTable[xtDoduduEnd] + ">");
}

void TLandMarkList::SaveLandmarks(std::string_view FileName, std::string_view DataID) const {
  TTextFile f;
  f.Rewrite(FileName);
  WriteLandMarksToOpenXMLFile(f, true, DataID);
  f.Close();
}

}  // namespace vek
