// The map control's calibration operations: forwarded to its TMapCalibration, with the
// calibration file property and the loading of the map image a calibration block names.

#include <vek/dodudu/dodudu.h>

#include <vek/support/file_names.h>

namespace vek {

namespace {

// True for a name that does not depend on the current folder ("/x", "\x", "C:x").
bool IsAbsoluteName(std::string_view name) {
  // Any colon counts, not only a drive prefix, so "a:b" is also treated as absolute; an empty name
  // is relative.
  return (!name.empty() && IsPathSeparator(name.front())) || name.find(':') != std::string_view::npos;
}

}  // namespace

// Only an existing file is stored and loaded, with an empty DataID; for a missing one FCalDatName
// keeps its old value, the map image name and size are cleared, and the control is repainted.
void TDodUdu::SetCalDatName(const std::string& Value) {
  if (FileExistsResolved(Value)) {
    FCalDatName = Value;
    LoadCalDataFromXML(Value, "");
    return;
  }
  FCalibration.SetMapImageName({});
  FCalibration.SetMapImageSize(0, 0);
  Paint();
}

void TDodUdu::LoadMapNamedByCalibration(const std::string& MapFName) {
  std::string name = MapFName;
  // A relative name gets the calibration file's folder in front only when it does not resolve as
  // given but does resolve there. FCalDatFolder is filled by the file-name overload of
  // LoadCalDataFromXML while it loads. This method is reached from the map-name callback set in
  // the constructor.
  if (!FCalDatFolder.empty() && !IsAbsoluteName(name) && !FileExistsResolved(name) &&
      FileExistsResolved(FCalDatFolder + name))
    name = FCalDatFolder + name;
  SetMapImgName(name);
}

bool TDodUdu::ReadCalDataFromOpenXMLFile(TTextFile& file, std::string_view DataID) {
  bool result = false;
  // The read runs inside WithoutRepaint and one Paint follows whatever the result, so the control
  // is redrawn once after it.
  WithoutRepaint([&] { result = FCalibration.ReadCalDataFromOpenXMLFile(file, DataID); });
  Paint();
  return result;
}

bool TDodUdu::LoadCalDataFromXML(std::string_view FName, std::string_view DataID) {
  // The guard clears FCalDatFolder on every exit, including an exception from the load, so a later
  // map name is not resolved against this file's folder.
  struct Folder {
    std::string& folder;
    ~Folder() { folder.clear(); }
  } folder{FCalDatFolder};
  // Set before loading, since reading the calibration can call LoadMapNamedByCalibration, which
  // resolves relative map names against this folder.
  FCalDatFolder = ExtractFilePath(FName);
  bool result = false;
  WithoutRepaint([&] { result = FCalibration.LoadCalDataFromXML(FName, DataID); });
  Paint();
  return result;
}

// No folder is set here, so a map name read from the stream is used only as given.
bool TDodUdu::LoadCalDataFromXML(TStream& InStream, std::string_view DataID) {
  bool result = false;
  WithoutRepaint([&] { result = FCalibration.LoadCalDataFromXML(InStream, DataID); });
  Paint();
  return result;
}

// The writing and saving methods forward directly with no Paint, unlike the loading ones.
void TDodUdu::WriteCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID) {
  FCalibration.WriteCalDataToOpenXMLFile(file, declaration, DataID);
}
void TDodUdu::SaveCalDataAsXML(std::string_view FileName, std::string_view DataID) {
  FCalibration.SaveCalDataAsXML(FileName, DataID);
}
void TDodUdu::SaveCalDataAsXML(TStream& OutStream, std::string_view DataID) {
  FCalibration.SaveCalDataAsXML(OutStream, DataID);
}

// ---- calibration input ----

bool TDodUdu::AddCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX, std::int32_t PixPosY) {
  // Adding and removing points forwards straight to FCalibration, with no WithoutRepaint or Paint
  // here; the result is FCalibration's.
  return FCalibration.AddCalibPoint(GratLineKind, LineValue, PixPosX, PixPosY);
}
bool TDodUdu::AddCalibPoint(double Latit, double Longit, std::int32_t PixPosX, std::int32_t PixPosY) {
  return FCalibration.AddCalibPoint(Latit, Longit, PixPosX, PixPosY);
}
bool TDodUdu::AddCalibPoint(double Northing, double Easting, std::int32_t Zone, THemisphere Hemisphere,
                            std::int32_t PixPosX, std::int32_t PixPosY) {
  return FCalibration.AddCalibPoint(Northing, Easting, Zone, Hemisphere, PixPosX, PixPosY);
}
bool TDodUdu::RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX,
                               std::int32_t PixPosY) {
  return FCalibration.RemoveCalibPoint(GratLineKind, LineValue, PixPosX, PixPosY);
}
bool TDodUdu::RemoveCalibPoint(std::int32_t PixPosX, std::int32_t PixPosY) {
  return FCalibration.RemoveCalibPoint(PixPosX, PixPosY);
}
void TDodUdu::RestoreLastDeletedCalPoint() { FCalibration.RestoreLastDeletedCalPoint(); }
void TDodUdu::ClearCalibData() { FCalibration.ClearCalibData(); }

// ---- conversions ----

double TDodUdu::CalcLatitude(std::int32_t x, std::int32_t y, bool& valid) const {
  // valid is the calibration's out flag; the returned value is meaningful only when it is set.
  return FCalibration.CalcLatitude(x, y, valid);
}
double TDodUdu::CalcLatitude(TPoint APoint, bool& valid) const { return FCalibration.CalcLatitude(APoint, valid); }
double TDodUdu::CalcLongitude(std::int32_t x, std::int32_t y, bool& valid) const {
  return FCalibration.CalcLongitude(x, y, valid);
}
double TDodUdu::CalcLongitude(TPoint APoint, bool& valid) const { return FCalibration.CalcLongitude(APoint, valid); }
bool TDodUdu::CalcPixelCoords(double Lat, double Long, std::int32_t& x, std::int32_t& y) const {
  return FCalibration.CalcPixelCoords(Lat, Long, x, y);
}
bool TDodUdu::CalcPixelCoordsUTM(double Northing, double Easting, std::int32_t& x, std::int32_t& y) const {
  return FCalibration.CalcPixelCoordsUTM(Northing, Easting, x, y);
}
std::int32_t TDodUdu::CalcUTMyFromNorthingX(double N, std::int32_t x) const {
  return FCalibration.CalcUTMyFromNorthingX(N, x);
}
std::int32_t TDodUdu::CalcUTMxFromEastingY(double E, std::int32_t y) const {
  return FCalibration.CalcUTMxFromEastingY(E, y);
}
void TDodUdu::CalcExtentsAndResolution() { FCalibration.CalcExtentsAndResolution(); }
bool TDodUdu::IsPositionWithinMap(double Latit, double Longit) const {
  return FCalibration.IsPositionWithinMap(Latit, Longit);
}
void TDodUdu::RecalcCalibration() { FCalibration.RecalcCalibration(); }
void TDodUdu::CalibQuality(double& QualX, double& QualY) const { FCalibration.CalibQuality(QualX, QualY); }

}  // namespace vek
