// libFuzzer target of the geographic database: a database whose files are made of fuzzed bytes is
// opened (with its validation and repairs), searched, read, changed and closed.
//
// Input: up to nine chunks, each a 2-byte little-endian length followed by that many bytes (the
// length 0xFFFF: the file does not exist; a length beyond the input takes the rest). The chunks are,
// in order, the item file, the data file, the index files 0 to 4, and the new item and data files of
// an interrupted garbage collection. A last byte, when there is one, says by its bit 0 whether the
// commit marker of that garbage collection exists, and by its bits 1 to 3 which of the costly
// steps run after the reads: the debug export, the changes, the compaction and a second open
// (bit 1: export; bit 2: changes; bit 3: compaction and reopen). Letting the input choose keeps
// every path reachable while most inputs, which only open and read, run several times faster.
//
// Checked beyond "no crash, no sanitizer report": after opening, the files hold no index that
// disagrees with the items (opening repairs every one), and the errors raised are only the
// library's own and file errors.

#include <vek/geodb/geodb.h>
#include <vek/support/errors.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vek;

// The files an input may hold: its nine chunks, then the commit marker of a garbage collection.
constexpr std::string_view kFiles[] = {".vekgds", ".vekgdd",    ".vekgi0",    ".vekgi1", ".vekgi2",
                                       ".vekgi3", ".vekgi4",    ".vekgds.gc", ".vekgdd.gc", ".vekgc"};
constexpr std::size_t kFileCount = std::size(kFiles), kChunkCount = kFileCount - 1, kGcMarker = kChunkCount;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The folder of the database files, removed when the process exits (kept alive until then):
// in shared memory where the system has it, since every input writes and renames a few files.
const std::filesystem::path& Folder() {
  static const std::filesystem::path* const folder = [] {
    std::error_code ec;
    const std::filesystem::path parent =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "vek_fuzz_geodb_XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    return new std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ec;
                                      std::filesystem::remove_all(*folder, ec);
                                    }) == 0;
  (void)removedAtExit;
  return *folder;
}

// The files of the database in Folder(), each written through a descriptor kept from one input to
// the next while the file stays the same (the database replaces some by rename and makes or removes
// others): rewriting a file in place costs a write and a truncation, where making it anew would cost
// an open, a close and the system's making and dropping of the file.
class TDatabaseFolder {
 public:
  TDatabaseFolder() : FFolder(Folder().string()), FDir(::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    Check(FDir >= 0);
  }

  std::string Base() const { return FFolder + "/db"; }

  // Makes the folder hold exactly the lock file and the files with contents (nullopt: no such file).
  void Lay(const std::array<std::optional<std::span<const std::uint8_t>>, kFileCount>& contents) {
    std::array<ino_t, kFileCount> listed{};  // 0: not in the folder
    ForEachEntry([&](const dirent64& e) {
      const std::string_view name(e.d_name);
      const std::size_t k = FileIndex(name);
      if (k < kFileCount && contents[k])
        listed[k] = e.d_ino;
      else if (name != "db.veklock")  // the lock file stays, as it would between two opens
        ::unlinkat(FDir, e.d_name, 0);
    });
    for (std::size_t k = 0; k < kFileCount; ++k) {
      if (!contents[k]) {
        Forget(k);
        continue;
      }
      if (FFiles[k].fd < 0 || listed[k] != FFiles[k].inode) Reopen(k, listed[k] != 0);
      const std::span<const std::uint8_t> bytes = *contents[k];
      // A tmpfs write is whole.
      Check(bytes.empty() || ::pwrite(FFiles[k].fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
      Check(::ftruncate(FFiles[k].fd, static_cast<off_t>(bytes.size())) == 0);
    }
  }

 private:
  struct TKeptFile {
    int fd = -1;
    ino_t inode = 0;
  };

  static std::size_t FileIndex(std::string_view name) {
    if (name.substr(0, 2) != "db") return kFileCount;
    return static_cast<std::size_t>(std::find(std::begin(kFiles), std::end(kFiles), name.substr(2)) - std::begin(kFiles));
  }

  // Calls f for every entry of the folder but "." and "..". The folder stays open and is read with
  // getdents64 into a buffer on the stack: opendir would allocate 32 KiB for every input.
  template <typename F>
  void ForEachEntry(F f) {
    Check(::lseek(FDir, 0, SEEK_SET) == 0);
    alignas(dirent64) char buffer[4096];
    for (ssize_t got; (got = ::getdents64(FDir, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
        at += e->d_reclen;
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") f(*e);
      }
  }

  void Forget(std::size_t k) {
    if (FFiles[k].fd >= 0) ::close(FFiles[k].fd);
    FFiles[k] = {};
  }

  // Opens file k anew: the one in the folder when there is one (made or replaced by the database),
  // else a new one.
  void Reopen(std::size_t k, bool present) {
    Forget(k);
    const std::string name = std::string("db").append(kFiles[k]);
    const int fd = ::openat(FDir, name.c_str(), O_RDWR | O_CLOEXEC | (present ? 0 : O_CREAT | O_EXCL), 0600);
    struct stat st {};
    Check(fd >= 0 && ::fstat(fd, &st) == 0);
    FFiles[k] = {fd, st.st_ino};
  }

  std::string FFolder;
  int FDir;
  std::array<TKeptFile, kFileCount> FFiles;
};

// The costly steps an input asks for (bits 1 to 3 of its last byte).
struct Steps {
  bool exportDebug = false, changes = false, compactAndReopen = false;
};

// Lays the input out as the files of the database and reads the steps it asks for. Returns the
// database's name.
std::string MakeDatabase(const std::uint8_t* data, std::size_t size, Steps& steps) {
  static TDatabaseFolder folder;
  std::array<std::optional<std::span<const std::uint8_t>>, kFileCount> contents;
  std::size_t pos = 0;
  for (std::size_t k = 0; k < kChunkCount; ++k) {
    if (size - pos < 2) break;
    const std::size_t length = data[pos] | static_cast<std::size_t>(data[pos + 1]) << 8;
    pos += 2;
    if (length == 0xFFFF) continue;
    const std::size_t n = std::min(length, size - pos);
    contents[k] = std::span<const std::uint8_t>(data + pos, n);
    pos += n;
  }
  if (pos < size) {
    if ((data[pos] & 1) != 0) contents[kGcMarker].emplace();
    steps = {(data[pos] & 2) != 0, (data[pos] & 4) != 0, (data[pos] & 8) != 0};
  }
  folder.Lay(contents);
  return folder.Base();
}

void Exercise(TGeoDB& db, const std::string& base, const Steps& steps) {
  const std::int32_t n = db.NumEntries();
  for (const std::string& finding : CheckDatabaseFiles(base))
    Check(finding.rfind("index ", 0) != 0 && finding.find("interrupted") == std::string::npos);

  for (double v : {-1000.0, -90.0, 0.0, 45.5, 180.0, 1e30}) {
    const std::int32_t p = db.GetClosestLatLowIx(v);
    Check(p >= 1 && p <= n + 1);
    Check(db.GetClosestLongHighIx(v) <= n + 1);
  }
  Check(db.GetClosestItemIDIx(3) <= n + 1);
  for (std::int32_t id : {0, 1, 2, db.HighestID()}) {
    const std::int32_t e = db.SearchForItemID(id);
    Check(e == 0 || (e >= 1 && e <= n && db.Data(e).ItemId == id));
  }
  for (const auto& w : std::vector<std::array<double, 4>>{{-90, 90, -180, 180}, {0, 1, 0, 1}, {-10, 40, 5, 6}})
    for (std::int32_t e : db.SearchBox(w[0], w[1], w[2], w[3])) Check(e >= 1 && e <= n);
  if (n > 0) {
    db.GetIxItemID(0);
    db.GetIxLatHigh(n + 5);
    db.GetIxLongLow(n / 2);
    db.SearchData(db.Data(n).Name, TgdbItem::gitUndefined, 1, 0);
  }

  // Payloads of the first and last entries (each once: a small database has fewer).
  std::vector<std::int32_t> entries = {0, 1, 2, 3, n - 1, n, n + 1};
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  static std::uint8_t buffer[4096];  // made once: RetrieveBLOB copies into it
  for (std::int32_t e : entries) {
    try {
      TgdbPolygon points;
      db.RetrievePolygon(e, points);
      TMetaInfo meta;
      db.RetrieveBLOB(e, meta, buffer, static_cast<std::int32_t>(sizeof buffer));
      TMemoryStream stream;
      db.RetrieveBLOB(e, meta, stream);
      if (db.GetMetaInfo(e, meta)) Check(db.UpdateMetaInfo(e, meta));
    } catch (const EVEKError&) {  // a damaged item or a buffer too small
    }
  }
  if (steps.exportDebug) db.ExportDataDebug(base + ".txt");
  if (!steps.changes && !steps.compactAndReopen) return;

  // Changes; the indexes are written once, when LazyWrite ends.
  db.SetLazyWrite(true);
  if (steps.changes && n > 0) {
    db.ReplaceTown(1, TgdbName::FromString("replaced"), 0, 0, {1, 2}, 0, 0, 0);
    TgdbData d = db.Data(n);
    d.LatLow = -3;
    d.LongLow = 4;
    db.UpdateBasicData(n, d);
    db.DeleteData(1 + n / 2);
  }
  db.AddRoad(TgdbName::FromString("road"), {{1, 1}, {2, 3}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  db.AddBLOB("blob", 0, 0, 0, 1, 0, 1, 0, 0, 0, TMetaInfo(), "xyz", 3);
  db.RecalcIndexes();
  db.SetLazyWrite(false);
  if (steps.compactAndReopen) db.GarbageCollection();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Steps steps;
  const std::string base = MakeDatabase(data, size, steps);
  try {
    TGeoDB db;
    db.SetGDBName(base);
    Exercise(db, base, steps);
    if (steps.compactAndReopen) {
      db.SetGDBName("");
      db.SetGDBName(base);  // what the changes left opens again
    }
  } catch (const EVEKError&) {
  } catch (const std::filesystem::filesystem_error&) {
  }
  return 0;
}
