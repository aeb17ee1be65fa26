// Storing items: AddData and ReplaceData, which every typed add and replace calls.

#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/date_time.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>
#include <vek/support/rounding.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "database_examination.h"
#include "database_files.h"
#include "item_record.h"

namespace vek {

/// Where a BLOB's content comes from: a file, or bytes in memory.
struct TGeoDB::TPayload {
  // Read only when SourceFile is null: AppendBlob writes MemorySize bytes starting here, and
  // StoreItem rejects a negative size, or a null pointer with a size above zero.
  const void* Memory = nullptr;
  std::int32_t MemorySize = 0;
  // When set, the content is streamed from this file and Memory and MemorySize are ignored; it
  // points to a string owned by the caller, which must outlive the StoreItem call.
  const std::string* SourceFile = nullptr;
};

namespace {

constexpr std::int64_t kBlockSize = 16384;  // payloads are streamed through blocks of this size
// Entry counts, item IDs, point counts, BLOB sizes and data offsets are all stored as
// std::int32_t, so each is checked against this bound before it is narrowed.
constexpr std::int64_t kMaxInteger = std::numeric_limits<std::int32_t>::max();

}  // namespace

namespace gdb {

// Fills every byte of Data with spaces, then copies the name over the front and keeps its length;
// a name "Rhine" becomes five letters followed by spaces, which is why SearchData strips trailing
// spaces before comparing.
TgdbName PaddedName(const TgdbName& name) {
  TgdbName padded;
  std::memset(padded.Data, ' ', sizeof padded.Data);
  const std::string_view bytes = name.Bytes();
  std::memcpy(padded.Data, bytes.data(), bytes.size());
  padded.Len = static_cast<std::uint8_t>(bytes.size());
  return padded;
}

// Builds a record with no stored data yet (BlobOffset -1). ItemId, NumPoints and Size keep their
// defaults; StoreItem, AppendPoints and AppendBlob fill them. Closed is set only for polygon
// kinds, so a closed flag passed for a town or BLOB is dropped.
TgdbData BasicRecord(const TgdbName& Name, TgdbItem ItemKind, bool ClosedLine, std::uint8_t ClassNumber, TDateTime Date,
                     std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                     std::int32_t UserTag) {
  TgdbData d;
  d.Name = PaddedName(Name);
  d.ItemKind = ItemKind;
  d.Closed = IsPolygonKind(ItemKind) && ClosedLine;
  d.ClassFlag = ClassNumber;
  d.Date = Date;
  d.StateFlag = StateFlag;
  d.LatLow = LatLow;
  d.LatHigh = LatHigh;
  d.LongLow = LongLow;
  d.LongHigh = LongHigh;
  d.Altitude = Altitude;
  d.Tag = UserTag;
  d.BlobOffset = -1;
  return d;
}

}  // namespace gdb

// Returns -1 when no database file name is set; otherwise returns the new 1-based entry number
// from StoreItem, or throws.
std::int32_t TGeoDB::AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TgdbItem ItemKind,
                             std::uint8_t ClassNumber, TDateTime Date, std::int32_t StateFlag, float LatLow,
                             float LatHigh, float LongLow, float LongHigh, float Altitude, std::int32_t UserTag,
                             const TMetaInfo& MInfo, const void* PBLOBData, std::int32_t SizeOfBLOBData,
                             bool FromFile) {
  if (FNameGDD.empty()) return -1;
  // The path string is kept in a local because the payload only points to it; it stays alive until
  // StoreItem returns.
  const std::string source = FromFile ? MInfo.FilePath.ToString() : std::string();
  const TPayload payload{PBLOBData, SizeOfBLOBData, FromFile ? &source : nullptr};
  return StoreItem("AddData", 0,
                   gdb::BasicRecord(Name, ItemKind, ClosedLine, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                                    LongHigh, Altitude, UserTag),
                   Polygon, MInfo, payload);
}

void TGeoDB::ReplaceData(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                         TgdbItem ItemKind, std::uint8_t ClassNumber, TDateTime Date, std::int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         std::int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData,
                         std::int32_t SizeOfBLOBData, bool FromFile) {
  // An entry outside 1..NumEntries() is ignored without an error, unlike the failures inside
  // StoreItem, which throw.
  if (FNameGDD.empty() || DBEntry < 1 || DBEntry > NumEntries()) return;
  const std::string source = FromFile ? MInfo.FilePath.ToString() : std::string();
  const TPayload payload{PBLOBData, SizeOfBLOBData, FromFile ? &source : nullptr};
  StoreItem("ReplaceData", DBEntry,
            gdb::BasicRecord(Name, ItemKind, ClosedLine, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                             LongHigh, Altitude, UserTag),
            Polygon, MInfo, payload);
}

// The caller's record is rebuilt through BasicRecord, so its name is padded, Closed is normalised
// and any BlobOffset it holds is replaced.
std::int32_t TGeoDB::AddRecord(const TgdbData& Basics, const TgdbPolygon& Polygon, const TMetaInfo& MInfo,
                               const void* PBLOBData, std::int32_t SizeOfBLOBData) {
  if (FNameGDD.empty()) return -1;
  TgdbData record =
      gdb::BasicRecord(Basics.Name, Basics.ItemKind, Basics.Closed, Basics.ClassFlag, Basics.Date, Basics.StateFlag,
                       Basics.LatLow, Basics.LatHigh, Basics.LongLow, Basics.LongHigh, Basics.Altitude, Basics.Tag);
  // A zero or negative ID becomes 0, and StoreItem then allocates a fresh ID; a positive ID is
  // kept and checked for clashes.
  record.ItemId = std::max(Basics.ItemId, 0);
  return StoreItem("AddRecord", 0, record, Polygon, MInfo, TPayload{PBLOBData, SizeOfBLOBData, nullptr});
}

// For polygon kinds only the points are checked, because AppendPoints later replaces the box with
// one computed from them; for other kinds the four box edges are checked. An empty polygon passes.
void TGeoDB::CheckFinite(const char* Operation, const TgdbData& Record, const TgdbPolygon& Polygon) const {
  bool finite = true;
  if (IsPolygonKind(Record.ItemKind)) {
    for (const TSCoords& p : Polygon) finite = finite && std::isfinite(p.Latit) && std::isfinite(p.Longit);
  } else {
    for (float edge : {Record.LatLow, Record.LatHigh, Record.LongLow, Record.LongHigh})
      finite = finite && std::isfinite(edge);
  }
  if (!finite)
    throw EVEKGeoDBError(
        ComponentMessage(Name(), std::string(Operation) + ": a position or box edge is not a finite number."));
}

std::int32_t TGeoDB::StoreFromFile(std::int32_t DBEntry, const std::string& FileName, const std::string& NameInDB,
                                   const TgdbData& Basics, const TMetaInfo& MInfo) {
  if (FNameGDD.empty()) return -1;
  // A replace of an entry that does not exist returns 0; entry 0 selects an add.
  if (DBEntry != 0 && (DBEntry < 1 || DBEntry > NumEntries())) return 0;
  TMetaInfo meta = MInfo;
  meta.FilePath.Assign(FileName);
  TgdbData record = Basics;
  record.Name = gdb::PaddedName(TgdbName::FromString(StripPath(NameInDB)));
  // The content is read from FileName itself: the stored FilePath may be cut or hold '?'.
  const TPayload payload{nullptr, 0, &FileName};
  return StoreItem(DBEntry == 0 ? "AddData" : "ReplaceData", DBEntry, record, {}, meta, payload);
}

// Validates the input, takes access, settles the item ID, appends points or BLOB content to the
// data file, and writes the item record. Only after all file writes succeed are FSumData and the
// indexes updated, so a throw leaves the in-memory state unchanged.
std::int32_t TGeoDB::StoreItem(const char* Operation, std::int32_t DBEntry, TgdbData Record, const TgdbPolygon& Polygon,
                               const TMetaInfo& MInfo, const TPayload& Payload) {
  const bool add = DBEntry == 0;
  auto fail = [&](const char* text) {
    throw EVEKGeoDBError(ComponentMessage(Name(), std::string(Operation) + ": " + text));
  };
  // A memory BLOB of size 0 may have a null pointer; a file BLOB is checked when its file is
  // opened instead.
  if (Record.ItemKind == TgdbItem::gitBLOB && Payload.SourceFile == nullptr &&
      (Payload.MemorySize < 0 || (Payload.MemorySize > 0 && Payload.Memory == nullptr)))
    fail("invalid BLOB data.");
  // NumPoints is stored as a std::int32_t.
  if (IsPolygonKind(Record.ItemKind) && Polygon.size() > static_cast<std::size_t>(kMaxInteger))
    fail("the data file cannot grow beyond 2 GiB.");

  CheckFinite(Operation, Record, Polygon);

  TAccess access(*this, Operation, true, add ? nullptr : &DBEntry);
  Progress(0);
  // FHighestStoredID is checked first, so the search by ID runs only when the requested ID could
  // already be in use.
  if (add && Record.ItemId > 0) {  // an ID the caller keeps
    if (Record.ItemId <= FHighestStoredID && SearchForItemID(Record.ItemId) != 0)
      fail(("item ID " + std::to_string(Record.ItemId) + " is taken.").c_str());
    if (Record.ItemId > FSystemData.HighestID) {
      FSystemData.HighestID = Record.ItemId;
      WriteHeader(Operation);
    }
  } else if (add) {
    // Checked before the increment, so HighestID never overflows past the int32 maximum.
    if (FSystemData.HighestID >= kMaxInteger) fail("no item ID left.");
    ++FSystemData.HighestID;  // written before the item is stored: no ID is handed out twice
    WriteHeader(Operation);
    Record.ItemId = FSystemData.HighestID;
  } else {
    // A replace keeps the ID of the entry it overwrites.
    Record.ItemId = FSumData[static_cast<std::size_t>(DBEntry - 1)].ItemId;
  }
  // Any failure while writing releases the held files and rethrows. Data already appended to the
  // data file stays there, but no record refers to it.
  try {
    if (IsPolygonKind(Record.ItemKind))
      AppendPoints(Operation, Record, Polygon);
    else if (Record.ItemKind == TgdbItem::gitBLOB)
      AppendBlob(Operation, Record, MInfo, Payload);
    // The new record goes at the end of the item file: with 3 entries it is written at offset 3 *
    // gdbDataSize, and it becomes entry 4.
    if (add) {  // a record cut short by a crash is rolled back by the next open
      std::uint8_t bytes[gdbDataSize];
      EncodeGdbData(Record, bytes);
      TFileStream& items = ItemFile();
      items.Seek(std::int64_t{NumEntries()} * gdbDataSize, soFromBeginning);
      items.WriteBuffer(bytes, gdbDataSize);
      items.Flush();
    } else {
      ChangeItemFile({DBEntry - 1, NumEntries(), Record});
    }
  } catch (...) {
    ReleaseHeldFiles();
    throw;
  }
  // FDataEnd grows to cover this record's data; AppendOffset later compares it with the data file
  // size.
  FHighestStoredID = std::max(FHighestStoredID, Record.ItemId);
  FDataEnd = std::max(FDataEnd, gdb::ReferencedDataEnd({Record}));
  if (add) {
    FSumData.push_back(Record);
    // NumEntries() already counts the pushed record, so it is the new entry's number.
    AppendToIndexes(NumEntries(), Record);
  } else {
    FSumData[static_cast<std::size_t>(DBEntry - 1)] = Record;
    // The old index entries are removed before the new ones are added, so the entry is never
    // listed twice.
    RemoveIndexEntries(DBEntry);
    AppendToIndexes(DBEntry, Record);
  }
  // The in-memory state is updated even when SaveIndexesUnlessLazy defers the write to disk.
  SaveIndexesUnlessLazy();
  Progress(100);
  return add ? NumEntries() : DBEntry;
}

std::int64_t TGeoDB::AppendOffset(const char* Operation, TFileStream& Data) {
  const std::int64_t size = Data.Size();
  // A data file cut short before the data its records refer to: what is appended now would fill
  // their ranges and make them look whole. They stay flagged until they are set aside.
  if (size < FDataEnd)
    throw EVEKGeoDBError(ComponentMessage(
        Name(), std::string(Operation) +
                    ": the data file ends before the data of damaged entries; set them aside first (check --repair)."));
  // The offset is never below gdbSystemDataSize, so an empty data file (size 0) gets its first
  // data at offset gdbSystemDataSize and never over the system area at the front.
  const std::int64_t offset = std::max(size, gdbSystemDataSize);
  // BlobOffset is a std::int32_t, so data can only start at offsets up to 2147483647.
  if (offset > kMaxInteger)
    throw EVEKGeoDBError(
        ComponentMessage(Name(), std::string(Operation) + ": the data file cannot grow beyond 2 GiB."));
  Data.Seek(offset, soFromBeginning);
  return offset;
}

// The caller's box is replaced by the bounds of the points. Each edge starts at the opposite
// limit, so for an empty polygon the box stays inverted (LatLow 90 > LatHigh -90); BuildBoxOrder
// then places it in no tier and SearchBox never returns it.
void TGeoDB::AppendPoints(const char* Operation, TgdbData& Record, const TgdbPolygon& Polygon) {
  Record.LatLow = 90;
  Record.LatHigh = -90;
  Record.LongLow = 180;
  Record.LongHigh = -180;
  for (const TSCoords& p : Polygon) {
    if (p.Latit < Record.LatLow) Record.LatLow = p.Latit;
    if (p.Latit > Record.LatHigh) Record.LatHigh = p.Latit;
    if (p.Longit < Record.LongLow) Record.LongLow = p.Longit;
    if (p.Longit > Record.LongHigh) Record.LongHigh = p.Longit;
  }
  TFileStream& data = DataFile();
  Record.NumPoints = static_cast<std::int32_t>(Polygon.size());
  Record.BlobOffset = static_cast<std::int32_t>(AppendOffset(Operation, data));
  // Progress is reported before each point is written, so it reaches at most (n-1)*100/n here;
  // StoreItem reports 100 at the end.
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    std::uint8_t bytes[gdbPointSize];
    EncodeSCoords(Polygon[i], bytes);
    data.WriteBuffer(bytes, gdbPointSize);
    Progress(RoundInt(static_cast<double>(i) * 100.0 / static_cast<double>(Polygon.size())));
  }
  data.Flush();
}

void TGeoDB::AppendBlob(const char* Operation, TgdbData& Record, const TMetaInfo& MInfo, const TPayload& Payload) {
  std::uint8_t meta[gdbMetaInfoSize];
  EncodeMetaInfo(MInfo, meta);
  TFileStream& data = DataFile();
  if (Payload.SourceFile != nullptr) {
    const std::string& source = *Payload.SourceFile;
    // When the file exists, the file's own timestamp replaces the date the caller passed.
    if (FileExistsResolved(source)) Record.Date = FileDateTime(source);
    // If the source cannot be opened or is too large, the data file has not been changed yet.
    TFileStream in(source, TFileMode::fmOpenRead);  // opened before anything is appended
    const std::int64_t length = in.Size();
    if (length > kMaxInteger)
      throw EVEKGeoDBError(
          ComponentMessage(Name(), std::string(Operation) + ": the BLOB is larger than 2147483647 bytes."));
    Record.Size = static_cast<std::int32_t>(length);
    Record.BlobOffset = static_cast<std::int32_t>(AppendOffset(Operation, data));
    data.WriteBuffer(meta, gdbMetaInfoSize);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kBlockSize));
    for (std::int64_t copied = 0; copied < length;) {
      const std::int64_t n = std::min(kBlockSize, length - copied);
      in.ReadBuffer(block.data(), n);
      data.WriteBuffer(block.data(), n);
      copied += n;
      Progress(RoundInt(static_cast<double>(copied) * 100.0 / static_cast<double>(length)));
    }
  } else {
    // Whole blocks first, then the remainder. For 40000 bytes the loop writes two blocks of 16384
    // (k = 0, 1), and the last write at k = 2 covers 40000 - 32768 = 7232 bytes. For 0 bytes, or
    // an exact multiple of the block size, the last write covers 0 bytes.
    const std::int64_t size = Payload.MemorySize;
    Record.Size = Payload.MemorySize;
    Record.BlobOffset = static_cast<std::int32_t>(AppendOffset(Operation, data));
    data.WriteBuffer(meta, gdbMetaInfoSize);
    const auto* bytes = static_cast<const std::uint8_t*>(Payload.Memory);
    std::int64_t k = 0;
    for (; (k + 1) * kBlockSize <= size; ++k) {
      data.WriteBuffer(bytes + k * kBlockSize, kBlockSize);
      Progress(RoundInt(static_cast<double>((k + 1) * kBlockSize) * 100.0 / static_cast<double>(size)));
    }
    data.WriteBuffer(bytes + k * kBlockSize, size - k * kBlockSize);  // the last partial block: no report
  }
  data.Flush();
}

}  // namespace vek
