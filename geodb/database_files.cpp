#include "database_files.h"

#include <vek/geodb/record_codec.h>
#include <vek/support/file_names.h>
#include <vek/support/streams.h>

#include <algorithm>
#include <filesystem>

namespace vek::gdb {
namespace {

constexpr std::int64_t kReadChunkRecords = 8192;

// Reads the whole records of a file of fixed-size records, decoding each with decode.
template <typename Record, typename Decode>
std::vector<Record> ReadRecords(const std::string& name, std::int64_t recordSize, std::int64_t& trailingBytes,
                                Decode decode) {
  TFileStream file(name, TFileMode::fmOpenRead);
  const std::int64_t size = file.Size();
  const std::int64_t count = size / recordSize;
  trailingBytes = size - count * recordSize;
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(count));
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(count, kReadChunkRecords) * recordSize));
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min(count - done, kReadChunkRecords);
    file.ReadBuffer(chunk.data(), n * recordSize);
    for (std::int64_t i = 0; i < n; ++i) records.push_back(decode(chunk.data() + i * recordSize));
    done += n;
  }
  return records;
}

void RemoveIfExists(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(name, ec);  // a leftover that cannot be removed does no harm
}

}  // namespace

TFileNames FileNames(std::string_view name) {
  TFileNames n;
  n.base = StripExtension(name);
  n.gds = n.base + ".vekgds";
  n.gdd = n.base + ".vekgdd";
  for (int i = 0; i < 5; ++i) n.ix[static_cast<std::size_t>(i)] = n.base + ".vekgi" + static_cast<char>('0' + i);
  n.gcMarker = n.base + ".vekgc";
  n.lock = n.base + ".veklock";
  n.setAside = n.base + ".vekgrj";
  return n;
}

std::string TempIndexName(const std::string& target) { return ResolveFileName(target) + ".tmp"; }
std::string GcTempName(const std::string& target) { return ResolveFileName(target) + ".gc"; }

void ReplaceFileByRename(const std::string& target, const std::vector<std::uint8_t>& bytes) {
  const std::string resolved = ResolveFileName(target);
  const std::string temp = resolved + ".tmp";
  {
    TFileStream file(temp, TFileMode::fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    file.Flush();
  }
  std::filesystem::rename(temp, resolved);
}

bool GcCommitPending(const TFileNames& names) { return FileExistsResolved(names.gcMarker); }

bool ReplacementsLeftOver(const TFileNames& names) {
  if (GcCommitPending(names) || std::filesystem::exists(GcTempName(names.gds)) ||
      std::filesystem::exists(GcTempName(names.gdd)) || std::filesystem::exists(TempIndexName(names.gds)))
    return true;
  return std::any_of(names.ix.begin(), names.ix.end(),
                     [](const std::string& ix) { return std::filesystem::exists(TempIndexName(ix)); });
}

std::string RecoverInterruptedReplacements(const TFileNames& names) {
  for (const std::string& ix : names.ix) RemoveIfExists(TempIndexName(ix));
  RemoveIfExists(TempIndexName(names.gds));
  const std::string gdsNew = GcTempName(names.gds), gddNew = GcTempName(names.gdd);
  if (GcCommitPending(names)) {
    // The new files were complete when the marker was made: put the ones still waiting in place.
    if (std::filesystem::exists(gdsNew)) std::filesystem::rename(gdsNew, ResolveFileName(names.gds));
    if (std::filesystem::exists(gddNew)) std::filesystem::rename(gddNew, ResolveFileName(names.gdd));
    std::filesystem::remove(ResolveFileName(names.gcMarker));
    return "garbage collection: interrupted after it committed; finished";
  }
  if (std::filesystem::exists(gdsNew) || std::filesystem::exists(gddNew)) {
    RemoveIfExists(gdsNew);
    RemoveIfExists(gddNew);
    return "garbage collection: interrupted before it committed; its new files were discarded";
  }
  return "";
}

std::vector<TgdbData> ReadItemFile(const std::string& name, std::int64_t& trailingBytes) {
  return ReadRecords<TgdbData>(name, gdbDataSize, trailingBytes, DecodeGdbData);
}

std::vector<TIxItemIDRec> ReadItemIdIndexFile(const std::string& name, std::int64_t& trailingBytes) {
  return ReadRecords<TIxItemIDRec>(name, gdbIndexEntrySize, trailingBytes, DecodeIxItemID);
}

std::vector<TIxLLRec> ReadLLIndexFile(const std::string& name, std::int64_t& trailingBytes) {
  return ReadRecords<TIxLLRec>(name, gdbIndexEntrySize, trailingBytes, DecodeIxLL);
}

std::vector<std::uint8_t> EncodeItemIdIndex(const std::vector<TIxItemIDRec>& ix) {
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
