#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <cstring>

#include "database_examination.h"
#include "database_files.h"

namespace vek {
namespace {

// Creates an empty file when none exists under the name (an existing file that cannot be opened
// is left alone, so that the following read reports why). Returns whether it was created.
bool CreateIfMissing(const std::string& name) {
  if (FileExistsResolved(name)) return false;
  TFileStream created(name, TFileMode::fmCreate);
  return true;
}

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

void WriteHeaderTo(const std::string& name, const TgdbSystemData& header) {
  std::uint8_t bytes[gdbSystemDataSize];
  EncodeSystemData(header, bytes);
  TFileStream file(name, TFileMode::fmOpenReadWrite);
  file.WriteBuffer(bytes, gdbSystemDataSize);
  file.Flush();
}

// Reads the five indexes and the item file (whichever exist; a missing one reads as empty).
void ReadIndexAndItemFiles(const gdb::TFileNames& names, gdb::TContents& c) {
  for (std::size_t i : {1, 2, 3, 4, 0}) {
    if (!FileExistsResolved(names.ix[i])) continue;
    if (i == 0)
      c.ix0 = gdb::ReadItemIdIndexFile(names.ix[i], c.ixTrailingBytes[i]);
    else
      c.ixLL[i - 1] = gdb::ReadLLIndexFile(names.ix[i], c.ixTrailingBytes[i]);
  }
  if (FileExistsResolved(names.gds)) c.items = gdb::ReadItemFile(names.gds, c.itemTrailingBytes);
}

}  // namespace

void TGeoDB::SetGDBName(const std::string& Name) {
  if (FLazyWrite && !FNameGDD.empty()) SaveAllIndexes();  // switching or closing loses no index change
  ReleaseHeldFiles();
  if (Name.empty())
    CloseDatabase();
  else
    OpenDatabase(Name);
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
}

void TGeoDB::OpenDatabase(const std::string& Name) {
  const gdb::TFileNames names = gdb::FileNames(Name);
  std::vector<std::string> findings;
  if (std::string gc = gdb::RecoverInterruptedReplacements(names); !gc.empty()) findings.push_back(gc);

  // The files in the order indexes 1..4, index 0, item file, data file; missing ones are created.
  gdb::TContents c;
  for (std::size_t i : {1, 2, 3, 4, 0}) CreateIfMissing(names.ix[i]);
  c.header = FSystemData;
  if (CreateIfMissing(names.gds)) c.header = TgdbSystemData();
  ReadIndexAndItemFiles(names, c);
  if (CreateIfMissing(names.gdd)) WriteHeaderTo(names.gdd, c.header);
  {
    TFileStream data(names.gdd, TFileMode::fmOpenRead);
    c.headerBytes = ReadHeader(data, c.header, c.header);
    c.dataFileSize = data.Size();
  }

  gdb::TExamination ex = gdb::Examine(c, true);
  if (ex.interruptedDeletionFinished) {
    TFileStream items(names.gds, TFileMode::fmOpenReadWrite);
    items.SetSize(static_cast<std::int64_t>(c.items.size()) * gdbDataSize);
    c.itemTrailingBytes = 0;
  }
  if (c.headerBytes < gdbSystemDataSize || ex.highestIdRaised) {
    WriteHeaderTo(names.gdd, c.header);
    c.dataFileSize = std::max(c.dataFileSize, gdbSystemDataSize);
  }
  if (ex.indexRebuilt[0]) gdb::ReplaceFileByRename(names.ix[0], gdb::EncodeItemIdIndex(c.ix0));
  for (std::size_t k = 1; k <= 4; ++k)
    if (ex.indexRebuilt[k]) gdb::ReplaceFileByRename(names.ix[k], gdb::EncodeLLIndex(c.ixLL[k - 1]));
  findings.insert(findings.end(), ex.findings.begin(), ex.findings.end());

  // Everything is read: the new database replaces the open one.
  FNameIX = names.ix;
  FNameGDS = names.gds;
  FNameGDD = names.gdd;
  FSystemData = c.header;
  FSumData = std::move(c.items);
  FIx0ItemId = std::move(c.ix0);
  FIx1LatLo = std::move(c.ixLL[0]);
  FIx2LatHi = std::move(c.ixLL[1]);
  FIx3LongLo = std::move(c.ixLL[2]);
  FIx4LongHi = std::move(c.ixLL[3]);
  FIxSorted = FSumData.size();
  FBoxOrderValid = false;
  FOpenFindings = std::move(findings);
}

TgdbSystemData ReadSystemInformation(const std::string& FName) {
  TFileStream data(gdb::FileNames(FName).gdd, TFileMode::fmOpenRead);
  TgdbSystemData header;
  if (ReadHeader(data, header, header) < gdbSystemDataSize)
    throw EVEKGeoDBError("ReadSystemInformation: the data file holds no complete header.");
  return header;
}

std::vector<std::string> CheckDatabaseFiles(const std::string& FName) {
  const gdb::TFileNames names = gdb::FileNames(FName);
  std::vector<std::string> findings;
  if (gdb::GcCommitPending(names))
    findings.push_back("garbage collection: interrupted after it committed (finished at the next open)");
  for (std::size_t i = 0; i < 5; ++i)
    if (!FileExistsResolved(names.ix[i])) findings.push_back("index file " + names.ix[i] + " is missing");
  if (!FileExistsResolved(names.gds)) findings.push_back("item file " + names.gds + " is missing");
  gdb::TContents c;
  ReadIndexAndItemFiles(names, c);
  if (FileExistsResolved(names.gdd)) {
    TFileStream data(names.gdd, TFileMode::fmOpenRead);
    c.headerBytes = ReadHeader(data, c.header, c.header);
    c.dataFileSize = data.Size();
  } else {
    findings.push_back("data file " + names.gdd + " is missing");
    c.headerBytes = gdbSystemDataSize;  // reported as missing, not as incomplete
  }
  const gdb::TExamination ex = gdb::Examine(c, false);
  findings.insert(findings.end(), ex.findings.begin(), ex.findings.end());
  return findings;
}

}  // namespace vek
