// Reading payloads back: the points of polygon items and the meta information and content of BLOBs.

#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>
#include <vek/support/rounding.h>

#include <algorithm>

#include "database_examination.h"

namespace vek {
namespace {

// BLOBs are copied in blocks of this size, which bounds the buffer and sets how often progress is
// reported.
constexpr std::int64_t kBlockSize = 16384;

// The entry a retrieval addresses: DBEntry raised to 1, and its 0-based record.
std::int32_t AddressedEntry(std::int32_t DBEntry) { return std::max(DBEntry, 1); }
// An entry of 0 or less addresses entry 1. Example: -3 gives entry 1, record 0.
std::size_t AddressedRecord(std::int32_t DBEntry) { return static_cast<std::size_t>(AddressedEntry(DBEntry) - 1); }

// Progress of a BLOB copy: round(((n - remaining) / n) * 100), a negative ratio taken as 0.
std::int32_t CopyPercent(std::int64_t n, std::int64_t remaining) {
  // Example: n = 40000, after one block remaining = 23616. The ratio is 16384/40000 = 0.4096,
  // which reports 41. The copy loops only call this while n > 0.
  const double ratio = static_cast<double>(n - remaining) / static_cast<double>(n);
  return RoundInt(std::max(ratio, 0.0) * 100.0);
}

// Leaves the stream just past the meta info, where the BLOB content starts; the copy loops read on
// from there without seeking.
TMetaInfo ReadMetaInfo(TFileStream& data, std::int32_t offset) {
  std::uint8_t bytes[gdbMetaInfoSize];
  data.Seek(offset, soFromBeginning);
  data.ReadBuffer(bytes, gdbMetaInfoSize);
  return DecodeMetaInfo(bytes);
}

// A negative offset means a polygon without point data, so nothing is read for it.
bool ReadsPoints(const TgdbData& d) { return IsPolygonKind(d.ItemKind) && d.BlobOffset >= 0; }
bool ReadsBlob(const TgdbData& d) { return d.ItemKind == TgdbItem::gitBLOB; }

}  // namespace

// Tells TAccess whether the held data file can answer without the lock. That is the case when
// there is no record, when its kind reads no payload (the answer is false either way), or when the
// payload lies inside the held file.
bool TGeoDB::SnapshotAnswers(std::int32_t DBEntry, bool (*Reads)(const TgdbData&)) const {
  if (!FHeldGDD) return false;
  const std::size_t r = AddressedRecord(DBEntry);
  return r >= FSumData.size() || !Reads(FSumData[r]) || !gdb::PayloadInside(FSumData[r], FHeldGDD->Size());
}

// Always throws.
void TGeoDB::RaiseDamaged(const char* Operation, const char* What) const {
  throw EVEKGeoDBError(
      ComponentMessage(Name(), std::string(Operation) + ": the " + What + " lies beyond the end of the data file."));
}

bool TGeoDB::RetrievePolygon(std::int32_t DBEntry, TgdbPolygon& Polygon) {
  if (FNameGDD.empty()) return false;
  // The entry goes to TAccess by pointer. If another process changed the database, TAccess
  // reloads, moves the entry to the same item ID, and throws when the item is gone.
  std::int32_t entry = AddressedEntry(DBEntry);
  TAccess access(*this, "RetrievePolygon", false, &entry, SnapshotAnswers(entry, ReadsPoints));
  Progress(0);
  bool read = false;
  {
    TFileStream& data = DataFileForReading();
    const std::size_t r = AddressedRecord(entry);
    if (r < FSumData.size() && ReadsPoints(FSumData[r])) {
      const TgdbData& d = FSumData[r];
      if (!gdb::PayloadInside(d, data.Size())) RaiseDamaged("RetrievePolygon", "item's data");
      const auto n = static_cast<std::size_t>(d.NumPoints);
      std::vector<std::uint8_t> bytes(n * gdbPointSize);
      data.Seek(d.BlobOffset, soFromBeginning);
      data.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      TgdbPolygon points(n);
      // Progress comes about every 1%. n=250 gives step 3; n=50 gives step 1. The step is at least
      // 1, so the modulo is never by zero.
      const std::size_t step = n / 100 + 1;
      for (std::size_t i = 0; i < n; ++i) {
        points[i] = DecodeSCoords(bytes.data() + i * gdbPointSize);
        if ((i + 1) % step == 0) Progress(RoundInt(static_cast<double>(i + 1) * 100.0 / static_cast<double>(n)));
      }
      // The caller's polygon changes only after every point was read and decoded.
      Polygon = std::move(points);
      read = true;
    }
  }
  Progress(100);
  return read;
}

bool TGeoDB::RetrieveBLOB(std::int32_t DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo) {
  if (FNameGDD.empty()) return false;
  std::int32_t entry = AddressedEntry(DBEntry);
  TAccess access(*this, "RetrieveBLOB", false, &entry, SnapshotAnswers(entry, ReadsBlob));
  TFileStream& data = DataFileForReading();
  const std::size_t r = AddressedRecord(entry);
  if (r >= FSumData.size() || FSumData[r].ItemKind != TgdbItem::gitBLOB) return false;
  const TgdbData& d = FSumData[r];
  if (!gdb::PayloadInside(d, data.Size())) RaiseDamaged("RetrieveBLOB", "BLOB's data");
  Progress(0);
  MetaInfo = ReadMetaInfo(data, d.BlobOffset);
  const std::int64_t n = d.Size;
  std::string path = Filepath;
  // A missing file name, or a path ending in a separator, is completed with the item's name
  // reduced to 8.3-compliant characters. If that is still empty, the call throws.
  if (path.empty() || IsPathSeparator(path.back())) path += ReduceStringToFN83CompliantChars(d.Name.ToString());
  if (path.empty()) throw EVEKGeoDBError(ComponentMessage(Name(), "RetrieveBLOB: invalid filename."));
  TFileStream out(path, TFileMode::fmCreate);
  // For an empty BLOB the buffer is empty and the loop does not run, so an empty file is created.
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(kBlockSize, n)));  // no larger than the BLOB
  for (std::int64_t remaining = n; remaining > 0;) {
    const std::int64_t k = std::min(kBlockSize, remaining);
    data.ReadBuffer(block.data(), k);
    out.WriteBuffer(block.data(), k);
    remaining -= k;
    Progress(CopyPercent(n, remaining));
  }
  out.Flush();
  Progress(100);
  return true;
}

bool TGeoDB::RetrieveBLOB(std::int32_t DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, std::int32_t SizeOfBLOBData) {
  if (FNameGDD.empty()) return false;
  std::int32_t entry = AddressedEntry(DBEntry);
  TAccess access(*this, "RetrieveBLOB", false, &entry, SnapshotAnswers(entry, ReadsBlob));
  Progress(0);
  bool copied = false;
  {
    TFileStream& data = DataFileForReading();
    const std::size_t r = AddressedRecord(entry);
    if (r < FSumData.size() && FSumData[r].ItemKind == TgdbItem::gitBLOB) {
      const TgdbData& d = FSumData[r];
      if (!gdb::PayloadInside(d, data.Size())) RaiseDamaged("RetrieveBLOB", "BLOB's data");
      MetaInfo = ReadMetaInfo(data, d.BlobOffset);
      const std::int64_t n = d.Size;
      // A null buffer counts as no room. Any non-empty BLOB then throws, while an empty one passes
      // and nothing is written.
      const std::int64_t room = PBLOBData == nullptr ? 0 : SizeOfBLOBData;
      if (room < n)
        throw EVEKGeoDBError(
            ComponentMessage(Name(), "RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData."));
      auto* out = static_cast<std::uint8_t*>(PBLOBData);
      for (std::int64_t done = 0; done < n;) {
        const std::int64_t k = std::min(kBlockSize, n - done);
        // Reads straight into the caller's buffer at the bytes already done, with no buffer in
        // between.
        data.ReadBuffer(out + done, k);
        done += k;
        Progress(CopyPercent(n, n - done));
      }
      copied = true;
    }
  }
  Progress(100);
  return copied;
}

bool TGeoDB::RetrieveBLOB(std::int32_t DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream) {
  if (FNameGDD.empty()) return false;
  std::int32_t entry = AddressedEntry(DBEntry);
  TAccess access(*this, "RetrieveBLOB", false, &entry, SnapshotAnswers(entry, ReadsBlob));
  Progress(0);
  bool written = false;
  {
    TFileStream& data = DataFileForReading();
    const std::size_t r = AddressedRecord(entry);
    if (r < FSumData.size()) {
      const TgdbData& d = FSumData[r];
      const bool blob = d.ItemKind == TgdbItem::gitBLOB;
      const bool inside = gdb::PayloadInside(d, data.Size());
      if (blob && !inside) RaiseDamaged("RetrieveBLOB", "BLOB's data");
      // The count at offset 112 where the kind has one and the data file holds its data; else 0
      // (a town's bytes there mean nothing and must not size the stream).
      const bool counted = blob || (ReadsPoints(d) && inside);
      BlobStream.SetSize(counted ? std::max(d.NumPoints, 0) : 0);
      BlobStream.SetPosition(0);
      // For any other kind, only the stream's size and position are set, and the call returns
      // false.
      if (blob) {
        MetaInfo = ReadMetaInfo(data, d.BlobOffset);
        const std::int64_t n = d.Size;
        std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(kBlockSize, n)));  // no larger than the BLOB
        for (std::int64_t remaining = n; remaining > 0;) {
          const std::int64_t k = std::min(kBlockSize, remaining);
          data.ReadBuffer(block.data(), k);
          BlobStream.WriteBuffer(block.data(), k);
          remaining -= k;
          Progress(CopyPercent(n, remaining));
        }
        written = true;
      }
    }
  }
  Progress(0);
  return written;
}

// Unlike RetrieveBLOB, a payload outside the data file gives false here instead of an exception.
bool TGeoDB::GetMetaInfo(std::int32_t DBEntry, TMetaInfo& MetaInfo) {
  if (FNameGDD.empty() || DBEntry < 1 || DBEntry > NumEntries()) return false;
  TAccess access(*this, "GetMetaInfo", false, &DBEntry, SnapshotAnswers(DBEntry, ReadsBlob));
  const TgdbData& d = FSumData[static_cast<std::size_t>(DBEntry - 1)];
  if (d.ItemKind != TgdbItem::gitBLOB) return false;
  TFileStream& data = DataFileForReading();
  if (!gdb::PayloadInside(d, data.Size())) return false;
  MetaInfo = ReadMetaInfo(data, d.BlobOffset);
  return true;
}

// Needs write access, so it takes the lock exclusively with no snapshot shortcut. Only the meta
// info bytes at the start of the payload are overwritten; the content after them is kept.
bool TGeoDB::UpdateMetaInfo(std::int32_t DBEntry, const TMetaInfo& MetaInfo) {
  if (FNameGDD.empty() || DBEntry < 1 || DBEntry > NumEntries()) return false;
  TAccess access(*this, "UpdateMetaInfo", true, &DBEntry);
  const TgdbData& d = FSumData[static_cast<std::size_t>(DBEntry - 1)];
  if (d.ItemKind != TgdbItem::gitBLOB) return false;
  try {
    TFileStream& data = DataFile();
    if (!gdb::PayloadInside(d, data.Size())) return false;
    std::uint8_t bytes[gdbMetaInfoSize];
    EncodeMetaInfo(MetaInfo, bytes);
    data.Seek(d.BlobOffset, soFromBeginning);
    data.WriteBuffer(bytes, gdbMetaInfoSize);
    data.Flush();
  } catch (...) {
    // The held file handles are dropped before the exception leaves.
    ReleaseHeldFiles();
    throw;
  }
  return true;
}

}  // namespace vek
