// The symbol file of TSymbolRepository: writing it and reading a block back.

#include <vek/dodudu/symbol_repository.h>
#include <vek/dodudu/xml_tags.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/errors.h>
#include <vek/support/hex.h>
#include <vek/support/tag_reader.h>

#include <limits>
#include <string>

#include "block_header.h"
#include "landmark_block.h"

namespace vek {
namespace {

// Returns the position in LMTypeNames of the first name matching case-insensitively; an unknown or
// empty name gives lmCross.
TLandMarkElement KindOf(std::string_view value) {
  for (std::size_t i = 0; i < LMTypeNames.size(); ++i)
    if (SameTextAscii(value, LMTypeNames[i])) return static_cast<TLandMarkElement>(i);
  return TLandMarkElement::lmCross;
}

// Each value is looked up by attribute name, so the order of attributes in the tag does not
// matter.
TSymbol SymbolFromAttributes(std::string_view tagText) {
  const TAttributeList a(tagText);
  TSymbol s;
  s.Category = AttributeInteger(a.Value("category"));
  s.Name.AssignBytes(a.Value("name"));
  TSymbolProperties& p = s.Properties;
  p.FGColor = ScanHex(a.Value("colorfg"));
  p.BGColor = ScanHex(a.Value("colorbg"));
  p.Size = AttributeInteger(a.Value("size"));
  p.Transparent = AttributeIsTrue(a.Value("transp"));
  p.Direction = AttributeInteger(a.Value("dir"));
  p.Length = AttributeInteger(a.Value("leng"));
  p.Kind = KindOf(a.Value("element"));
  return s;
}

// Writes the attributes SymbolFromAttributes reads, under the same names, so a stored symbol reads
// back. Colours are written as eight hex digits and Transparent in style 0, TRUE or FALSE.
std::string SymbolLine(const TSymbol& s) {
  const TSymbolProperties& p = s.Properties;
  std::string line = "<" + XmlTagTable[xtSymbol];
  AppendAttribute(line, "element", LMTypeName(p.Kind));
  AppendAttribute(line, "name", QuotableText(s.Name.Bytes()));
  AppendAttribute(line, "category", std::to_string(s.Category));
  AppendAttribute(line, "colorfg", Hex(p.FGColor, 8));
  AppendAttribute(line, "colorbg", Hex(p.BGColor, 8));
  AppendAttribute(line, "size", std::to_string(p.Size));
  AppendAttribute(line, "transp", BoolToStyledStr(p.Transparent, 0));
  AppendAttribute(line, "dir", std::to_string(p.Direction));
  AppendAttribute(line, "leng", std::to_string(p.Length));
  line += " />";
  return line;
}

}  // namespace

// The opening tag carries DataID, converted to CP1252 and quoted, which is the id
// ReadFromOpenXMLFile later looks for.
void TSymbolRepository::StoreOnFile(std::string_view FName, std::string_view DataID) const {
  TTextFile f;
  f.Rewrite(FName);
  f.WriteLn("<?xml version=\"1.0\"?>");
  f.WriteLn();
  f.WriteLn("<!-- TDodUdu Landmark Repository / VEK Component Suite -->");
  f.WriteLn("<" + XmlTagTable[xtLmSymbols] + " sig=\"VERIRorar\" vers=\"1.0\" id=\"" +
            QuotableText(Utf8ToCp1252(DataID)) + "\">");
  // Only the first FNEntries symbols are written, not the spare capacity.
  for (std::int32_t i = 0; i < FNEntries; ++i) f.WriteLn(SymbolLine(FSymbols[static_cast<std::size_t>(i)]));
  f.WriteLn("<" + XmlTagTable[xtLmSymbolsEnd] + ">");
  f.Close();
}

bool TSymbolRepository::LoadFromFile(std::string_view FName, std::string_view DataID) {
  TTextFile f;
  if (!f.OpenRead(FName)) return false;
  const bool found = ReadFromOpenXMLFile(f, DataID);
  f.Close();
  return found;
}

bool TSymbolRepository::ReadFromOpenXMLFile(TTextFile& F, std::string_view DataID) {
  // Returns false with the entries untouched when no block with DataID is found; otherwise the old
  // entries are replaced.
  if (!FindBlockHeader(F, XmlTagTable[xtLmSymbols], DataID)) return false;
  // Keeps capacity one block of 1000 ahead of the count.
  Resize(FSymbols, 1000);
  FNEntries = 0;
  std::string attributes, content;
  for (;;) {
    const int tag = ReadNextTagInTextFile(F, XmlTagTable, XmlTagHighestIndex, attributes, content);
    // Stops at the closing tag or an unreadable tag; other known tags are skipped.
    if (tag == xtDoduduEnd || tag == xtInvalidTag) break;
    if (tag != xtSymbol) continue;
    // Keeps n + 1000 below from overflowing int32.
    if (FNEntries >= std::numeric_limits<std::int32_t>::max() - 1000)
      throw EVEKDodUduError(ComponentMessage(Name(), "insufficient memory"));
    const std::int32_t n = FNEntries + 1;
    // Grows by 1000 whenever the count enters a new thousand; the 1001st symbol resizes the vector
    // to 2001.
    if (n > 1000 && n % 1000 == 1) Resize(FSymbols, n + 1000);
    FSymbols[static_cast<std::size_t>(n - 1)] = SymbolFromAttributes(attributes);
    FNEntries = n;
  }
  return true;
}

}  // namespace vek
