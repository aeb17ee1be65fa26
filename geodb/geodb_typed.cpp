// The typed adds and replaces: each fixes the item kind and maps its arguments to AddData,
// ReplaceData or the file form of a BLOB.

#include <vek/geodb/geodb.h>
#include <vek/support/errors.h>

#include <limits>

#include "item_record.h"

namespace vek {
namespace {

const TMetaInfo kNoMetaInfo{};  // passed for kinds without meta information; never stored

}  // namespace

// Each typed add fixes the item kind, passes no meta info and no BLOB, and returns what AddData
// returns: the new entry number, or -1 when no database file name is set. Border and City let the
// caller choose ClosedLine.
std::int32_t TGeoDB::AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
                               std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                               float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, ClosedLine, TgdbItem::gitBorder, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

std::int32_t TGeoDB::AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
                             std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                             float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, ClosedLine, TgdbItem::gitCity, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// A lake is always passed as closed; BasicRecord keeps the flag only if gitLake is a polygon kind.
std::int32_t TGeoDB::AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                             float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                             std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, true, TgdbItem::gitLake, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// River, Road and Route are always passed as open lines.
std::int32_t TGeoDB::AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                              float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                              std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, false, TgdbItem::gitRiver, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

std::int32_t TGeoDB::AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                             float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                             std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, false, TgdbItem::gitRoad, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

std::int32_t TGeoDB::AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                              float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                              std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, Polygon, false, TgdbItem::gitRoute, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// A town is a single point: an empty polygon, and a box with LatLow == LatHigh and LongLow ==
// LongHigh. Its largest side is therefore 0, so BuildBoxOrder puts it in the first tier, whose
// limit is 0.25 degrees.
std::int32_t TGeoDB::AddTown(const TgdbName& Name, TDateTime Date, std::int32_t StateFlag, const TSCoords& Location,
                             float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  return AddData(Name, {}, false, TgdbItem::gitTown, ClassNumber, Date, StateFlag, Location.Latit, Location.Latit,
                 Location.Longit, Location.Longit, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// The stored name is FileName with its path stripped by StoreFromFile, which also sets the meta
// info's FilePath to FileName. The empty name given to BasicRecord is overwritten there.
std::int32_t TGeoDB::AddBLOB(const std::string& FileName, TDateTime Date, std::int32_t StateFlag, float LatLow,
                             float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                             std::int32_t UserTag, const TMetaInfo& MInfo) {
  return StoreFromFile(0, FileName, FileName,
                       gdb::BasicRecord({}, TgdbItem::gitBLOB, false, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                                        LongLow, LongHigh, Altitude, UserTag),
                       MInfo);
}

// As above, but the stored name is taken from FNameInDB, with any path stripped. The content is
// still read from FileName.
std::int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB, TDateTime Date,
                             std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                             float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag, const TMetaInfo& MInfo) {
  return StoreFromFile(0, FileName, FNameInDB,
                       gdb::BasicRecord({}, TgdbItem::gitBLOB, false, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                                        LongLow, LongHigh, Altitude, UserTag),
                       MInfo);
}

// Adds the file first, then rewrites the stored FilePath to OrgFilePath through a second update.
// It does so only when the add returned an entry and its meta info could be read; on -1 or 0 the
// result is returned unchanged.
std::int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB, const std::string& OrgFilePath,
                             TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                             float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag,
                             const TMetaInfo& MInfo) {
  const std::int32_t entry = AddBLOB(FileName, FNameInDB, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude,
                                     ClassNumber, UserTag, MInfo);
  TMetaInfo meta;
  if (entry > 0 && GetMetaInfo(entry, meta)) {
    meta.FilePath.Assign(OrgFilePath);
    UpdateMetaInfo(entry, meta);
  }
  return entry;
}

// Content is taken from memory (FromFile false), and Name is stored as given, without path
// stripping.
std::int32_t TGeoDB::AddBLOB(const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow,
                             float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                             std::int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData,
                             std::int32_t SizeOfBLOBData) {
  return AddData(TgdbName::FromString(Name), {}, false, TgdbItem::gitBLOB, ClassNumber, Date, StateFlag, LatLow,
                 LatHigh, LongLow, LongHigh, Altitude, UserTag, MInfo, PBLOBData, SizeOfBLOBData, false);
}

// BlobStreamSize rejects a stream too large for a std::int32_t before its memory is handed on as
// the BLOB content.
std::int32_t TGeoDB::AddBLOB(const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow,
                             float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                             std::int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data) {
  return AddBLOB(Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude, ClassNumber, UserTag, MInfo,
                 Data.Memory(), BlobStreamSize("AddData", Data));
}

// Each typed replace fixes the item kind and calls ReplaceData, which ignores an entry outside
// 1..NumEntries() or a missing database file name. The stored ID is always kept.
void TGeoDB::ReplaceBorder(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                           TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                           float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, ClosedLine, TgdbItem::gitBorder, ClassNumber, Date, StateFlag, LatLow, LatHigh,
              LongLow, LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

void TGeoDB::ReplaceCity(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                         TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, ClosedLine, TgdbItem::gitCity, ClassNumber, Date, StateFlag, LatLow, LatHigh,
              LongLow, LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// As with AddLake, a lake replacement is always passed as closed.
void TGeoDB::ReplaceLake(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                         std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, true, TgdbItem::gitLake, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

void TGeoDB::ReplaceRiver(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                          std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                          float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, false, TgdbItem::gitRiver, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

void TGeoDB::ReplaceRoad(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                         std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, false, TgdbItem::gitRoad, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

void TGeoDB::ReplaceRoute(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                          std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                          float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, Polygon, false, TgdbItem::gitRoute, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// As with AddTown, the replacement is a single point with a zero-size box and no polygon.
void TGeoDB::ReplaceTown(std::int32_t DBEntry, const TgdbName& Name, TDateTime Date, std::int32_t StateFlag,
                         const TSCoords& Location, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag) {
  ReplaceData(DBEntry, Name, {}, false, TgdbItem::gitTown, ClassNumber, Date, StateFlag, Location.Latit, Location.Latit,
              Location.Longit, Location.Longit, Altitude, UserTag, kNoMetaInfo, nullptr, 0, false);
}

// The entry number is passed to StoreFromFile, which treats 0 as an add. Any other out-of-range
// entry makes StoreFromFile return 0, which is discarded here.
void TGeoDB::ReplaceBLOB(std::int32_t DBEntry, const std::string& FileName, TDateTime Date, std::int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         std::uint8_t ClassNumber, std::int32_t UserTag, const TMetaInfo& MInfo) {
  if (DBEntry == 0) return;  // out of range (entry 0 would mean an add to StoreFromFile)
  StoreFromFile(DBEntry, FileName, FileName,
                gdb::BasicRecord({}, TgdbItem::gitBLOB, false, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                                 LongHigh, Altitude, UserTag),
                MInfo);
}

// Replaces with content from memory. An invalid entry is ignored by ReplaceData, and invalid BLOB
// data makes StoreItem throw.
void TGeoDB::ReplaceBLOB(std::int32_t DBEntry, const std::string& Name, TDateTime Date, std::int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         std::uint8_t ClassNumber, std::int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData,
                         std::int32_t SizeOfBLOBData) {
  ReplaceData(DBEntry, TgdbName::FromString(Name), {}, false, TgdbItem::gitBLOB, ClassNumber, Date, StateFlag, LatLow,
              LatHigh, LongLow, LongHigh, Altitude, UserTag, MInfo, PBLOBData, SizeOfBLOBData, false);
}

void TGeoDB::ReplaceBLOB(std::int32_t DBEntry, const std::string& Name, TDateTime Date, std::int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         std::uint8_t ClassNumber, std::int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data) {
  ReplaceBLOB(DBEntry, Name, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude, ClassNumber, UserTag, MInfo,
              Data.Memory(), BlobStreamSize("ReplaceData", Data));
}

// The size check is skipped when no database file name is set, because AddData and ReplaceData
// then return before the size is used.
std::int32_t TGeoDB::BlobStreamSize(const char* Operation, TMemoryStream& Data) const {
  if (!FNameGDD.empty() && Data.Size() > std::numeric_limits<std::int32_t>::max())
    throw EVEKGeoDBError(
        ComponentMessage(Name(), std::string(Operation) + ": the BLOB is larger than 2147483647 bytes."));
  return static_cast<std::int32_t>(Data.Size());
}

}  // namespace vek
