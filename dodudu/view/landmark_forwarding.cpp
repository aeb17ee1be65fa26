// The map control's landmark operations, forwarded to its TLandMarkList (which repaints the
// control through the link the constructor installs).

#include <vek/dodudu/dodudu.h>

namespace vek {

// Each overload passes its arguments unchanged to the list's overload of the same name, so the
// fields an overload leaves out get whatever the list's overload gives them.
void TDodUdu::AddLandMark(double Lat, double Long, double Altitude) { FLandMarks.AddLandMark(Lat, Long, Altitude); }
void TDodUdu::AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time) {
  FLandMarks.AddLandMark(Lat, Long, Altitude, Identifier, Time);
}
void TDodUdu::AddLandMark(double Lat, double Long, double Altitude, std::string_view CaptionText,
                          std::int32_t CaptionSize, TColor CaptionColor) {
  FLandMarks.AddLandMark(Lat, Long, Altitude, CaptionText, CaptionSize, CaptionColor);
}
void TDodUdu::AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time,
                          std::string_view CaptionText, std::int32_t CaptionSize, TColor CaptionColor) {
  FLandMarks.AddLandMark(Lat, Long, Altitude, Identifier, Time, CaptionText, CaptionSize, CaptionColor);
}
// ClassFlag is a byte here, while the removal and search overloads below take the class as a
// 32-bit integer.
void TDodUdu::AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element, std::uint8_t ClassFlag,
                          std::string_view Identifier, TDateTime Time, std::int32_t Tag, TColor ColorFG, TColor ColorBG,
                          std::int32_t Size, bool Transparent, std::int32_t Direction, std::int32_t Length) {
  FLandMarks.AddLandMark(Lat, Long, Altitude, Element, ClassFlag, Identifier, Time, Tag, ColorFG, ColorBG, Size,
                         Transparent, Direction, Length);
}

// Each removal returns whatever the list's removal returns; the control adds no repaint of its own
// in any of them.
std::int32_t TDodUdu::RemoveLandMark(std::int32_t LmIndex) { return FLandMarks.RemoveLandMark(LmIndex); }
std::int32_t TDodUdu::RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag) {
  return FLandMarks.RemoveLandMark(Lat, Long, ClassFlag);
}
std::int32_t TDodUdu::RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag, double Radius) {
  return FLandMarks.RemoveLandMark(Lat, Long, ClassFlag, Radius);
}
std::int32_t TDodUdu::RemoveLandMark(const TRectDouble& Rect, std::int32_t ClassFlag) {
  return FLandMarks.RemoveLandMark(Rect, ClassFlag);
}
void TDodUdu::RemoveLastLandMark() { FLandMarks.RemoveLastLandMark(); }
void TDodUdu::RemoveAllLandMarks() { FLandMarks.RemoveAllLandMarks(); }
void TDodUdu::RemoveAllLandMarks(std::uint8_t ClassFlag) { FLandMarks.RemoveAllLandMarks(ClassFlag); }
std::int32_t TDodUdu::FindLandMark(double Lat, double Long, std::int32_t ClassFlag) const {
  return FLandMarks.FindLandMark(Lat, Long, ClassFlag);
}

void TDodUdu::SetLandMarkData(std::int32_t i, const TLandMark& LandMark) { FLandMarks.SetLandMarkData(i, LandMark); }
// When painting, the control tests each class with LMClassVisible, for the sampled landmarks and
// for the highlighted one alike.
void TDodUdu::SetClassVisibility(std::uint8_t i, bool value) { FLandMarks.SetClassVisibility(i, value); }
// When painting, the highlighted landmark is read as a 1-based index: a HighLightLandMark value
// below 1 or above the count draws no highlight.
void TDodUdu::SetHighLM(std::int32_t i) { FLandMarks.SetHighLM(i); }
void TDodUdu::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
  FLandMarks.SetHighLightProperties(ColorFG, ColorBG, Transparent);
}
void TDodUdu::SetRandSampleLimit(std::int32_t n) { FLandMarks.SetRandSampleLimit(n); }

// Unlike the reader below, this calls no Paint of its own.
bool TDodUdu::LoadLandMarks(std::string_view FName, std::string_view DataID) {
  return FLandMarks.LoadLandMarks(FName, DataID);
}
bool TDodUdu::ReadLandMarksFromOpenXMLFile(TTextFile& F, std::string_view DataID) {
  // The list reads first; the control then repaints whether or not reading succeeded and returns
  // the reader's result.
  const bool result = FLandMarks.ReadLandMarksFromOpenXMLFile(F, DataID);
  Paint();
  return result;
}
// Both writers are const, so neither the list nor the picture changes by saving.
void TDodUdu::SaveLandmarks(std::string_view FileName, std::string_view DataID) const {
  FLandMarks.SaveLandmarks(FileName, DataID);
}
void TDodUdu::WriteLandMarksToOpenXMLFile(TTextFile& F, bool Declaration, std::string_view DataID) const {
  FLandMarks.WriteLandMarksToOpenXMLFile(F, Declaration, DataID);
}

}  // namespace vek
