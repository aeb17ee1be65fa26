#pragma once
// Inside the database component: the advisory lock that several processes sharing a database take,
// and the change count that tells a process whether another one has written since it read.
//
// The lock is an flock(2) lock on the file DB.veklock beside the database (the data and item files
// are replaced by rename when compacted, so they cannot carry it). Writers hold it exclusively,
// readers shared. The lock file's first 8 bytes count the writing operations begun on the
// database: a writer raises the count once it holds the exclusive lock, and a process whose last
// seen count differs reads the database again before it uses it.

#include <cstdint>
#include <string>

namespace vek::gdb {

class TDatabaseLock {
 public:
  TDatabaseLock() = default;
  TDatabaseLock(const TDatabaseLock&) = delete;
  TDatabaseLock& operator=(const TDatabaseLock&) = delete;
  ~TDatabaseLock();

  /// Opens the lock file `name` (created when mayCreate and missing). Without a lock file that can
  /// be opened (read-only media, a read-only open of a database that never had one) the lock is
  /// not available: Acquire succeeds at once and ChangeCount is always 0, since nobody can write
  /// there anyway. Idempotent for the same name.
  void Open(const std::string& name, bool mayCreate);
  /// Releases the lock and closes the file.
  void Close();
  /// Whether a lock file is open.
  bool Available() const { return FHandle >= 0; }

  /// Takes the lock, exclusive or shared, waiting at most timeoutMs milliseconds for other holders
  /// to let go; returns false when the time ran out. Changing from shared to exclusive (or back)
  /// releases the lock first. Raises std::system_error for other failures of flock(2).
  bool Acquire(bool exclusive, std::int32_t timeoutMs);
  void Release();
  bool Held() const { return FHeld; }
  bool HeldExclusively() const { return FHeld && FExclusive; }

  /// The change count stored in the lock file (0 when it holds none).
  std::uint64_t ChangeCount() const;
  /// Raises the change count from `current` (what ChangeCount gave under the exclusive lock held
  /// since) by one and returns the new value; without a writable lock file, returns `current`.
  std::uint64_t RaiseChangeCount(std::uint64_t current);

 private:
  std::string FName;
  int FHandle = -1;
  bool FWritable = false;
  bool FHeld = false;
  bool FExclusive = false;
};

}  // namespace vek::gdb
