/*
 * Derives, resolves and tests the names of a database's files, reads whole files of fixed-size
 * records and writes new files with plain POSIX calls. An item file is replaced by writing a
 * temporary file and renaming it over the target. A record changed in place goes through a
 * journal: the journal is written, then the change is applied, then the journal is removed. At
 * open, RecoverInterruptedReplacements and FinishRecordChange use the marker, temporary and
 * journal files to finish or discard work that a crash cut off. ResolvedFileNames keeps one folder
 * listing, so Present and OpenIfPresent can answer listed names without a system call each.
 */
#include "database_files.h"

#include <vek/geodb/record_codec.h>
#include <vek/support/file_names.h>
#include <vek/support/streams.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace vek::gdb {
namespace {

// Bounds the read buffer. With 20000 records, ReadRecords reads 8192, 8192 and then 3616 records,
// reusing one buffer.
constexpr std::int64_t kReadChunkRecords = 8192;
constexpr const char* kTempSuffix = ".tmp";  // of a new item file
constexpr const char* kGcSuffix = ".gc";     // of the new files of a garbage collection
constexpr const char* kLockExtension = ".veklock";

// Reads the whole records of a file of fixed-size records, decoding each with decode.
template <typename Record, typename Decode>
std::vector<Record> ReadRecords(TFileStream& file, std::int64_t recordSize, std::int64_t& trailingBytes,
                                Decode decode) {
  // Seeks to the start so that a stream already moved by earlier use is read whole. trailingBytes
  // gets the bytes of an incomplete last record: with 1000 bytes and 64-byte records, count is 15
  // and trailingBytes is 40.
  file.Seek(0, soFromBeginning);
  const std::int64_t size = file.Size();
  const std::int64_t count = size / recordSize;
  trailingBytes = size - count * recordSize;
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(count));
  // The buffer is sized to the smaller of count and the chunk. An empty file allocates nothing,
  // and the loop does not run.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(count, kReadChunkRecords) * recordSize));
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min(count - done, kReadChunkRecords);
    file.ReadBuffer(chunk.data(), n * recordSize);
    for (std::int64_t i = 0; i < n; ++i) records.push_back(decode(chunk.data() + i * recordSize));
    done += n;
  }
  return records;
}

// Ignores every failure, including a missing file.
void RemoveIfExists(const std::string& name) {
  ::unlink(name.c_str());  // a leftover that cannot be removed does no harm
}

}  // namespace

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    throw std::filesystem::filesystem_error("cannot rename", from, to, std::error_code(errno, std::generic_category()));
}

void RemoveFile(const std::string& name) {
  // A file that is already gone (ENOENT) counts as removed. Only other errors raise.
  if (::unlink(name.c_str()) != 0 && errno != ENOENT)
    throw std::filesystem::filesystem_error("cannot remove", name, std::error_code(errno, std::generic_category()));
}

TFileNames FileNames(std::string_view name) {
  TFileNames n;
  n.base = StripExtension(name);
  n.gds = n.base + ".vekgds";
  n.gdd = n.base + ".vekgdd";
  // Appends the digits 0 to 4, one per index, to the ".vekgi" extension.
  for (int i = 0; i < 5; ++i) n.ix[static_cast<std::size_t>(i)] = n.base + ".vekgi" + static_cast<char>('0' + i);
  n.gcMarker = n.base + ".vekgc";
  n.lock = n.base + kLockExtension;
  n.setAside = n.base + ".vekgrj";
  n.journal = n.base + ".vekgjr";
  return n;
}

std::string LockFileName(std::string_view name) { return StripExtension(name) + kLockExtension; }

TFileNames ResolvedFileNames(std::string_view name) {
  TFileNames n = FileNames(name);
  // The order of this array ties each resolved name back to its field. Entry i of names is moved
  // back into fields[i], so the two loops must walk the same order.
  std::array<std::string*, 11> fields = {&n.gds,   &n.gdd,   &n.gcMarker, &n.lock,  &n.setAside, &n.journal,
                                         &n.ix[0], &n.ix[1], &n.ix[2],    &n.ix[3], &n.ix[4]};
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (std::string* f : fields) names.push_back(std::move(*f));
  ResolveFileNames(names, &n.listing);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = std::move(names[i]);
  // Recomputed from the resolved item file name, so base follows the file actually found rather
  // than the name given.
  n.base = StripExtension(n.gds);
  // folder is set only together with a listing, and Listed relies on both.
  if (n.listing) n.folder = ExtractFilePath(n.gds);
  return n;
}

namespace {

// Whether the listing of names covers the file of that resolved name.
bool Listed(const TFileNames& names, const std::string& name) {
  // A name is covered only when it is the folder followed by a name without a further '/'. With
  // folder "db/", "db/a.vekgds" is covered but "db/sub/a" is not. With folder "", any name without
  // '/' is covered.
  const std::size_t at = names.folder.size();
  return names.listing && name.size() > at && name.compare(0, at, names.folder) == 0 &&
         name.find('/', at) == std::string::npos;
}

}  // namespace

bool TFileNames::Present(const std::string& name) const {
  if (!Listed(*this, name)) return NameExists(name);
  // binary_search needs the listing in byte order. The folder prefix is cut off because the
  // listing holds bare names.
  return std::binary_search(listing->begin(), listing->end(), std::string_view(name).substr(folder.size()));
}

std::unique_ptr<TFileStream> TFileNames::OpenIfPresent(const std::string& name, TFileMode mode) const {
  // For a listed name, a missing file costs no open attempt at all.
  if (Listed(*this, name))
    return Present(name) ? std::make_unique<TFileStream>(name, mode, TNameLookup::asResolved) : nullptr;
  std::error_code error;
  // Uses the non-throwing open, so that a plain absence can be told apart from other failures.
  auto file = std::make_unique<TFileStream>(name, mode, TNameLookup::asResolved, error);
  if (!error) return file;
  // A dangling symbolic link exists: it cannot be read, and a file made under its name would land
  // elsewhere.
  if (error.value() != ENOENT || NameExists(name)) throw std::filesystem::filesystem_error("cannot open file", name, error);
  // Reached only when the open gave ENOENT and the name does not exist either.
  return nullptr;
}

std::string TempFileName(const std::string& target) { return target + kTempSuffix; }
std::string GcTempName(const std::string& target) { return target + kGcSuffix; }

void WriteNewFile(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
  // O_TRUNC drops the content of an existing file. The 0666 mode is still reduced by the process
  // umask.
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    throw std::filesystem::filesystem_error("cannot create file", name, std::error_code(errno, std::generic_category()));
  // Loops over short writes. EINTR retries the same write. A zero-byte write is reported as EIO,
  // so the loop cannot spin forever.
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::error_code error(n < 0 ? errno : EIO, std::generic_category());
      ::close(fd);
      throw std::filesystem::filesystem_error("cannot write file", name, error);
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// A crash before the rename leaves the target untouched and a ".tmp" file beside it, which
// RecoverInterruptedReplacements removes.
void ReplaceFileByRename(const std::string& target, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = TempFileName(target);
  WriteNewFile(temp, bytes.data(), bytes.size());
  RenameFile(temp, target);
}

void WriteIndexFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  WriteNewFile(name, bytes.data(), bytes.size());
}

bool GcCommitPending(const TFileNames& names) { return names.Present(names.gcMarker); }

// True when any of these exist: the garbage-collection marker, the journal, the ".gc" files of the
// item and data files, or the ".tmp" files of the item file and of the five indexes.
bool ReplacementsLeftOver(const TFileNames& names) {
  std::string temp;  // one buffer for the names of the temporary files
  // The lambda reuses the one buffer: assign replaces the previous name before the suffix is
  // appended.
  const auto tempExists = [&names, &temp](const std::string& target, const char* suffix) {
    return names.Present(temp.assign(target).append(suffix));
  };
  if (GcCommitPending(names) || names.Present(names.journal) || tempExists(names.gds, kGcSuffix) ||
      tempExists(names.gdd, kGcSuffix) || tempExists(names.gds, kTempSuffix))
    return true;
  return std::any_of(names.ix.begin(), names.ix.end(),
                     [&tempExists](const std::string& ix) { return tempExists(ix, kTempSuffix); });
}

std::string RecoverInterruptedReplacements(const TFileNames& names) {
  std::string temp;  // one buffer for the names of the temporary files
  // Leftover ".tmp" files of the indexes and of the item file are removed in every case, before
  // the garbage-collection state is examined.
  for (const std::string* target : {&names.ix[0], &names.ix[1], &names.ix[2], &names.ix[3], &names.ix[4], &names.gds})
    if (names.Present(temp.assign(*target).append(kTempSuffix))) RemoveIfExists(temp);
  const std::string gdsNew = GcTempName(names.gds), gddNew = GcTempName(names.gdd);
  const bool gdsNewLeft = names.Present(gdsNew), gddNewLeft = names.Present(gddNew);
  // Files already renamed before the crash are no longer present, so only the rest are renamed.
  // The marker is removed last, so a crash during this step leaves the marker for the next run to
  // continue.
  if (GcCommitPending(names)) {
    // The new files were complete when the marker was made: put the ones still waiting in place.
    if (gdsNewLeft) RenameFile(gdsNew, names.gds);
    if (gddNewLeft) RenameFile(gddNew, names.gdd);
    RemoveFile(names.gcMarker);
    return "garbage collection: interrupted after it committed; finished";
  }
  // Without a marker, the new files may be incomplete. Both are removed, and the old files stay as
  // they were.
  if (gdsNewLeft || gddNewLeft) {
    RemoveIfExists(gdsNew);
    RemoveIfExists(gddNew);
    return "garbage collection: interrupted before it committed; its new files were discarded";
  }
  // An empty string means nothing was found to finish or discard.
  return "";
}

namespace {
// Journal layout: a 4-byte record number, an 8-byte item count, then one encoded item record, with
// both numbers little-endian.
constexpr std::int64_t kJournalSize = 4 + 8 + gdbDataSize;
}

void WriteRecordChange(const std::string& journal, const TRecordChange& change) {
  std::uint8_t bytes[kJournalSize];
  // Stores the low byte first. A record of -1 is stored as four 0xFF bytes and reads back as -1
  // through the cast in ReadRecordChange.
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(change.record) >> (8 * i));
  for (int i = 0; i < 8; ++i)
    bytes[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(change.itemCount) >> (8 * i));
  EncodeGdbData(change.data, bytes + 12);
  // The whole journal goes out in one WriteNewFile call, and a short file is later rejected by
  // ReadRecordChange.
  WriteNewFile(journal, bytes, kJournalSize);
}

std::optional<TRecordChange> ReadRecordChange(const std::string& journal) {
  TFileStream file(journal, TFileMode::fmOpenRead, TNameLookup::asResolved);
  std::uint8_t bytes[kJournalSize];
  // A journal of any other size, or a short read, is treated as incomplete, so the item file is
  // left alone.
  if (file.Size() != kJournalSize || file.Read(bytes, kJournalSize) != kJournalSize) return std::nullopt;
  TRecordChange change;
  std::uint32_t record = 0;
  std::uint64_t count = 0;
  // Walks from the high byte down, which rebuilds the little-endian values.
  for (int i = 3; i >= 0; --i) record = record << 8 | bytes[i];
  for (int i = 7; i >= 0; --i) count = count << 8 | bytes[4 + i];
  change.record = static_cast<std::int32_t>(record);
  change.itemCount = static_cast<std::int64_t>(count);
  change.data = DecodeGdbData(bytes + 12);
  return change;
}

void ApplyRecordChange(TFileStream& items, const TRecordChange& change) {
  // A record of -1 skips the write, and only the cut happens.
  if (change.record >= 0) {
    std::uint8_t bytes[gdbDataSize];
    EncodeGdbData(change.data, bytes);
    // The offset is computed in 64 bits, so large record numbers times the record size cannot
    // overflow 32 bits.
    items.Seek(std::int64_t{change.record} * gdbDataSize, soFromBeginning);
    items.WriteBuffer(bytes, gdbDataSize);
    // Flushed before SetSize, so a record moved from the end reaches the file before its source is
    // cut off.
    items.Flush();
  }
  items.SetSize(change.itemCount * gdbDataSize);
}

void ApplyRecordChange(std::vector<TgdbData>& items, const TRecordChange& change) {
  // The in-memory version ignores a record number that is out of range and only ever shrinks. With
  // 10 items, an itemCount of 9 gives 9 items, while 12 leaves 10.
  if (change.record >= 0 && static_cast<std::size_t>(change.record) < items.size())
    items[static_cast<std::size_t>(change.record)] = change.data;
  if (change.itemCount >= 0 && static_cast<std::size_t>(change.itemCount) < items.size())
    items.resize(static_cast<std::size_t>(change.itemCount));
}

bool RecordChangeFits(const TRecordChange& change, std::int64_t itemFileSize) {
  // The file must already hold itemCount whole records, and record must lie below itemCount. A
  // record of -1 passes whenever itemCount is at least 0. With a 5-record file, an itemCount of 6
  // does not fit.
  return change.itemCount >= 0 && change.record < change.itemCount && change.itemCount * gdbDataSize <= itemFileSize;
}

std::string FinishRecordChange(const TFileNames& names) {
  const std::optional<TRecordChange> change = ReadRecordChange(names.journal);
  std::string finding = "item file: a change of a record in place was interrupted before it began; discarded";
  if (change) {
    TFileStream items(names.gds, TFileMode::fmOpenReadWrite, TNameLookup::asResolved);
    // A change that does not fit leaves the file untouched and keeps the default finding.
    if (RecordChangeFits(*change, items.Size())) {
      ApplyRecordChange(items, *change);
      // Reports the 1-based entry number: record 4 appears as entry 5.
      finding = "item file: an interrupted change of entry " + std::to_string(change->record + 1) + " was finished";
    }
  }
  // The journal is removed only after the change is applied. A crash before this line makes the
  // next open apply the same bytes and size again.
  RemoveFile(names.journal);
  return finding;
}

std::vector<TgdbData> ReadItemFile(TFileStream& file, std::int64_t& trailingBytes) {
  return ReadRecords<TgdbData>(file, gdbDataSize, trailingBytes, DecodeGdbData);
}

std::vector<TIxItemIDRec> ReadItemIdIndexFile(TFileStream& file, std::int64_t& trailingBytes) {
  return ReadRecords<TIxItemIDRec>(file, gdbIndexEntrySize, trailingBytes, DecodeIxItemID);
}

std::vector<TIxLLRec> ReadLLIndexFile(TFileStream& file, std::int64_t& trailingBytes) {
  return ReadRecords<TIxLLRec>(file, gdbIndexEntrySize, trailingBytes, DecodeIxLL);
}

std::vector<std::uint8_t> EncodeItemIdIndex(const std::vector<TIxItemIDRec>& ix) {
  // The buffer is sized to exactly one entry per index record, so an empty index gives an empty
  // vector.
  std::vector<std::uint8_t> bytes(ix.size() * gdbIndexEntrySize);
  for (std::size_t i = 0; i < ix.size(); ++i) EncodeIxItemID(ix[i], bytes.data() + i * gdbIndexEntrySize);
  return bytes;
}

std::vector<std::uint8_t> EncodeLLIndex(const std::vector<TIxLLRec>& ix) {
  std::vector<std::uint8_t> bytes(ix.size() * gdbIndexEntrySize);
  for (std::size_t i = 0; i < ix.size(); ++i) EncodeIxLL(ix[i], bytes.data() + i * gdbIndexEntrySize);
  return bytes;
}

}  // namespace vek::gdb
