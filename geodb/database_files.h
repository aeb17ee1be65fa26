#pragma once
// Inside the database component: the names of a database's files, reading them whole, writing
// them (the item file by rename, index files in place), and finishing or discarding a replacement
// of files that a crash interrupted.

#include <vek/geodb/records.h>
#include <vek/support/streams.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::gdb {

/// The names of the files of the database StripExtension(name).
struct TFileNames {
  std::string base, gds, gdd;
  std::array<std::string, 5> ix;
  std::string gcMarker;  ///< exists while a garbage collection puts its new files in place
  std::string lock;      ///< the lock file (see database_lock.h)
  std::string setAside;  ///< records taken out of the item file as damaged
  std::string journal;   ///< exists while a record of the item file is rewritten in place

  /// Whether the file of that resolved name exists: from the listing of the folder that resolved
  /// the names when there is one, else a system call. Resolved under the database's lock, the
  /// listing holds while the lock is held (files change only under the exclusive lock), apart
  /// from the changes the holder makes itself.
  bool Present(const std::string& name) const;
  /// The file of that resolved name opened in mode, or nullptr when it does not exist (as Present
  /// tells; without a listing, a failed open asks, so that a present file costs one call). Raises
  /// std::filesystem::filesystem_error when it exists and cannot be opened (a dangling symbolic
  /// link among them).
  std::unique_ptr<TFileStream> OpenIfPresent(const std::string& name, TFileMode mode) const;

  std::string folder;  ///< of the listing, with its final '/' ("" for the current folder)
  std::optional<std::vector<std::string>> listing;  ///< the names in it, in byte order
};
/// The names as given (not resolved; no listing).
TFileNames FileNames(std::string_view name);
/// FileNames(name).lock alone.
std::string LockFileName(std::string_view name);
/// The names resolved with ResolveFileName (one listing of the folder for all of them, kept in
/// the result); base is that of the resolved item file. The other functions here take resolved
/// names.
TFileNames ResolvedFileNames(std::string_view name);

/// rename(2) and unlink(2) of resolved names, raising std::filesystem::filesystem_error as the
/// functions of std::filesystem do; RemoveFile does nothing when the file does not exist.
void RenameFile(const std::string& from, const std::string& to);
void RemoveFile(const std::string& name);

/// Names of the five indexes for messages.
inline constexpr std::array<std::string_view, 5> kIndexNames = {"item ID", "LatLow", "LatHigh", "LongLow", "LongHigh"};

/// Temporary files beside a target (a resolved name): a new item file (and, left by a crash of
/// an earlier version, a new index file) and the files of a garbage collection.
std::string TempFileName(const std::string& target);
std::string GcTempName(const std::string& target);

/// Makes the file `name` (a resolved name; an existing one is truncated) with `size` bytes: one
/// open, write and close. Raises std::filesystem::filesystem_error ("cannot create file", "cannot
/// write file") as TFileStream does.
void WriteNewFile(const std::string& name, const std::uint8_t* bytes, std::size_t size);
/// Writes bytes to TempFileName(target) and renames it over the target, so that the
/// target holds either its old or its new content. Raises std::filesystem::filesystem_error.
void ReplaceFileByRename(const std::string& target, const std::vector<std::uint8_t>& bytes);
/// Writes an index file in place (WriteNewFile). An index holds nothing the item file does not,
/// and every read of the files checks each index entry by entry against the items and rebuilds
/// one that disagrees: a write torn by a crash costs a rebuild at the next open, never data, so
/// the new file and rename the item file needs would only add a file made and one dropped.
void WriteIndexFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

/// Finishes an interrupted garbage collection of the database (its commit marker exists: the new
/// files that are still there are renamed into place) or discards one that did not commit (its
/// leftover new files are removed); removes leftover temporary files of the item and index files.
/// Only under the exclusive lock: the temporary files are then nobody's. Returns a finding, or ""
/// when there was nothing to do.
std::string RecoverInterruptedReplacements(const TFileNames& names);

/// Whether an interrupted garbage collection waits to be finished (for a check without changes).
bool GcCommitPending(const TFileNames& names);
/// Whether RecoverInterruptedReplacements would find something to do.
bool ReplacementsLeftOver(const TFileNames& names);

/// A rewrite of the item file in place: record `record` (0-based; -1 for none) becomes `data`, then
/// the file is cut to `itemCount` records. A write of a record can be torn by a crash (the kernel
/// stops between pages), so the change is first written whole to the journal file, then made,
/// then the journal is removed; an open finds a complete journal and makes the change again.
struct TRecordChange {
  std::int32_t record = -1;
  std::int64_t itemCount = 0;
  TgdbData data;
};
void WriteRecordChange(const std::string& journal, const TRecordChange& change);
/// The change in the journal, or nullopt when it is incomplete (a crash while it was written: the
/// item file was not touched yet). The journal must exist.
std::optional<TRecordChange> ReadRecordChange(const std::string& journal);
/// Makes the change in the item file, or in the records read from it.
void ApplyRecordChange(TFileStream& items, const TRecordChange& change);
void ApplyRecordChange(std::vector<TgdbData>& items, const TRecordChange& change);
/// Whether a change read from a journal fits an item file of that many bytes.
bool RecordChangeFits(const TRecordChange& change, std::int64_t itemFileSize);
/// Finishes the change in the journal of the database (or discards an incomplete one) and removes
/// the journal, which must exist. Returns a finding.
std::string FinishRecordChange(const TFileNames& names);

/// The file contents, as the format gives them (whole records only), read from the start.
std::vector<TgdbData> ReadItemFile(TFileStream& file, std::int64_t& trailingBytes);
std::vector<TIxItemIDRec> ReadItemIdIndexFile(TFileStream& file, std::int64_t& trailingBytes);
std::vector<TIxLLRec> ReadLLIndexFile(TFileStream& file, std::int64_t& trailingBytes);

std::vector<std::uint8_t> EncodeItemIdIndex(const std::vector<TIxItemIDRec>& ix);
std::vector<std::uint8_t> EncodeLLIndex(const std::vector<TIxLLRec>& ix);

/// A database as read from its files.
struct TContents {
  TgdbSystemData header;
  std::int64_t headerBytes = 0;  ///< bytes of the header that the data file holds (260 when whole)
  std::int64_t dataFileSize = 0;
  std::vector<TgdbData> items;
  std::int64_t itemTrailingBytes = 0;
  std::vector<TIxItemIDRec> ix0;
  std::array<std::vector<TIxLLRec>, 4> ixLL;  ///< indexes 1..4
  std::array<std::int64_t, 5> ixTrailingBytes{};
};

}  // namespace vek::gdb
