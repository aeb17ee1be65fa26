// Compacting the data file, setting damaged entries aside, and a readable dump of a database.

#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>
#include <vek/support/rounding.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

#include "database_examination.h"
#include "database_files.h"

namespace vek {
namespace {

// Errors are swallowed on purpose: it runs while an exception is being rethrown, and a failed
// removal must not replace that exception.
void RemoveQuietly(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(name, ec);
}

// A number in its shortest exact decimal form, independent of the locale.
template <typename T>
std::string Text(T value) {
  // With no format argument, std::to_chars writes the shortest text that reads back to the same
  // value, e.g. 0.1 as "0.1", with no locale involved.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// Keeps a name with spaces as one field in the space-separated lines of the dump.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The size of the data file (a resolved name), or 0 when it cannot be read.
std::int64_t DataFileSize(const std::string& name) {
  // The error_code overload does not throw. An unreadable file is reported as size 0, so every
  // payload then counts as lying outside it.
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

// Returns "" for no database, an entry out of 1..NumEntries() or a sound entry. Otherwise it
// returns the record's own problem against the data file size, or else a duplicate-ID text.
std::string TGeoDB::EntryDamage(std::int32_t DBEntry) const {
  if (FNameGDD.empty() || DBEntry < 1 || DBEntry > NumEntries()) return "";
  const std::int64_t size = DataFileSize(FNameGDD);
  const auto r = static_cast<std::size_t>(DBEntry - 1);
  std::string problem = gdb::RecordProblem(FSumData[r], size);
  if (!problem.empty()) return problem;
  // A duplicate ID belongs to the valid entry with it that comes first.
  MergePendingIndexEntries();
  // Only ItemID takes part in the comparison below, so the 0 record number does not matter.
  const TIxItemIDRec key{FSumData[r].ItemId, 0};
  // equal_range needs index 0 sorted by ItemID, which is why the merge above comes first. It
  // yields every entry with this ID, whatever its record.
  const auto [from, to] =
      std::equal_range(FIx0ItemId.begin(), FIx0ItemId.end(), key,
                       [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; });
  for (auto it = from; it != to; ++it) {
    const auto other = static_cast<std::size_t>(it->index);
    // Only an earlier, fault-free record makes r a duplicate. Example: records 2 and 5 both hold
    // ID 7 and record 2 is sound; record 5 is reported against other = 2, and record 2 gets "".
    if (other < r && gdb::RecordFault(FSumData[other], size) == gdb::TRecordFault::none)
      return gdb::DuplicateIdText(FSumData[r].ItemId, other);
  }
  return "";
}

// Returns the number of entries moved to the side file. Held files are released before anything on
// disk changes.
std::int32_t TGeoDB::SetAsideDamagedEntries() {
  if (FNameGDD.empty()) return 0;
  TAccess access(*this, "SetAsideDamagedEntries", true);
  ReleaseHeldFiles();
  // The loop that builds `kept` walks `damaged` with one cursor, so it expects ascending record
  // numbers, each record once.
  const std::vector<gdb::TDamagedRecord> damaged = gdb::DamagedRecords(FSumData, DataFileSize(FNameGDD));
  if (damaged.empty()) return 0;
  // First the copies in the side file, then the item file without them: a crash in between leaves
  // them in both places, never in neither.
  const std::string sideFile = gdb::FileNames(FNameGDS).setAside;
  {
    // Opens an existing side file for writing at its end, so copies set aside earlier are kept.
    TFileStream side(sideFile, FileExistsResolved(sideFile) ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate);
    side.Seek(0, soFromEnd);
    std::uint8_t bytes[gdbDataSize];
    for (const gdb::TDamagedRecord& d : damaged) {
      EncodeGdbData(FSumData[d.record], bytes);
      side.WriteBuffer(bytes, gdbDataSize);
    }
    side.Flush();
  }
  std::vector<TgdbData> kept;
  kept.reserve(FSumData.size() - damaged.size());
  // Example: 5 records, damaged {1, 3}. r=1 and r=3 match and advance k, so kept holds records 0,
  // 2 and 4.
  for (std::size_t r = 0, k = 0; r < FSumData.size(); ++r) {
    if (k < damaged.size() && damaged[k].record == r)
      ++k;
    else
      kept.push_back(FSumData[r]);
  }
  // The whole new item file is encoded in memory and replaces the old one by a rename, so the file
  // on disk is either all old or all new.
  std::vector<std::uint8_t> bytes(kept.size() * gdbDataSize);
  for (std::size_t r = 0; r < kept.size(); ++r) EncodeGdbData(kept[r], bytes.data() + r * gdbDataSize);
  gdb::ReplaceFileByRename(FNameGDS, bytes);
  // Memory changes only after the file replacement succeeded. Record numbers have shifted, so all
  // five indexes are rebuilt rather than edited.
  FSumData = std::move(kept);
  FDataEnd = gdb::ReferencedDataEnd(FSumData);
  RebuildIndexes();
  SaveIndexesUnlessLazy();
  return static_cast<std::int32_t>(damaged.size());
}

// Rewrites the data file with only the payloads the items reference, in item order. New item and
// data files are written under temporary names and renamed into place.
void TGeoDB::GarbageCollection() {
  if (FNameGDD.empty()) return;
  TAccess access(*this, "GarbageCollection", true);
  ReleaseHeldFiles();
  Progress(0);
  TFileStream old(FNameGDD, TFileMode::fmOpenRead, TNameLookup::asResolved);
  const std::int64_t oldSize = old.Size();
  // Every payload is checked before anything is written, so a damaged entry stops the run with all
  // files untouched.
  for (std::size_t r = 0; r < FSumData.size(); ++r)
    if (!gdb::PayloadInside(FSumData[r], oldSize))
      throw EVEKGeoDBError(ComponentMessage(
          Name(), "GarbageCollection: entry " + std::to_string(r + 1) + " has data beyond the end of the data file."));

  const gdb::TFileNames names = gdb::FileNames(FNameGDS);
  const std::string gdsNew = gdb::GcTempName(FNameGDS), gddNew = gdb::GcTempName(FNameGDD);
  // A copy, so that FSumData keeps the old offsets until the new files are in place.
  std::vector<TgdbData> compacted = FSumData;
  try {
    {
      TFileStream data(gddNew, TFileMode::fmCreate, TNameLookup::asResolved);
      std::uint8_t header[gdbSystemDataSize];
      EncodeSystemData(FSystemData, header);
      data.WriteBuffer(header, gdbSystemDataSize);
      for (std::size_t r = 0; r < compacted.size(); ++r) {
        TgdbData& d = compacted[r];
        // An offset of -1 marks an item with no payload; it stays -1 and nothing is copied.
        if (d.BlobOffset != -1) {
          const std::int64_t offset = data.Position();
          // Offsets are stored as 32-bit values, so the start position is checked before the
          // payload is copied there.
          if (offset > std::numeric_limits<std::int32_t>::max())
            throw EVEKGeoDBError(
                ComponentMessage(Name(), "GarbageCollection: the data file cannot grow beyond 2 GiB."));
          const std::int64_t bytes = gdb::PayloadBytes(d);
          // A zero-byte payload still gets the current position as its offset.
          if (bytes > 0) {
            old.Seek(d.BlobOffset, soFromBeginning);
            data.CopyFrom(old, bytes);
          }
          d.BlobOffset = static_cast<std::int32_t>(offset);
        }
        // The loop only runs when compacted is not empty, so the division is safe. Example: record
        // 1 of 4 reports 25.
        Progress(RoundInt(static_cast<double>(r + 1) * 100.0 / static_cast<double>(compacted.size())));
      }
      data.Flush();
    }
    {
      TFileStream items(gdsNew, TFileMode::fmCreate, TNameLookup::asResolved);
      std::vector<std::uint8_t> bytes(compacted.size() * gdbDataSize);
      for (std::size_t r = 0; r < compacted.size(); ++r) EncodeGdbData(compacted[r], bytes.data() + r * gdbDataSize);
      items.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      items.Flush();
    }
    // From here on the new files count. No marker exists now (reading the database finished any).
    TFileStream marker(names.gcMarker, TFileMode::fmCreate, TNameLookup::asResolved);
  } catch (...) {
    // Before the marker exists, a failure leaves the original files as they were; only the
    // temporary copies go.
    RemoveQuietly(gddNew);
    RemoveQuietly(gdsNew);
    throw;
  }
  try {
    // The item file is renamed first, then the data file, and the marker is removed last, so it
    // exists through both renames.
    gdb::RenameFile(gdsNew, FNameGDS);
    gdb::RenameFile(gddNew, FNameGDD);
    gdb::RemoveFile(names.gcMarker);
  } catch (...) {
    CloseDatabase();  // the files on disk are between old and new until the next open finishes them
    throw;
  }
  // Memory takes the new offsets only after both renames succeeded.
  FSumData = std::move(compacted);
  FDataEnd = gdb::ReferencedDataEnd(FSumData);
  Progress(100);
}

// Dumps the in-memory state without taking the lock. The pending index entries are merged first,
// so the indexes print in sorted order.
void TGeoDB::ExportDataDebug(const std::string& FName) {
  if (FNameGDD.empty()) return;
  MergePendingIndexEntries();
  TFileStream out(FName, TFileMode::fmCreate);
  WriteLnStream(out, "database: " + GetGDBName());
  WriteLnStream(out, "HighestID: " + Text(FSystemData.HighestID));
  WriteLnStream(out, "DBVersion: " + Text(FSystemData.DBVersion));
  WriteLnStream(out, "Description: " + Quoted(GetDescription()));
  WriteLnStream(out, "Revision: " + Text(FSystemData.Revision));
  WriteLnStream(out, "NumEntries: " + Text(NumEntries()));
  WriteLnStream(out, "");
  WriteLnStream(out,
                "entry id kind name class tag state altitude date latlow lathigh longlow longhigh offset count closed");
  for (std::size_t r = 0; r < FSumData.size(); ++r) {
    const TgdbData& d = FSumData[r];
    // The entry column is 1-based. ClassFlag goes through int so that Text prints it as a number.
    WriteLnStream(out, Text(r + 1) + ' ' + Text(d.ItemId) + ' ' + std::string(ItemKindName(d.ItemKind)) + ' ' +
                           Quoted(d.Name.ToString()) + ' ' + Text(int{d.ClassFlag}) + ' ' + Text(d.Tag) + ' ' +
                           Text(d.StateFlag) + ' ' + Text(d.Altitude) + ' ' + Text(d.Date) + ' ' + Text(d.LatLow) +
                           ' ' + Text(d.LatHigh) + ' ' + Text(d.LongLow) + ' ' + Text(d.LongHigh) + ' ' +
                           Text(d.BlobOffset) + ' ' + Text(d.NumPoints) + ' ' + (d.Closed ? "1" : "0"));
  }
  WriteLnStream(out, "");
  WriteLnStream(out, "index 0 (item ID): position key entry");
  for (std::size_t i = 0; i < FIx0ItemId.size(); ++i)
    WriteLnStream(out, Text(i + 1) + ' ' + Text(FIx0ItemId[i].ItemID) + ' ' + Text(FIx0ItemId[i].index + 1));
  const std::vector<TIxLLRec>* ll[] = {&FIx1LatLo, &FIx2LatHi, &FIx3LongLo, &FIx4LongHi};
  for (std::size_t k = 0; k < 4; ++k) {
    WriteLnStream(out, "");
    WriteLnStream(out, "index " + Text(k + 1) + " (" + std::string(gdb::kIndexNames[k + 1]) + "): position key entry");
    const std::vector<TIxLLRec>& ix = *ll[k];
    for (std::size_t i = 0; i < ix.size(); ++i)
      WriteLnStream(out, Text(i + 1) + ' ' + Text(ix[i].LLValue) + ' ' + Text(ix[i].index + 1));
  }
  out.Flush();
}

}  // namespace vek
