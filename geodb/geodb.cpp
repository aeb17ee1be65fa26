#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include "database_examination.h"
#include "database_files.h"
#include "database_lock.h"

namespace vek {

TGeoDB::TGeoDB(TComponent* AOwner) : TComponent(AOwner) {}

TGeoDB::~TGeoDB() {
  ReleaseHeldFiles();
  try {
    if (FLazyWrite) SaveAllIndexes();
  } catch (...) {  // a destructor cannot report it; the next open rebuilds what was not written
  }
}

std::string TGeoDB::GetGDBName() const { return FNameGDS.empty() ? std::string() : StripExtension(FGivenName); }

void TGeoDB::SetLazyWrite(bool Value) {
  if (Value == FLazyWrite) return;
  if (Value) {
    if (!FNameGDD.empty()) {
      TAccess access(*this, "SetLazyWrite", !FReadOnly);
      FLazyWrite = true;  // the run keeps the lock the access took
    }
    FLazyWrite = true;
    return;
  }
  FLazyWrite = false;
  try {
    SaveAllIndexes();
  } catch (...) {
    EndLockUse();
    throw;
  }
  EndLockUse();
}

std::string TGeoDB::GetDescription() const { return FSystemData.Description.ToString(); }

void TGeoDB::SetDescription(const std::string& Value) {
  if (FNameGDD.empty()) return;
  TAccess access(*this, "SetDescription", true);
  FSystemData.Description.Assign(Value);  // Windows-1252, cut to 60 characters
  WriteHeader("SetDescription");
}

void TGeoDB::SetRevision(std::int32_t Value) {
  if (FNameGDD.empty()) return;
  TAccess access(*this, "SetRevision", true);
  FSystemData.Revision = Value;
  WriteHeader("SetRevision");
}

void TGeoDB::WriteHeader(const char* Operation) {
  try {
    std::uint8_t bytes[gdbSystemDataSize];
    EncodeSystemData(FSystemData, bytes);
    TFileStream& file = DataFile();
    file.Seek(0, soFromBeginning);
    file.WriteBuffer(bytes, gdbSystemDataSize);
    file.Flush();
  } catch (const std::exception&) {
    ReleaseHeldFiles();
    throw EVEKGeoDBError(ComponentMessage(Name(), std::string(Operation) + ": cannot open database."));
  }
}

void TGeoDB::Progress(std::int32_t Percent) {
  if (FOnPercentDone && FOnPercDoneEnabled) FOnPercentDone(this, Percent);
}

namespace {

// The held stream of a file, opened (again) when there is none or when writing needs one that is
// not writable.
TFileStream& Held(std::unique_ptr<TFileStream>& held, const std::string& name, bool write) {
  if (!held || (write && !held->Writable())) {
    held.reset();
    held = std::make_unique<TFileStream>(name, write ? TFileMode::fmOpenReadWrite : TFileMode::fmOpenRead,
                                         TNameLookup::asResolved);
  }
  return *held;
}

}  // namespace

TFileStream& TGeoDB::ItemFile() { return Held(FHeldGDS, FNameGDS, true); }
TFileStream& TGeoDB::DataFile() { return Held(FHeldGDD, FNameGDD, true); }
TFileStream& TGeoDB::DataFileForReading() { return Held(FHeldGDD, FNameGDD, false); }

void TGeoDB::ChangeItemFile(const gdb::TRecordChange& Change) {
  // The journal does not exist here (reading the database finished any), so its name as
  // derived from the resolved item file's is the one to create.
  const std::string journal = gdb::FileNames(FNameGDS).journal;
  gdb::WriteRecordChange(journal, Change);
  gdb::ApplyRecordChange(ItemFile(), Change);
  gdb::RemoveFile(journal);
}

void TGeoDB::ReleaseHeldFiles() {
  FHeldGDS.reset();  // every operation has flushed what it wrote
  FHeldGDD.reset();
}

void TGeoDB::SaveIndex(int ix) {
  if (FNameIX[0].empty() || FReadOnly) return;
  MergePendingIndexEntries();
  const std::string& name = FNameIX[static_cast<std::size_t>(ix)];
  switch (ix) {
    case 0:
      gdb::WriteIndexFile(name, gdb::EncodeItemIdIndex(FIx0ItemId));
      break;
    case 1:
      gdb::WriteIndexFile(name, gdb::EncodeLLIndex(FIx1LatLo));
      break;
    case 2:
      gdb::WriteIndexFile(name, gdb::EncodeLLIndex(FIx2LatHi));
      break;
    case 3:
      gdb::WriteIndexFile(name, gdb::EncodeLLIndex(FIx3LongLo));
      break;
    default:
      gdb::WriteIndexFile(name, gdb::EncodeLLIndex(FIx4LongHi));
      break;
  }
}

void TGeoDB::SaveAllIndexes() {
  for (int ix = 0; ix < 5; ++ix) SaveIndex(ix);
}

void TGeoDB::SaveIndexesUnlessLazy() {
  if (!FLazyWrite) SaveAllIndexes();
}

}  // namespace vek
