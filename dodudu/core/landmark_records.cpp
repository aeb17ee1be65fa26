/*
 * Names the landmark symbol kinds and builds the starting records for a landmark and for a symbol.
 */
#include <vek/dodudu/landmark_records.h>

namespace vek {

const std::array<std::string, 10> LMTypeNames = {"Plus",    "Square",   "Triangle", "Circle", "ArrowFrom",
                                                 "ArrowTo", "CrossBox", "Spade",    "Cross",  "User-Defined"};

std::string LMTypeName(TLandMarkElement kind) {
  const auto ordinal = static_cast<std::size_t>(kind);
  // An ordinal past the table's end prints as its number, so kind 12 becomes "12".
  return ordinal < LMTypeNames.size() ? LMTypeNames[ordinal] : std::to_string(ordinal);
}

TLandMark InitialLandMarkDefault() {
  TLandMark lm;
  lm.SymbolProps = {TLandMarkElement::lmCross, 7, 0xFF0000, 0xFFFFFF, false, 0, 10};
  lm.Caption.Size = 8;
  lm.Caption.FontName = "MS Sans Serif";
  lm.Caption.FGColor = 0;
  lm.Caption.BGColor = 0xFFFFFF;
  lm.Caption.Transparent = true;
  lm.Caption.dx = 0;
  lm.Caption.dy = 8;
  lm.Caption.Direction = 0;
  lm.Caption.HAlignment = TAlignment::taCenter;
  lm.Caption.VAlignment = static_cast<TVerticalAlignment>(0);
  return lm;
}

TSymbol DefaultSymbolRecord() {
  TSymbol s;
  s.Properties = {TLandMarkElement::lmCross, 8, 0x000000, 0x0000FF, false, 90, 40};
  return s;
}

}  // namespace vek
