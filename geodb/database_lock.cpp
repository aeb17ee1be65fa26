/*
 * Holds an flock(2) lock on a lock file and keeps a change count in that file's first 8 bytes,
 * stored little-endian. Open opens the file read-write when it can and read-only otherwise.
 * Acquire polls a non-blocking flock with a growing pause until a deadline. Close releases the
 * lock by closing the descriptor. ChangeCount and RaiseChangeCount use pread and pwrite at offset
 * 0, so the file position never matters.
 */
#include "database_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace vek::gdb {
namespace {

std::uint64_t Decode(const std::uint8_t* p) {
  std::uint64_t v = 0;
  // Rebuilds a little-endian value by reading from the high byte down.
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

TDatabaseLock::~TDatabaseLock() { Close(); }

void TDatabaseLock::Open(const std::string& name, bool mayCreate) {
  // Keeps the open file for the same name unless creation is asked for and the file is only open
  // read-only. In that case it is reopened to try read-write.
  if (FHandle >= 0 && name == FName && (FWritable || !mayCreate)) return;
  Close();
  FName = name;
  FHandle = ::open(name.c_str(), O_RDWR | O_CLOEXEC | (mayCreate ? O_CREAT : 0), 0666);
  FWritable = FHandle >= 0;
  // flock works on a read-only descriptor, so readers can still lock. FWritable stays false, which
  // stops RaiseChangeCount.
  if (FHandle < 0) FHandle = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

void TDatabaseLock::Close() {
  if (FHandle >= 0) ::close(FHandle);  // closing releases the lock
  FHandle = -1;
  FHeld = false;
  FWritable = false;
}

bool TDatabaseLock::Acquire(bool exclusive, std::int32_t timeoutMs) {
  // Holding the other mode makes it release first, so for a moment no lock is held.
  if (FHeld && FExclusive == exclusive) return true;
  Release();
  if (FHandle < 0) {
    FHeld = true;  // no lock file: nothing to exclude
    FExclusive = exclusive;
    return true;
  }
  // A negative timeout counts as 0. The deadline is checked only after a failed try, so at least
  // one attempt is always made.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::flock(FHandle, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw std::system_error(errno, std::generic_category(), "flock " + FName);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    // The pause doubles from 200 microseconds (200, 400, 800 and so on) and is capped at 20
    // milliseconds.
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
  FHeld = true;
  FExclusive = exclusive;
  return true;
}

void TDatabaseLock::Release() {
  if (FHeld && FHandle >= 0) ::flock(FHandle, LOCK_UN);
  FHeld = false;
}

std::uint64_t TDatabaseLock::ChangeCount() const {
  if (FHandle < 0) return 0;
  std::uint8_t bytes[8] = {};
  // A short read, as from a newly created empty lock file, gives 0.
  return ::pread(FHandle, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes) ? Decode(bytes) : 0;
}

std::uint64_t TDatabaseLock::RaiseChangeCount(std::uint64_t current) {
  if (FHandle < 0 || !FWritable) return current;
  const std::uint64_t v = current + 1;
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  if (::pwrite(FHandle, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    throw std::system_error(errno, std::generic_category(), "write " + FName);
  return v;
}

}  // namespace vek::gdb
