#pragma once
// TGeoDB: a file-based database of geographic items (borders, towns, cities, lakes, rivers, roads,
// routes and binary large objects) with five sorted indexes, in the seven files of records.h.
//
// The item records and the five indexes are held in memory while a database is open; payloads
// (points, BLOB contents) are read from the data file on demand. Entry numbers ("DBEntry") run
// from 1 to NumEntries and change when an item is deleted (the last record moves into the gap);
// item IDs are stable and never handed out twice.
//
// Errors: the component's own errors are EVEKGeoDBError with the message
// `Component "<Name>": <text>`; file errors of the system are std::filesystem::filesystem_error
// and pass through unchanged. File names are resolved with ResolveFileName ('\' and '/' both
// separate folders; letter case need not match the disk).
//
// Several processes (and several components of one process) may open one database. What a
// caller may rely on:
// - Locking. Each database has a lock file, DB.veklock, that its users lock with flock(2): an
//   operation that writes (an add, replace, deletion, header change, index rebuild, compaction,
//   setting damaged entries aside) holds the lock exclusively while it runs, and with LazyWrite
//   true the component holds it exclusively from the moment LazyWrite becomes true (or the
//   database is opened) until it becomes false or the database is closed, so a run of adds costs
//   one lock. The operations that read payloads hold it shared. Opening holds it exclusively
//   when nobody holds it (what the files need repaired is then written in the same pass), else
//   shared, and exclusively only to write a repair (reading the files again). An operation that
//   finds the lock taken waits up to LockTimeout milliseconds and then raises EVEKGeoDBError
//   "<operation>: database is in use by another process." and changes nothing. The lock is
//   advisory: programs that do not take it are not kept out. A process that is killed loses its
//   lock at once.
// - Freshness. The item records and indexes held in memory are a snapshot. Every operation that
//   touches the files first compares the lock file's change count with the one it saw last and
//   reads the database again when another process has written since; an operation given an entry
//   number then follows the item to its new entry (by ID) and raises EVEKGeoDBError
//   "<operation>: the item was deleted by another process." when it is gone. Between operations,
//   NumEntries, Data and SearchBox answer from the snapshot. A retrieval that reads no payload (the
//   entry holds none of the kind asked for, or its payload lies outside the data file) and finds
//   the change count unchanged answers from the snapshot without taking the lock: one read of the
//   count instead of a lock, a read and an unlock, and no wait behind a process that has taken the
//   lock but changed nothing yet.
// - Atomicity. An add or a replace appends the payload before it writes the record, and the
//   header (HighestID) before either, so a process killed at any moment leaves the database as it
//   was before the call or with the item complete (an incomplete last record is rolled back by
//   the next open); a record rewritten in place (a deletion, a replace, UpdateBasicData) is first
//   written whole to the journal DB.vekgjr, so that a write torn by a crash is finished by the next
//   open; index files and a repaired item file are written to a temporary file that is renamed over
//   the old one; compaction writes new files and a commit marker before renaming.
//   Item IDs are never handed out twice, also to concurrent processes. Durability against power
//   loss (fsync) is not attempted.
// - Checks on open. Opening checks every invariant of the files (index lengths, every record
//   number once per index, key order, each key equal to its record's field, unique IDs no larger
//   than HighestID, payloads inside the data file, records that cannot be valid) and repairs what
//   the item file determines: it rolls back an incomplete last record, finishes an interrupted
//   deletion or compaction, rebuilds the indexes that disagree with the item file and raises
//   HighestID to the highest ID of a valid record; the repairs are written under the exclusive
//   lock. With ReadOnly true nothing is written: the repairs are made in memory only. Records that
//   cannot be valid (an unknown kind, a non-positive or duplicate ID, a name length above 59, a box
//   edge that is not finite, an inverted box of a town or of a polygon with points, a payload
//   outside the data file) are kept, listed in OpenFindings() and by EntryDamage, never read out
//   of bounds, and never overwritten: a new payload goes after the farthest byte any record refers
//   to. SetAsideDamagedEntries moves them into a side file.
//
// Files held open: the names of the database's files are resolved once when it is opened (and
// again when it is read again after another process wrote). The item and data files are opened
// by the first operation that needs them and stay open between calls (every operation still
// writes its bytes through to the files before it returns, and the lock file's change count
// tells when another process may have replaced them); they are closed when the database is
// closed, changed or read again, after a failed write, by GarbageCollection and by the destructor.
// The lock file stays open while the database is. Two components of one process exclude each
// other like two processes: a component that holds the lock in a LazyWrite run makes the other
// wait.
//
// Progress: the long operations call OnPercentDone(this, percent) when a handler is assigned and
// OnPercDoneEnabled is true. A handler must not use the component itself.

#include <vek/geodb/export.h>
#include <vek/geodb/records.h>
#include <vek/support/component.h>
#include <vek/support/streams.h>
#include <vek/support/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace gdb {
class TDatabaseLock;
struct TFileNames;
struct TLoadedDatabase;
struct TRecordChange;
}  // namespace gdb

/// The database component: one open database at a time, named by DBName (see above).
class VEK_GEODB_EXPORT TGeoDB : public TComponent {
 public:
  /// A closed component: LazyWrite false, header HighestID 0, DBVersion 4, empty Description,
  /// Revision 0, OnPercDoneEnabled true.
  explicit TGeoDB(TComponent* AOwner = nullptr);
  /// Writes the indexes when LazyWrite is true (errors are lost here: set DBName to "" first to
  /// see them; the next open repairs indexes that were not written).
  ~TGeoDB() override;

  // ---- Database and header ----

  /// The item file's name without extension; "" when no database is open.
  std::string GetGDBName() const;
  std::string DBName() const { return GetGDBName(); }

  /// Opens the database StripExtension(Name) (creating the files that do not exist), switches to
  /// it from the open one (writing that one's indexes first when LazyWrite is true), or, with an
  /// empty Name, closes the open database. Opening validates and repairs as described above.
  /// Raises std::filesystem::filesystem_error when a file cannot be created, opened, read or
  /// written; the previously open database then stays open (closed when LazyWrite was true, since
  /// its lock was let go), and an existing file that cannot be opened is never replaced by an empty
  /// one. Raises EVEKGeoDBError "SetGDBName: database is in use by another process." (see above).
  void SetGDBName(const std::string& Name);

  /// What the last open (or the last reading again after another process wrote) found and
  /// repaired, and the damage it left, one line each; empty for a consistent database.
  const std::vector<std::string>& OpenFindings() const { return FOpenFindings; }

  /// When true, opening writes nothing (repairs are made in memory only and said so in
  /// OpenFindings: "...; rebuilt in memory only") and every writing operation raises
  /// EVEKGeoDBError "<operation>: the database is open read-only."; a database that does not exist
  /// is not created (std::filesystem::filesystem_error). Takes effect at the next open for what
  /// opening does, at once for the writing operations. False after construction.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  /// How long (milliseconds, 0: not at all) an operation waits for another process's lock before it
  /// raises "database is in use by another process". 10000 after construction.
  std::int32_t LockTimeout() const { return FLockTimeout; }
  void SetLockTimeout(std::int32_t Milliseconds) { FLockTimeout = Milliseconds; }

  /// When true, index files are written only when LazyWrite becomes false, the database is closed
  /// or changed, or the component is destroyed; item and data files are always written at once.
  /// While true (and a database is open) the component holds the database's lock: exclusively, or
  /// shared when ReadOnly.
  bool LazyWrite() const { return FLazyWrite; }
  /// Setting true takes the lock (raises EVEKGeoDBError "SetLazyWrite: database is in use by
  /// another process." and stays false when it cannot); setting false writes the five index files
  /// and lets the lock go. Raises std::filesystem::filesystem_error.
  void SetLazyWrite(bool Value);

  /// Number of items (entries 1..NumEntries).
  std::int32_t NumEntries() const { return static_cast<std::int32_t>(FSumData.size()); }

  /// The progress handler (may be empty) and the switch that silences it.
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent Handler) { FOnPercentDone = std::move(Handler); }
  bool OnPercDoneEnabled() const { return FOnPercDoneEnabled; }
  void SetOnPercDoneEnabled(bool Value) { FOnPercDoneEnabled = Value; }

  /// The header's description (UTF-8).
  std::string GetDescription() const;
  std::string Description() const { return GetDescription(); }
  /// Stores the first 60 characters (Windows-1252; others become '?') and writes the header;
  /// ignored when no database is open. Raises EVEKGeoDBError "SetDescription: cannot open database."
  /// when the header cannot be written (the new value stays in memory).
  void SetDescription(const std::string& Value);

  /// The header's revision number.
  std::int32_t GetRevision() const { return FSystemData.Revision; }
  std::int32_t Revision() const { return GetRevision(); }
  /// Stores Value and writes the header; ignored when no database is open. Raises EVEKGeoDBError
  /// "SetRevision: cannot open database." when the header cannot be written.
  void SetRevision(std::int32_t Value);

  /// The header's format version (4 for every database created here; never checked).
  std::int32_t GetDBVersion() const { return FSystemData.DBVersion; }
  std::int32_t DBVersion() const { return GetDBVersion(); }

  /// The highest item ID handed out so far (the next add gets one more).
  std::int32_t HighestID() const { return FSystemData.HighestID; }

  // ---- Indexes (positions are 1-based) ----

  /// Binary search of index 0 (item ID): the position 1..NumEntries + 1 at which ItemID would be
  /// inserted in front of the first larger key; among equal keys the one the search meets first.
  /// 1 for an empty index.
  std::int32_t GetClosestItemIDIx(std::int32_t ItemID) const;
  /// The same on index 1 (LatLow), 2 (LatHigh), 3 (LongLow), 4 (LongHigh); degrees.
  std::int32_t GetClosestLatLowIx(double Latit) const;
  std::int32_t GetClosestLatHighIx(double Latit) const;
  std::int32_t GetClosestLongLowIx(double Longit) const;
  std::int32_t GetClosestLongHighIx(double Longit) const;

  /// The entry number of the item with this ID, or 0 when there is none.
  std::int32_t SearchForItemID(std::int32_t ItemID) const;

  /// The index entry at position ix, clamped to 1..NumEntries. Raises EVEKGeoDBError
  /// "<accessor>: the database holds no items." when NumEntries is 0.
  TIxItemIDRec GetIxItemID(std::int32_t ix) const;
  TIxLLRec GetIxLatLow(std::int32_t ix) const;
  TIxLLRec GetIxLatHigh(std::int32_t ix) const;
  TIxLLRec GetIxLongLow(std::int32_t ix) const;
  TIxLLRec GetIxLongHigh(std::int32_t ix) const;
  TIxItemIDRec IxItemID(std::int32_t ix) const { return GetIxItemID(ix); }
  TIxLLRec IxLatLow(std::int32_t ix) const { return GetIxLatLow(ix); }
  TIxLLRec IxLatHigh(std::int32_t ix) const { return GetIxLatHigh(ix); }
  TIxLLRec IxLongLow(std::int32_t ix) const { return GetIxLongLow(ix); }
  TIxLLRec IxLongHigh(std::int32_t ix) const { return GetIxLongHigh(ix); }

  /// A copy of the record of entry ix, clamped to 1..NumEntries. Raises EVEKGeoDBError
  /// "GetSumdata: the database holds no items." when NumEntries is 0.
  TgdbData GetSumdata(std::int32_t ix) const;
  TgdbData Data(std::int32_t ix) const { return GetSumdata(ix); }

  /// Why the record of entry DBEntry cannot be valid (see the top of this file; a duplicate ID is
  /// damage of every entry with that ID but the first valid one), or "" when it can be; "" for an
  /// entry outside 1..NumEntries.
  std::string EntryDamage(std::int32_t DBEntry) const;

  /// The entry numbers (ascending) of the items whose bounding box meets the window
  /// LatLow..LatHigh × LongLow..LongHigh (degrees, edges included). A box or window whose low edge
  /// lies above its high edge (e.g. an empty polygon's box) meets nothing; NaN edges meet nothing;
  /// no wrap-around at ±180° is assumed.
  /// Cost: the store keeps the boxes that can meet a window (not empty, no NaN edge) in memory in
  /// tiers by size (largest side up to 0.25°, 1°, 4°, 16°, 64°, beyond), each tier in the order of
  /// index 1 (LatLow) and of index 3 (LongLow), and tracks each tier's largest box height H and
  /// width W. An item of a tier that meets the window has its LatLow in [LatLow - H, LatHigh] and
  /// its LongLow in [LongLow - W, LongHigh]: per tier the query binary-searches both ranges and
  /// tests the boxes of the shorter one, one after the other. O(t log n + c + k log k) for t tiers,
  /// c candidates and k hits; c grows with the window and with each tier's H and W, so a few
  /// large boxes widen only their own tier's band. Items added since the tiers were built are
  /// tested one by one (up to 4096 of them); the first query after more adds, or after a
  /// deletion, a replacement or a change of a box, rebuilds the tiers from the indexes (O(n),
  /// about 40 bytes per item; some 0.1 s for 1 000 000 items).
  std::vector<std::int32_t> SearchBox(double LatLow, double LatHigh, double LongLow, double LongHigh) const;

  // ---- Adding and replacing ----

  /// Adds an item and returns its entry number (NumEntries afterwards), or -1 when no database is
  /// open. ItemId becomes HighestID + 1 (the header is written first); the payload is appended to
  /// the data file (polygon kinds: the points, whose bounding box replaces the box arguments;
  /// gitBLOB: MInfo then the content, from the file named by MInfo.FilePath when FromFile, else
  /// SizeOfBLOBData bytes at PBLOBData); the record is appended to the item file; the indexes are
  /// updated (written at once unless LazyWrite). Progress: 0, per point or 16384-byte block, 100.
  /// Raises EVEKGeoDBError "AddData: cannot open database." when the header cannot be written,
  /// "AddData: no item ID left." when HighestID is 2147483647, "AddData: invalid BLOB data." for a
  /// negative size or a null PBLOBData with a positive size, "AddData: the data file cannot grow
  /// beyond 2 GiB." when the payload's offset would not fit an Integer, "AddData: the BLOB is
  /// larger than 2147483647 bytes." for a source file or stream of that size, "AddData: a position
  /// or box edge is not a finite number." (nothing is written then), "AddData: the data file ends
  /// before the data of damaged entries; set them aside first (check --repair)." for a payload while
  /// the data file is shorter than what its records refer to;
  /// std::filesystem::filesystem_error for file errors (bytes already appended stay unreferenced).
  std::int32_t AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TgdbItem ItemKind,
                       std::uint8_t ClassNumber, TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh,
                       float LongLow, float LongHigh, float Altitude, std::int32_t UserTag, const TMetaInfo& MInfo,
                       const void* PBLOBData, std::int32_t SizeOfBLOBData, bool FromFile);

  /// Replaces entry DBEntry (1..NumEntries; otherwise nothing happens) by a new item built like
  /// AddData's, keeping its ItemId and entry number; the new payload is appended (the old one stays
  /// unreferenced) and the record rewritten in place. Raises like AddData with "ReplaceData: ...".
  void ReplaceData(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                   TgdbItem ItemKind, std::uint8_t ClassNumber, TDateTime Date, std::int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, std::int32_t UserTag,
                   const TMetaInfo& MInfo, const void* PBLOBData, std::int32_t SizeOfBLOBData, bool FromFile);

  /// Adds an item described by Basics (ItemKind, Closed, Name, ClassFlag, Date, StateFlag, Altitude,
  /// Tag, and the box for a town, a BLOB or an undefined item) with the points Polygon (polygon
  /// kinds) or the BLOB content of SizeOfBLOBData bytes at PBLOBData with MInfo. Basics.ItemId 0
  /// gives the next free ID as AddData does; a positive one is kept (HighestID is raised to it when
  /// it is higher), so that a copy of a database keeps its IDs; it raises EVEKGeoDBError
  /// "AddRecord: item ID N is taken." when an item has it. Otherwise as AddData.
  std::int32_t AddRecord(const TgdbData& Basics, const TgdbPolygon& Polygon, const TMetaInfo& MInfo,
                         const void* PBLOBData, std::int32_t SizeOfBLOBData);

  /// Typed adds: the kind is fixed, ClosedLine as given (border, city) or true (lake) or false
  /// (river, road, route); the box arguments are replaced by the points' box. Result as AddData.
  std::int32_t AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
                         std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);
  std::int32_t AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
                       std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                       float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);
  std::int32_t AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                       float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       std::uint8_t ClassNumber, std::int32_t UserTag);
  std::int32_t AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        std::uint8_t ClassNumber, std::int32_t UserTag);
  std::int32_t AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                       float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       std::uint8_t ClassNumber, std::int32_t UserTag);
  std::int32_t AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, std::int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        std::uint8_t ClassNumber, std::int32_t UserTag);
  /// A town at Location: LatLow = LatHigh = Location.Latit, LongLow = LongHigh = Location.Longit.
  std::int32_t AddTown(const TgdbName& Name, TDateTime Date, std::int32_t StateFlag, const TSCoords& Location,
                       float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);

  /// A BLOB with the content of the file FileName: MInfo is stored with FilePath = FileName (at most
  /// 127 characters), the item is named after the file-name part of FileName, and Date becomes the
  /// file's modification time. The content is read from FileName itself, so a path longer than 127
  /// characters or with characters outside Windows-1252 still reads the right file.
  std::int32_t AddBLOB(const std::string& FileName, TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh,
                       float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag,
                       const TMetaInfo& MInfo);
  /// As above, the item named after the file-name part of FNameInDB.
  std::int32_t AddBLOB(const std::string& FileName, const std::string& FNameInDB, TDateTime Date,
                       std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                       float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag, const TMetaInfo& MInfo);
  /// As above, then the stored FilePath is set to OrgFilePath (at most 127 characters).
  std::int32_t AddBLOB(const std::string& FileName, const std::string& FNameInDB, const std::string& OrgFilePath,
                       TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                       float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag,
                       const TMetaInfo& MInfo);
  /// A BLOB of SizeOfBLOBData bytes at PBLOBData, named Name; MInfo stored as given.
  std::int32_t AddBLOB(const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh,
                       float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag,
                       const TMetaInfo& MInfo, const void* PBLOBData, std::int32_t SizeOfBLOBData);
  /// A BLOB of the whole memory of Data (its position is ignored).
  std::int32_t AddBLOB(const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh,
                       float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag,
                       const TMetaInfo& MInfo, TMemoryStream& Data);

  /// Typed replaces: DBEntry first, then the arguments of the add of the same name.
  void ReplaceBorder(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                     TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceCity(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                   TDateTime Date, std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                   float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceLake(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                   std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                   std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceRiver(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceRoad(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                   std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                   std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceRoute(std::int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceTown(std::int32_t DBEntry, const TgdbName& Name, TDateTime Date, std::int32_t StateFlag,
                   const TSCoords& Location, float Altitude, std::uint8_t ClassNumber, std::int32_t UserTag);
  void ReplaceBLOB(std::int32_t DBEntry, const std::string& FileName, TDateTime Date, std::int32_t StateFlag,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                   std::int32_t UserTag, const TMetaInfo& MInfo);
  void ReplaceBLOB(std::int32_t DBEntry, const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                   std::int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData, std::int32_t SizeOfBLOBData);
  void ReplaceBLOB(std::int32_t DBEntry, const std::string& Name, TDateTime Date, std::int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, std::uint8_t ClassNumber,
                   std::int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data);

  // ---- Retrieving and deleting ----
  // Retrievals address entry max(DBEntry, 1); an entry above NumEntries addresses no item.

  /// The points of a polygon item into Polygon (true), or false with Polygon unchanged for any
  /// other entry (a town, a BLOB, no item, a negative offset) and when no database is open.
  /// Progress 0, every (NumPoints div 100 + 1)-th point, 100 (none when closed). Raises
  /// EVEKGeoDBError "RetrievePolygon: the item's data lies beyond the end of the data file." for a
  /// damaged record (Polygon unchanged).
  bool RetrievePolygon(std::int32_t DBEntry, TgdbPolygon& Polygon);

  /// A BLOB's meta information into MetaInfo and its content into the file Filepath (a Filepath
  /// that is empty or ends in '\' or '/' gets the item's name reduced to 8.3 characters appended).
  /// False for an entry that is not a BLOB. Raises EVEKGeoDBError "RetrieveBLOB: invalid filename."
  /// when the path stays empty, "RetrieveBLOB: the BLOB's data lies beyond the end of the data
  /// file." for a damaged record (checked before the output file is created).
  bool RetrieveBLOB(std::int32_t DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo);
  /// The content into SizeOfBLOBData bytes at PBLOBData. Raises EVEKGeoDBError "RetrieveBLOB: BLOB
  /// to be retrieved is larger than SizeOfBlobData." or the damaged-record error above (nothing
  /// copied then). Progress 0 ... 100 whenever a database is open.
  bool RetrieveBLOB(std::int32_t DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, std::int32_t SizeOfBLOBData);
  /// The content into BlobStream (sized to the value at offset 112 of the record, position 0).
  /// Progress 0 ... then 0 again at the end. Raises the damaged-record error above.
  bool RetrieveBLOB(std::int32_t DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream);

  /// Deletes entry DbEntry (1..NumEntries; otherwise nothing): the last record moves into its
  /// place (the moved item keeps its ID and takes the entry number DbEntry), the item file shrinks
  /// by one record. The payload stays in the data file; the ID is never reused.
  void DeleteData(std::int32_t DbEntry);

  /// The first entry from max(StartSearchAt, 1) on whose name equals Name (both without trailing
  /// spaces; bytes compared exactly), whose kind is ItemType (gitUndefined: any kind) and whose
  /// class is ClassNumber (0: any class); 0 when there is none.
  std::int32_t SearchData(const TgdbName& Name, TgdbItem ItemType, std::int32_t StartSearchAt,
                          std::uint8_t ClassNumber) const;
  /// The first entry of any kind and class with this name, or 0.
  std::int32_t SearchData(const TgdbName& Name) const;

  /// The stored meta information of BLOB entry DBEntry (1..NumEntries): true, or false when the
  /// entry is no BLOB, out of range, its data lies beyond the data file, or no database is open.
  bool GetMetaInfo(std::int32_t DBEntry, TMetaInfo& MetaInfo);
  /// Rewrites the stored meta information of BLOB entry DBEntry in place; false as GetMetaInfo.
  bool UpdateMetaInfo(std::int32_t DBEntry, const TMetaInfo& MetaInfo);

  /// Rewrites the descriptive fields of entry DbEntry (1..NumEntries; otherwise nothing) from
  /// GdbData: Name (space-padded), Altitude, ClassFlag, Tag, Date, StateFlag, and for a BLOB the
  /// four box edges, for a town the location (LatLow, LongLow; both edges of each axis take it).
  /// ItemId, ItemKind, BlobOffset, NumPoints/Size, Closed and a polygon's box are kept. The record
  /// is rewritten in place and the indexes follow. Raises EVEKGeoDBError "UpdateBasicData: a
  /// position or box edge is not a finite number." for such a BLOB box or town location.
  void UpdateBasicData(std::int32_t DbEntry, const TgdbData& GdbData);

  /// Rebuilds the five indexes from the item records (sorted once; equal keys in record order)
  /// and writes them (unless LazyWrite), and cuts an incomplete record after the last whole one
  /// from the item file.
  void RecalcIndexes();

  /// Moves every entry that cannot be valid (EntryDamage) out of the database: its record is
  /// appended to the side file DB.vekgrj (120-byte records as in the item file; its payload stays
  /// in the data file), then the item file is rewritten without it (by rename) and the indexes are
  /// rebuilt. HighestID is kept. Returns the number of entries moved; entry numbers of the others
  /// change. Raises like the other writing operations.
  std::int32_t SetAsideDamagedEntries();

  /// Compacts the data file: copies the live payloads, in entry order, into a new data file and
  /// the records with their new offsets into a new item file, then puts both in place by rename
  /// under a commit marker (base.vekgc), so that a crash leaves the old or the new database,
  /// never a mixture (the next open finishes or discards the change). Entry numbers, IDs and
  /// indexes are unchanged. Progress 0, per entry, 100. Raises EVEKGeoDBError
  /// "GarbageCollection: entry N has data beyond the end of the data file." when a payload is
  /// missing (nothing is changed then). When putting the new files in place fails after the
  /// commit, the database is closed and the file error passes on (the next open finishes the
  /// change). Nothing happens when no database is open.
  void GarbageCollection();

  /// Writes a readable text dump (UTF-8, CR LF) of the header, every record and the five indexes
  /// to the file FName. Nothing happens when no database is open.
  void ExportDataDebug(const std::string& FName);

 private:
  // Holds the database's lock for one operation and reads the database again when another process
  // has written since; *Entry (when in 1..NumEntries) follows its item to its entry after that. A
  // reading operation that the snapshot answers (SnapshotAnswers) takes no lock when the change
  // count is the one seen last: nobody has changed the database since.
  class TAccess {
   public:
    TAccess(TGeoDB& Db, const char* Operation, bool Write, std::int32_t* Entry = nullptr,
            bool SnapshotSuffices = false);
    ~TAccess();
    TAccess(const TAccess&) = delete;
    TAccess& operator=(const TAccess&) = delete;

   private:
    TGeoDB& FDb;
  };
  void TakeLock(const char* Operation, bool Exclusive);
  void EndLockUse();
  void Install(gdb::TLoadedDatabase&& Loaded, gdb::TFileNames&& Names);
  void CheckFinite(const char* Operation, const TgdbData& Record, const TgdbPolygon& Polygon) const;

  void Progress(std::int32_t Percent);
  void OpenDatabase(const std::string& Name);
  void CloseDatabase();
  void WriteHeader(const char* Operation);

  // Files: held open between calls (see above).
  TFileStream& ItemFile();
  TFileStream& DataFile();
  TFileStream& DataFileForReading();
  void ReleaseHeldFiles();
  void ChangeItemFile(const gdb::TRecordChange& Change);

  // Indexes.
  void AppendToIndexes(std::int32_t DBEntry, const TgdbData& Data);
  void MergePendingIndexEntries() const;
  void RemoveIndexEntries(std::int32_t DBEntry);
  void RenumberIndexEntries(std::int32_t From, std::int32_t To);
  void SaveIndex(int ix);
  void SaveAllIndexes();
  void SaveIndexesUnlessLazy();
  void BuildBoxOrder() const;
  void RebuildIndexes();
  void CheckHasItems(const char* Accessor) const;

  // Storing items.
  struct TPayload;
  std::int32_t StoreItem(const char* Operation, std::int32_t DBEntry, TgdbData Record, const TgdbPolygon& Polygon,
                         const TMetaInfo& MInfo, const TPayload& Payload);
  void AppendPoints(const char* Operation, TgdbData& Record, const TgdbPolygon& Polygon);
  void AppendBlob(const char* Operation, TgdbData& Record, const TMetaInfo& MInfo, const TPayload& Payload);
  std::int64_t AppendOffset(const char* Operation, TFileStream& Data);
  std::int32_t StoreFromFile(std::int32_t DBEntry, const std::string& FileName, const std::string& NameInDB,
                             const TgdbData& Basics, const TMetaInfo& MInfo);
  std::int32_t BlobStreamSize(const char* Operation, TMemoryStream& Data) const;
  [[noreturn]] void RaiseDamaged(const char* Operation, const char* What) const;
  // Whether a retrieval of entry DBEntry (as addressed, 1-based) that reads the payloads of the
  // items `Reads` accepts would read nothing from the data file: the data file is held open (so its
  // size is known) and the entry is beyond NumEntries, not accepted, or damaged (its payload lies
  // outside the data file). Read from the snapshot, which the caller's TAccess then confirms.
  bool SnapshotAnswers(std::int32_t DBEntry, bool (*Reads)(const TgdbData&)) const;

  std::string FGivenName;  // the database's name as given to SetGDBName (not resolved)
  // The files' names as resolved when the database was (last) read.
  std::string FNameGDS;
  std::string FNameGDD;
  std::array<std::string, 5> FNameIX;
  std::vector<TgdbData> FSumData;
  bool FLazyWrite = false;
  // The five indexes. The first FIxSorted entries of each are in key order; entries appended by
  // adds since then follow and are merged in (sorted once) before an index is next read or written.
  mutable std::vector<TIxItemIDRec> FIx0ItemId;
  mutable std::vector<TIxLLRec> FIx1LatLo, FIx2LatHi, FIx3LongLo, FIx4LongHi;
  mutable std::size_t FIxSorted = 0;
  // For SearchBox: the boxes that can meet a window, in tiers by size, each tier in the order of
  // index 1 (LatLow) and of index 3 (LongLow) with its largest box height and width; rebuilt from
  // the indexes when FBoxOrderValid is false.
  struct TOrderedBox {
    float LatLow, LatHigh, LongLow, LongHigh;
    std::int32_t Entry;
  };
  struct TBoxTier {
    double MaxHeight = 0, MaxWidth = 0;
    std::vector<TOrderedBox> ByLatLow, ByLongLow;
  };
  mutable std::vector<TBoxTier> FBoxTiers;
  mutable std::vector<TOrderedBox> FBoxesAdded;  // items added since the tiers were built
  mutable bool FBoxOrderValid = false;
  TOnPercentDoneEvent FOnPercentDone;
  bool FOnPercDoneEnabled = true;
  TgdbSystemData FSystemData;
  std::vector<std::string> FOpenFindings;
  std::unique_ptr<TFileStream> FHeldGDS, FHeldGDD;
  bool FReadOnly = false;
  std::int32_t FLockTimeout = 10000;
  std::unique_ptr<gdb::TDatabaseLock> FLock;
  std::uint64_t FSeenChangeCount = 0;
  bool FFilesNeedRepair = false;      // the snapshot was repaired in memory only
  std::int64_t FDataEnd = 0;          // the farthest byte any record refers to (ReferencedDataEnd)
  std::int32_t FHighestStoredID = 0;  // the highest ID of any record, valid or not
};

/// The header of the database FName (any extension is replaced by ".vekgdd") without opening it.
/// Raises std::filesystem::filesystem_error when the data file cannot be read, EVEKGeoDBError
/// "ReadSystemInformation: the data file holds no complete header." when it is shorter than 260 bytes.
VEK_GEODB_EXPORT TgdbSystemData ReadSystemInformation(const std::string& FName);

/// Checks the files of the database FName against every invariant without changing them: one line
/// per finding (a missing file, an incomplete record, an index that disagrees with the item file,
/// a record that cannot be valid, a payload beyond the data file, an interrupted garbage
/// collection); empty when the database is consistent. Holds the database's lock shared while it
/// reads (waiting up to 10 s, then EVEKGeoDBError "CheckDatabaseFiles: database is in use by
/// another process."). Raises std::filesystem::filesystem_error when an existing file cannot be
/// read.
VEK_GEODB_EXPORT std::vector<std::string> CheckDatabaseFiles(const std::string& FName);

}  // namespace vek
