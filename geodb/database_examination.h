#pragma once
// Inside the database component: the key order of the indexes, building an index from the item
// records, and the examination of a database read from its files against the invariants of the
// format (used when opening and by CheckDatabaseFiles).

#include "database_files.h"

#include <algorithm>
#include <cmath>

namespace vek::gdb {

/// Key order of the bounding-box indexes: ascending, NaN after every number (all NaNs equal).
inline bool LLKeyLess(float a, float b) { return a < b || (std::isnan(b) && !std::isnan(a)); }
inline bool LLEntryLess(const TIxLLRec& a, const TIxLLRec& b) {
  return LLKeyLess(a.LLValue, b.LLValue) || (!LLKeyLess(b.LLValue, a.LLValue) && a.index < b.index);
}
inline bool IdEntryLess(const TIxItemIDRec& a, const TIxItemIDRec& b) {
  return a.ItemID < b.ItemID || (a.ItemID == b.ItemID && a.index < b.index);
}

/// The edge of a record's box that index ix (1..4) holds.
inline float EdgeOf(const TgdbData& d, int ix) {
  switch (ix) {
    case 1:
      return d.LatLow;
    case 2:
      return d.LatHigh;
    case 3:
      return d.LongLow;
    default:
      return d.LongHigh;
  }
}

/// Index 0 or index ix (1..4) built from the records, sorted once; equal keys in record order.
std::vector<TIxItemIDRec> BuildItemIdIndex(const std::vector<TgdbData>& items);
std::vector<TIxLLRec> BuildLLIndex(const std::vector<TgdbData>& items, int ix);

/// Bytes of a record's payload in the data file (0 for kinds without one), or -1 when its count
/// is negative.
std::int64_t PayloadBytes(const TgdbData& d);
/// Whether the record's payload lies inside a data file of that size (a record without payload,
/// or a polygon with offset -1, always does).
bool PayloadInside(const TgdbData& d, std::int64_t dataFileSize);

/// The faults that keep a record from being valid.
enum class TRecordFault : std::uint8_t {
  none,
  unknownKind,
  idNotPositive,
  nameTooLong,
  edgeNotFinite,
  boxInverted,
  payloadOutside,
  duplicateId  ///< only from DamagedRecords, which sees all records
};
/// The first fault of a record on its own: an unknown kind, a non-positive ID, a name length above
/// 59, a box edge that is not a finite number, an inverted box of a town or of a polygon kind with
/// points, or a payload outside a data file of that size.
TRecordFault RecordFault(const TgdbData& d, std::int64_t dataFileSize);
/// RecordFault in words ("" when there is none).
std::string RecordProblem(const TgdbData& d, std::int64_t dataFileSize);
/// The words for a record whose ID a valid record before it (owner, 0-based) has.
std::string DuplicateIdText(std::int32_t id, std::size_t owner);

/// A record that cannot be valid: its 0-based number, its fault and, for a duplicate ID, the
/// record that keeps the ID.
struct TDamagedRecord {
  std::size_t record;
  TRecordFault fault;
  std::size_t idOwner = 0;
};
/// Every record that cannot be valid, in record order: RecordFault, and among valid records with
/// the same ID every one after the first. Without the words, which only the listed few need.
std::vector<TDamagedRecord> DamagedRecords(const std::vector<TgdbData>& items, std::int64_t dataFileSize);
/// Why a record of DamagedRecords(items, dataFileSize) cannot be valid, in words.
std::string DamageText(const TDamagedRecord& damaged, const std::vector<TgdbData>& items, std::int64_t dataFileSize);

/// The end of the payload farthest into the data file that any record refers to (at least 260). A
/// data file shorter than that holds damaged records, and appending to it would fill their ranges.
std::int64_t ReferencedDataEnd(const std::vector<TgdbData>& items);

/// What an examination may change: nothing (it only reports), the contents in memory only (a
/// read-only open), or the contents to be written back to the files.
enum class TRepair : std::uint8_t { none, inMemory, files };

/// What an examination found and, when asked to repair, changed in the contents.
struct TExamination {
  std::vector<std::string> findings;         ///< one line each
  bool incompleteRecordCut = false;          ///< the bytes after the last whole record were dropped
  bool interruptedDeletionFinished = false;  ///< the repeated last record was dropped from items
  std::array<bool, 5> indexRebuilt{};        ///< index k was rebuilt from the items
  bool highestIdRaised = false;              ///< header.HighestID was raised to the highest valid ID
  bool headerCompleted = false;              ///< the data file's header was incomplete
  /// Whether a repair changed the contents, so that the files differ from them.
  bool Changed() const {
    return incompleteRecordCut || interruptedDeletionFinished || highestIdRaised || headerCompleted ||
           std::find(indexRebuilt.begin(), indexRebuilt.end(), true) != indexRebuilt.end();
  }
};

/// Examines contents against the invariants. With a repair, rolls back an incomplete last record
/// (an add that never finished), finishes an interrupted deletion (a last record that repeats an
/// earlier one byte for byte), rebuilds the indexes that disagree with the items and raises
/// HighestID to the highest ID of a valid record, and says so in the findings; records that cannot
/// be valid are listed and left to SetAsideDamagedEntries.
TExamination Examine(TContents& contents, TRepair repair);

/// A database read from its files and examined, ready to be taken over by a TGeoDB.
struct TLoadedDatabase {
  TContents contents;
  std::vector<std::string> findings;
  bool wroteFiles = false;       ///< loading created or repaired files
  bool filesNeedRepair = false;  ///< loaded without writing, and the files need a repair
  /// The data file as read, open for reading, when it is the file named gdd and loading did not
  /// write to it; else nullptr.
  std::unique_ptr<TFileStream> dataFile;
};

/// Reads and examines the database `names` under its lock. With write (exclusive lock) it finishes
/// or discards interrupted replacements, creates missing files (an item file anew with a default
/// header, else the header `fallback`) and writes the repairs; without, it changes no file and
/// repairs in memory only (a missing data file then raises std::filesystem::filesystem_error when
/// readOnly, else the result asks for a repair).
TLoadedDatabase LoadDatabase(const TFileNames& names, bool write, bool readOnly, const TgdbSystemData& fallback);

}  // namespace vek::gdb
