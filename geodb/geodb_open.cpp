// Opening a database: reading and examining its files under its lock, and taking them over.

#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "database_examination.h"
#include "database_files.h"
#include "database_lock.h"

namespace vek {
namespace {

constexpr std::int32_t kCheckLockTimeoutMs = 10000;

// The header from the data file: the bytes it holds over `fallback` (the whole of it when the file
// has at least 260 bytes). Returns the number of header bytes the file held.
std::int64_t ReadHeader(TFileStream& file, TgdbSystemData& header, const TgdbSystemData& fallback) {
  std::uint8_t bytes[gdbSystemDataSize];
  EncodeSystemData(fallback, bytes);
  file.Seek(0, soFromBeginning);
  const std::int64_t got = file.Read(bytes, gdbSystemDataSize);
  header = DecodeSystemData(bytes);
  return got;
}

void WriteHeaderTo(TFileStream& file, const TgdbSystemData& header) {
  std::uint8_t bytes[gdbSystemDataSize];
  EncodeSystemData(header, bytes);
  file.Seek(0, soFromBeginning);
  file.WriteBuffer(bytes, gdbSystemDataSize);
  file.Flush();
}

// Which of the index files 0 to 4 and the item file (the last) exist.
using TPresentFiles = std::array<bool, 6>;

// Reads the five indexes and the item file gds, those that exist (a missing one reads as empty).
// Returns which existed.
TPresentFiles ReadIndexAndItemFiles(const gdb::TFileNames& names, const std::string& gds, gdb::TContents& c) {
  TPresentFiles present{};
  for (std::size_t i : {1, 2, 3, 4, 0, 5}) {
    const std::unique_ptr<TFileStream> file = names.OpenIfPresent(i < 5 ? names.ix[i] : gds, TFileMode::fmOpenRead);
    present[i] = file != nullptr;
    if (!file) continue;
    if (i == 0)
      c.ix0 = gdb::ReadItemIdIndexFile(*file, c.ixTrailingBytes[i]);
    else if (i < 5)
      c.ixLL[i - 1] = gdb::ReadLLIndexFile(*file, c.ixTrailingBytes[i]);
    else
      c.items = gdb::ReadItemFile(*file, c.itemTrailingBytes);
  }
  return present;
}

void CreateEmpty(const std::string& name) { TFileStream created(name, TFileMode::fmCreate, TNameLookup::asResolved); }

void ReadDataFile(TFileStream& file, gdb::TContents& c) {
  c.headerBytes = ReadHeader(file, c.header, c.header);
  c.dataFileSize = file.Size();
}

// The file that holds the database's committed state of target (the item or the data file):
// after a garbage collection that committed but did not put its new files in place, the new one.
std::string CommittedFile(const gdb::TFileNames& names, const std::string& target) {
  if (!gdb::GcCommitPending(names)) return target;
  std::string fresh = gdb::GcTempName(target);
  return names.Present(fresh) ? fresh : target;
}

// Opens the lock of the database `name`: its lock file by the name as given when one exists so
// (the common case), else by the resolved name. Either way the caller resolves the names once it
// holds the lock, so that the listing of the folder that resolves them also tells which files
// exist.
void OpenLock(gdb::TDatabaseLock& lock, const std::string& name, bool mayCreate) {
  lock.Open(gdb::LockFileName(ToSlashes(name)), false);
  if (!lock.Available()) lock.Open(gdb::ResolvedFileNames(name).lock, mayCreate);
}

[[noreturn]] void RaiseInUse(const std::string& component, const std::string& operation) {
  throw EVEKGeoDBError(ComponentMessage(component, operation + ": database is in use by another process."));
}

}  // namespace

namespace gdb {

TLoadedDatabase LoadDatabase(const TFileNames& names, bool write, bool readOnly, const TgdbSystemData& fallback) {
  TLoadedDatabase l;
  TContents& c = l.contents;
  c.header = fallback;
  TPresentFiles present{};
  if (write) {
    if (std::string gc = RecoverInterruptedReplacements(names); !gc.empty()) {
      l.findings.push_back(gc);
      l.wroteFiles = true;
    }
    if (names.Present(names.journal)) {
      l.findings.push_back(FinishRecordChange(names));
      l.wroteFiles = true;
    }
    // A missing index file is made below, when it is not rebuilt anyway.
    present = ReadIndexAndItemFiles(names, names.gds, c);
    for (bool p : present) l.wroteFiles |= !p;
    if (!present[5]) {
      CreateEmpty(names.gds);
      c.header = TgdbSystemData();  // a new item file: a new database
    }
    l.dataFile = names.OpenIfPresent(names.gdd, TFileMode::fmOpenRead);
    if (l.dataFile) {
      ReadDataFile(*l.dataFile, c);
    } else {
      TFileStream created(names.gdd, TFileMode::fmCreate, TNameLookup::asResolved);
      WriteHeaderTo(created, c.header);
      c.headerBytes = c.dataFileSize = gdbSystemDataSize;
      l.wroteFiles = true;
    }
  } else {
    const std::string gds = CommittedFile(names, names.gds), gdd = CommittedFile(names, names.gdd);
    if (ReplacementsLeftOver(names)) {
      l.filesNeedRepair = true;
      if (GcCommitPending(names))
        l.findings.push_back("garbage collection: interrupted after it committed; its new files are read");
    }
    present = ReadIndexAndItemFiles(names, gds, c);
    for (std::size_t i : {5, 0, 1, 2, 3, 4})
      if (!present[i]) {
        l.findings.push_back("file " + (i < 5 ? names.ix[i] : gds) + " is missing; read as empty");
        l.filesNeedRepair = true;
      }
    if (names.Present(names.journal)) {
      const std::optional<TRecordChange> change = ReadRecordChange(names.journal);
      const std::int64_t itemBytes = static_cast<std::int64_t>(c.items.size()) * gdbDataSize + c.itemTrailingBytes;
      if (change && RecordChangeFits(*change, itemBytes)) {
        if (static_cast<std::size_t>(change->itemCount) < c.items.size()) c.itemTrailingBytes = 0;
        ApplyRecordChange(c.items, *change);
        l.findings.push_back("item file: an interrupted change of entry " + std::to_string(change->record + 1) +
                             " was finished in memory only");
      }
    }
    l.dataFile = names.OpenIfPresent(gdd, TFileMode::fmOpenRead);
    if (!l.dataFile) {
      if (!readOnly) {
        l.filesNeedRepair = true;  // to be created under the exclusive lock
        return l;
      }
      l.dataFile = std::make_unique<TFileStream>(gdd, TFileMode::fmOpenRead, TNameLookup::asResolved);  // raises
    }
    ReadDataFile(*l.dataFile, c);
    if (gdd != names.gdd) l.dataFile.reset();  // not the file the database reads its payloads from
  }

  TExamination ex = Examine(c, write ? TRepair::files : TRepair::inMemory);
  l.findings.insert(l.findings.end(), ex.findings.begin(), ex.findings.end());
  if (ex.headerCompleted) c.dataFileSize = std::max(c.dataFileSize, gdbSystemDataSize);
  if (!write) {
    l.filesNeedRepair |= ex.Changed();
    return l;
  }
  l.wroteFiles |= ex.Changed();
  if (ex.incompleteRecordCut || ex.interruptedDeletionFinished) {
    TFileStream items(names.gds, TFileMode::fmOpenReadWrite, TNameLookup::asResolved);
    items.SetSize(static_cast<std::int64_t>(c.items.size()) * gdbDataSize);
  }
  if (ex.headerCompleted || ex.highestIdRaised) {
    l.dataFile.reset();  // its size would be out of date
    TFileStream data(names.gdd, TFileMode::fmOpenReadWrite, TNameLookup::asResolved);
    WriteHeaderTo(data, c.header);
  }
  if (ex.indexRebuilt[0]) WriteIndexFile(names.ix[0], EncodeItemIdIndex(c.ix0));
  for (std::size_t k = 1; k <= 4; ++k)
    if (ex.indexRebuilt[k]) WriteIndexFile(names.ix[k], EncodeLLIndex(c.ixLL[k - 1]));
  for (std::size_t k = 0; k <= 4; ++k)
    if (!present[k] && !ex.indexRebuilt[k]) CreateEmpty(names.ix[k]);
  return l;
}

}  // namespace gdb

void TGeoDB::SetGDBName(const std::string& Name) {
  if (FLazyWrite && !FNameGDD.empty()) SaveAllIndexes();  // switching or closing loses no index change
  ReleaseHeldFiles();
  if (FLock) FLock->Release();
  if (Name.empty()) {
    CloseDatabase();
    return;
  }
  try {
    OpenDatabase(Name);
  } catch (...) {
    if (FLazyWrite) CloseDatabase();  // its lock is gone: its snapshot cannot be trusted for a run
    throw;
  }
}

void TGeoDB::CloseDatabase() {
  FNameIX = {};
  FLazyWrite = false;
  FSystemData = TgdbSystemData();
  FNameGDS.clear();
  FNameGDD.clear();
  FSumData.clear();
  FIx0ItemId.clear();
  FIx1LatLo.clear();
  FIx2LatHi.clear();
  FIx3LongLo.clear();
  FIx4LongHi.clear();
  FIxSorted = 0;
  FBoxOrderValid = false;
  FBoxTiers.clear();
  FBoxesAdded.clear();
  FOpenFindings.clear();
  FLock.reset();
  FFilesNeedRepair = false;
}

void TGeoDB::OpenDatabase(const std::string& Name) {
  auto lock = std::make_unique<gdb::TDatabaseLock>();
  OpenLock(*lock, Name, !FReadOnly);
  // Exclusive at once when nobody holds the lock: a repair is written in the pass that read.
  bool exclusive = !FReadOnly && (FLazyWrite || lock->Acquire(true, 0));
  for (;;) {
    if (!lock->Acquire(exclusive, FLockTimeout)) RaiseInUse(this->Name(), "SetGDBName");
    gdb::TFileNames names = gdb::ResolvedFileNames(Name);  // under the lock: its listing holds
    gdb::TLoadedDatabase loaded = gdb::LoadDatabase(names, exclusive, FReadOnly, FSystemData);
    if (loaded.filesNeedRepair && !FReadOnly && !exclusive) {
      exclusive = true;  // the repair is written under the exclusive lock, after reading again
      continue;
    }
    std::uint64_t count = lock->ChangeCount();
    if (loaded.wroteFiles || (exclusive && FLazyWrite)) count = lock->RaiseChangeCount(count);
    Install(std::move(loaded), std::move(names));
    FSeenChangeCount = count;
    break;
  }
  FGivenName = Name;
  FLock = std::move(lock);
  if (!FLazyWrite) FLock->Release();
}

void TGeoDB::Install(gdb::TLoadedDatabase&& Loaded, gdb::TFileNames&& Names) {
  gdb::TContents& c = Loaded.contents;
  FNameIX = std::move(Names.ix);
  FNameGDS = std::move(Names.gds);
  FNameGDD = std::move(Names.gdd);
  FSystemData = c.header;
  FDataEnd = gdb::ReferencedDataEnd(c.items);
  FHighestStoredID = 0;
  for (const TgdbData& d : c.items) FHighestStoredID = std::max(FHighestStoredID, d.ItemId);
  FSumData = std::move(c.items);
  FIx0ItemId = std::move(c.ix0);
  FIx1LatLo = std::move(c.ixLL[0]);
  FIx2LatHi = std::move(c.ixLL[1]);
  FIx3LongLo = std::move(c.ixLL[2]);
  FIx4LongHi = std::move(c.ixLL[3]);
  FIxSorted = FSumData.size();
  FBoxOrderValid = false;
  FOpenFindings = std::move(Loaded.findings);
  FFilesNeedRepair = Loaded.filesNeedRepair;
  FHeldGDD = std::move(Loaded.dataFile);
}

void TGeoDB::TakeLock(const char* Operation, bool Exclusive) {
  if (!FLock->Acquire(Exclusive, FLockTimeout)) RaiseInUse(Name(), Operation);
}

void TGeoDB::EndLockUse() {
  if (!FLazyWrite && FLock) FLock->Release();
}

TGeoDB::TAccess::TAccess(TGeoDB& Db, const char* Operation, bool Write, std::int32_t* Entry, bool SnapshotSuffices)
    : FDb(Db) {
  if (Write && Db.FReadOnly)
    throw EVEKGeoDBError(ComponentMessage(Db.Name(), std::string(Operation) + ": the database is open read-only."));
  // A LazyWrite run holds the lock from its start, when it read the database again.
  if (Db.FLazyWrite && (Db.FLock->HeldExclusively() || (!Write && Db.FLock->Held()))) return;
  // Every change of the contents raises the count before it is made (a repair written by an open
  // comes after, but it writes what every snapshot already holds: the repair a reader makes in
  // memory). An unchanged count so means the snapshot is the database as it is now; a torn read of
  // the count can only differ, which sends this the locked way.
  if (!Write && SnapshotSuffices && Db.FLock->ChangeCount() == Db.FSeenChangeCount) return;
  Db.TakeLock(Operation, Write);
  try {
    const std::uint64_t count = Db.FLock->ChangeCount();
    if (count != Db.FSeenChangeCount || (Write && Db.FFilesNeedRepair)) {
      const bool follow = Entry != nullptr && *Entry >= 1 && *Entry <= Db.NumEntries();
      const std::int32_t id = follow ? Db.FSumData[static_cast<std::size_t>(*Entry - 1)].ItemId : 0;
      Db.ReleaseHeldFiles();
      gdb::TFileNames names = gdb::ResolvedFileNames(Db.FGivenName);
      Db.Install(gdb::LoadDatabase(names, Write, Db.FReadOnly, Db.FSystemData), std::move(names));
      if (follow && (*Entry = Db.SearchForItemID(id)) == 0)
        throw EVEKGeoDBError(
            ComponentMessage(Db.Name(), std::string(Operation) + ": the item was deleted by another process."));
    }
    Db.FSeenChangeCount = Write ? Db.FLock->RaiseChangeCount(count) : count;
  } catch (...) {
    Db.EndLockUse();
    throw;
  }
}

TGeoDB::TAccess::~TAccess() { FDb.EndLockUse(); }

TgdbSystemData ReadSystemInformation(const std::string& FName) {
  TFileStream data(gdb::FileNames(FName).gdd, TFileMode::fmOpenRead);
  TgdbSystemData header;
  if (ReadHeader(data, header, header) < gdbSystemDataSize)
    throw EVEKGeoDBError("ReadSystemInformation: the data file holds no complete header.");
  return header;
}

std::vector<std::string> CheckDatabaseFiles(const std::string& FName) {
  gdb::TDatabaseLock lock;
  OpenLock(lock, FName, false);
  if (!lock.Acquire(false, kCheckLockTimeoutMs))
    throw EVEKGeoDBError("CheckDatabaseFiles: database is in use by another process.");
  const gdb::TFileNames names = gdb::ResolvedFileNames(FName);  // under the lock: its listing holds
  std::vector<std::string> findings;
  if (gdb::GcCommitPending(names))
    findings.push_back("garbage collection: interrupted after it committed (finished at the next open)");
  if (names.Present(names.journal))
    findings.push_back("item file: a change of a record in place was interrupted (finished at the next open)");
  gdb::TContents c;
  const TPresentFiles present = ReadIndexAndItemFiles(names, names.gds, c);
  for (std::size_t i = 0; i < 5; ++i)
    if (!present[i]) findings.push_back("index file " + names.ix[i] + " is missing");
  if (!present[5]) findings.push_back("item file " + names.gds + " is missing");
  if (const std::unique_ptr<TFileStream> data = names.OpenIfPresent(names.gdd, TFileMode::fmOpenRead)) {
    ReadDataFile(*data, c);
  } else {
    findings.push_back("data file " + names.gdd + " is missing");
    c.headerBytes = gdbSystemDataSize;  // reported as missing, not as incomplete
  }
  const gdb::TExamination ex = gdb::Examine(c, gdb::TRepair::none);
  findings.insert(findings.end(), ex.findings.begin(), ex.findings.end());
  return findings;
}

}  // namespace vek
