// The landmark file: reading a landmark block into the list and writing the list as one.

#include <vek/dodudu/landmark_list.h>
#include <vek/dodudu/tag_table.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/date_time.h>
#include <vek/support/hex.h>
#include <vek/support/tag_reader.h>

#include <charconv>
#include <cmath>
#include <string>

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

TLandMarkElement ElementOf(std::string_view value) {
  for (const TElementName& e : kElementNames)
    if (SameTextAscii(value, e.Name)) return e.Kind;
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

TLandMark LandMarkFromAttributes(std::string_view tagText) {
  const TAttributeList a(tagText);
  TLandMark lm;
  lm.Latitude = FloatOf(a.Value("lat"));
  lm.Longitude = FloatOf(a.Value("long"));
  lm.Altitude = FloatOf(a.Value("alti"));
  lm.ClassFlag = LowByteOf(a.Value("class"));
  lm.Tag = AttributeInteger(a.Value("usertag"));
  TSymbolProperties& s = lm.SymbolProps;
  s.FGColor = ScanHex(a.Value("colorfg"));
  s.BGColor = ScanHex(a.Value("colorbg"));
  s.Size = AttributeInteger(a.Value("size"));
  s.Transparent = AttributeIsTrue(a.Value("transp"));
  s.Direction = AttributeInteger(a.Value("dir"));
  s.Length = AttributeInteger(a.Value("leng"));
  const std::string_view kind = a.Value("kind");
  s.Kind = kind.empty() ? ElementOf(a.Value("element")) : static_cast<TLandMarkElement>(LowByteOf(kind));
  lm.Identifier.AssignBytes(a.Value("id"));
  int errorPosition = 0;
  lm.Time = ScanDateTime(a.Value("date"), kDateFormat, TLanguage::lanEnglish, errorPosition);
  TLMTextProperties& c = lm.Caption;
  c.Text.AssignBytes(a.Value("captext"));
  c.Size = AttributeInteger(a.Value("capsize"));
  c.FontName = Cp1252ToUtf8(a.Value("capfnm"));
  c.FGColor = ScanHex(a.Value("capfgcol"));
  c.BGColor = ScanHex(a.Value("capbgcol"));
  c.Transparent = AttributeIsTrue(a.Value("captransp"));
  c.Direction = AttributeInteger(a.Value("capdir"));
  c.dx = AttributeInteger(a.Value("capdx"));
  c.dy = AttributeInteger(a.Value("capdy"));
  c.HAlignment = static_cast<TAlignment>(LowByteOf(a.Value("caphal")));
  c.VAlignment = static_cast<TVerticalAlignment>(LowByteOf(a.Value("capval")));
  const std::string_view styles = a.Value("capfst");
  for (std::size_t i = 0; i < 4 && i < styles.size(); ++i)
    c.FontStyles.Set(static_cast<TFontStyle>(i), styles[i] == '1');
  return lm;
}

// The shortest decimal text that reads back as the same Double; 0 for values without a form.
std::string NumberText(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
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
  line += DodUduTags[dtLandmark];
  AppendAttribute(line, "lat", NumberText(lm.Latitude));
  AppendAttribute(line, "long", NumberText(lm.Longitude));
  AppendAttribute(line, "alti", NumberText(lm.Altitude));
  AppendAttribute(line, "class", std::to_string(lm.ClassFlag));
  AppendAttribute(line, "usertag", std::to_string(lm.Tag));
  AppendAttribute(line, "element", HasElementName(s.Kind) ? LMTypeName(s.Kind) : LMTypeName(TLandMarkElement::lmCross));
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
  if (!FindBlockHeader(F, DodUduTags[dtGmLandmarks], DataID)) return false;
  ClearStorage();
  std::string attributes, content;
  for (;;) {
    const int tag = ReadNextTagInTextFile(F, DodUduTags, DodUduTagHighest, attributes, content);
    if (tag == dtDoduduEnd || tag == dtInvalidTag) break;
    if (tag == dtLandmark) Append(LandMarkFromAttributes(attributes));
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
  F.WriteLn("<" + DodUduTags[dtGmLandmarks] + " sig=\"VERIRorar\" vers=\"1.0\" id=\"" +
            QuotableText(Utf8ToCp1252(DataID)) + "\">");
  std::string line;
  for (const TLandMark& lm : FLandMarks) {
    AppendLandMarkTag(line, lm);
    F.WriteLn(line);
  }
  F.WriteLn("<" + DodUduTags[dtGmLandmarksEnd] + ">");
  F.WriteLn("<" + DodUduTags[dtDoduduEnd] + ">");
}

void TLandMarkList::SaveLandmarks(std::string_view FileName, std::string_view DataID) const {
  TTextFile f;
  f.Rewrite(FileName);
  WriteLandMarksToOpenXMLFile(f, true, DataID);
  f.Close();
}

}  // namespace vek
