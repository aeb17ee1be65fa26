/*
 * Byte streams with a position. TStream's helpers move exact counts through the virtual Read and
 * Write. TMemoryStream keeps its bytes in a growable vector. TFileStream wraps a POSIX descriptor
 * and uses pread and pwrite at FPosition, with one buffer starting at file offset FBufStart that
 * holds either read-ahead or pending writes (FDirty tells which). Pending bytes reach the file on
 * Flush, Read, SetSize, a write that does not fit the buffer, or destruction.
 */
#include <vek/support/streams.h>

#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace vek {
namespace {

// origin + offset, or -1 when that is negative or overflows.
std::int64_t SeekTarget(std::int64_t base, std::int64_t offset) {
  // __builtin_add_overflow reports a sum beyond the int64 range instead of letting it wrap.
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
  return target;
}

std::int64_t OriginBase(TSeekOrigin origin, std::int64_t position, std::int64_t size) {
  switch (origin) {
    case TSeekOrigin::soFromBeginning:
      return 0;
    case TSeekOrigin::soFromCurrent:
      return position;
    case TSeekOrigin::soFromEnd:
      return size;
  }
  // Reached only for a value outside the three enumerators, such as one cast from a number.
  throw EVEKError("Stream seek error");
}

}  // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // Zero or negative counts do nothing; a short Read or Write becomes EVEKError, so a caller gets
  // all count bytes or an exception.
  if (count <= 0) return;
  if (Read(buffer, count) != count) throw EVEKError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count <= 0) return;
  if (Write(buffer, count) != count) throw EVEKError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A count of 0 means the whole source from its start: it is rewound and its Size is taken; a
  // negative count copies nothing and returns 0.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count <= 0) return 0;
  // The chunk is at most 64 KiB and smaller for short copies; a source shorter than count raises
  // partway, after earlier chunks were already written.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, 64 * 1024)));
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size()));
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= n;
  }
  return count;
}

void WriteLnStream(TStream& stream, std::string_view text) {
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  stream.WriteBuffer("\r\n", 2);
}

// ---- TMemoryStream ----

void TMemoryStream::EnsureSize(std::size_t n) {
  if (n > FData.size()) FData.resize(n, 0);  // resize grows the capacity geometrically
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(FData.size());
  // A Seek may leave the position past the end; reading there returns 0.
  if (count <= 0 || FPosition >= size) return 0;
  const std::int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // A position past the end, left by a Seek, makes EnsureSize fill the gap with zeros.
  const std::int64_t end = SeekTarget(FPosition, count);
  if (end < 0) throw EVEKError("Stream write error");
  // The source may lie inside our own bytes, which a growth moves: remember its offset.
  const auto* src = static_cast<const std::uint8_t*>(buffer);
  const std::uint8_t* begin = FData.data();
  // std::less gives a total order even for pointers into unrelated arrays, for which the built-in
  // < is unspecified.
  const bool own = !FData.empty() && std::less_equal<>()(begin, src) && std::less<>()(src, begin + FData.size());
  const std::size_t ownOffset = own ? static_cast<std::size_t>(src - begin) : 0;
  EnsureSize(static_cast<std::size_t>(end));
  if (own) src = FData.data() + ownOffset;
  // memmove, because the source may overlap the destination when it lies in our own bytes.
  std::memmove(FData.data() + FPosition, src, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t target = SeekTarget(OriginBase(origin, FPosition, Size()), offset);
  if (target < 0) throw EVEKError("Stream seek error");
  FPosition = target;
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw EVEKError("Stream size error");
  FData.resize(static_cast<std::size_t>(newSize), 0);
  // Only a Seek can leave the position beyond Size; shrinking pulls it back to the new end.
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // For itself it only rewinds, since its bytes are already the stream's content.
  if (&source == this) {
    FPosition = 0;
    return;
  }
  source.SetPosition(0);
  const std::int64_t n = source.Size();
  // Reading into a new vector and swapping keeps the old bytes when ReadBuffer throws; a negative
  // Size gives an empty read.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  source.ReadBuffer(data.data(), n);
  FData.swap(data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& dest) const {
  if (&dest == this) {  // writing into ourselves may move the bytes being written
    const std::vector<std::uint8_t> copy = FData;
    dest.WriteBuffer(copy.data(), static_cast<std::int64_t>(copy.size()));
    return;
  }
  dest.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(std::string_view fileName) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(std::string_view fileName) const {
  TFileStream file(fileName, TFileMode::fmCreate);
  SaveToStream(file);
  // Flush reports a write error that the destructor would swallow.
  file.Flush();
}

// ---- TFileStream ----

TFileStream::TFileStream(std::string_view fileName, TFileMode mode, TNameLookup lookup)
    : FFileName(lookup == TNameLookup::resolve ? ResolveFileName(fileName) : std::string(fileName)) {
  const char* what = nullptr;
  // Any failure here becomes filesystem_error with the path.
  if (const int err = Open(mode, what); err != 0) RaiseError(what, err);
}

TFileStream::TFileStream(std::string_view fileName, TFileMode mode, TNameLookup lookup, std::error_code& error)
    : FFileName(lookup == TNameLookup::resolve ? ResolveFileName(fileName) : std::string(fileName)) {
  const char* what = nullptr;
  const int err = Open(mode, what);
  // Here the error is returned in error instead of raised; after a failure FHandle is -1.
  error = err == 0 ? std::error_code() : std::error_code(err, std::generic_category());
}

int TFileStream::Open(TFileMode mode, const char*& what) {
  // O_CLOEXEC keeps the descriptor from passing to programs started with exec.
  int flags = O_CLOEXEC;
  switch (mode) {
    case TFileMode::fmCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case TFileMode::fmOpenRead:
      flags |= O_RDONLY;
      break;
    case TFileMode::fmOpenReadWrite:
      flags |= O_RDWR;
      break;
  }
  // A read-only stream makes Write raise for every call.
  FWritable = (mode != TFileMode::fmOpenRead);
  // Retries when a signal interrupts open.
  do {
    FHandle = ::open(FFileName.c_str(), flags, 0666);
  } while (FHandle < 0 && errno == EINTR);
  if (FHandle < 0) {
    what = mode == TFileMode::fmCreate ? "cannot create file" : "cannot open file";
    return errno;
  }
  what = "cannot open file";
  struct stat st {};
  // A folder can be opened read-only, so it is rejected here as EISDIR; the error is taken before
  // close can change errno.
  if (::fstat(FHandle, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(FHandle);
    FHandle = -1;
    return err;
  }
  // FFileSize then follows only this stream's writes and SetSize, not changes by others.
  FFileSize = static_cast<std::int64_t>(st.st_size);
  return 0;
}

std::uint8_t* TFileStream::Buffer(std::size_t want) {
  // Requests are clamped to kMinBufferSize..kBufferSize; the buffer only grows, its old bytes are
  // not kept and new storage starts uninitialised.
  want = std::clamp(want, kMinBufferSize, kBufferSize);
  if (want > FBufCap) {
    FBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(want);
    FBufCap = want;
  }
  return FBuffer.get();
}

TFileStream::~TFileStream() {
  try {
    FlushWrite();
  } catch (...) {  // a destructor cannot report it; Flush() does
  }
  if (FHandle >= 0) ::close(FHandle);
}

void TFileStream::RaiseError(const char* what, int err) const {
  throw std::filesystem::filesystem_error(what, std::filesystem::path(FFileName),
                                          std::error_code(err, std::generic_category()));
}

void TFileStream::WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // pwrite may write fewer bytes than asked; the loop writes the rest at the advanced offset,
    // retrying after a signal.
    const ssize_t n =
        ::pwrite(FHandle, data + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseError("cannot write file", errno);
    }
    // A write of zero bytes would loop forever, so it is reported as EIO.
    if (n == 0) RaiseError("cannot write file", EIO);
    done += static_cast<std::size_t>(n);
  }
  // Writing past the end grows the known size.
  FFileSize = std::max(FFileSize, offset + static_cast<std::int64_t>(count));
}

void TFileStream::FlushWrite() {
  if (!FDirty) return;
  const std::size_t len = FBufLen;
  FDirty = false;  // reported once: the bytes are dropped when writing fails
  FBufLen = 0;
  if (len > 0) WriteAt(FBufStart, FBuffer.get(), len);
}

void TFileStream::Flush() { FlushWrite(); }

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Pending writes go to the file first, so pread sees them and the buffer is free for read-ahead.
  FlushWrite();
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::int64_t total = 0;
  while (count > 0) {
    const std::int64_t bufEnd = FBufStart + static_cast<std::int64_t>(FBufLen);
    // Bytes already in the buffer are served from memory.
    if (FPosition >= FBufStart && FPosition < bufEnd) {
      const std::int64_t n = std::min(count, bufEnd - FPosition);
      std::memcpy(out, FBuffer.get() + (FPosition - FBufStart), static_cast<std::size_t>(n));
      out += n;
      FPosition += n;
      total += n;
      count -= n;
      continue;
    }
    if (FPosition >= FFileSize) break;
    // Straight into the caller's memory when the buffer would not hold it all, or when it takes
    // the rest of the file (a small file read whole costs no buffer then).
    const bool direct = count >= static_cast<std::int64_t>(kBufferSize) || FPosition + count >= FFileSize;
    // The buffer is sized for what remains of the file, within the clamp, and then filled to its
    // whole capacity.
    std::uint8_t* dest = direct ? out : Buffer(static_cast<std::size_t>(FFileSize - FPosition));
    const std::size_t want = direct ? static_cast<std::size_t>(count) : FBufCap;
    ssize_t n = 0;
    do {
      n = ::pread(FHandle, dest, want, static_cast<off_t>(FPosition));
    } while (n < 0 && errno == EINTR);
    if (n < 0) RaiseError("cannot read file", errno);
    if (n == 0) break;  // the file was shortened by someone else
    if (direct) {
      out += n;
      FPosition += n;
      total += n;
      count -= n;
    } else {
      // The next round of the loop copies from the freshly filled buffer.
      FBufStart = FPosition;
      FBufLen = static_cast<std::size_t>(n);
    }
  }
  return total;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (!FWritable) throw EVEKError("Stream write error");
  if (count <= 0) return 0;
  const std::int64_t end = SeekTarget(FPosition, count);
  if (end < 0) throw EVEKError("Stream write error");
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  if (!FDirty) FBufLen = 0;  // drop read-ahead: it would go stale
  const auto n = static_cast<std::size_t>(count);
  if (FDirty) {
    const std::int64_t bufEnd = FBufStart + static_cast<std::int64_t>(FBufLen);
    // The buffer takes the write when it starts inside or right at the end of the pending run and
    // still fits. With FBufStart 100, FBufLen 50 and room to spare, a write at 150 appends; one at
    // 200 leaves a gap and flushes first.
    const bool inside = FPosition >= FBufStart && FPosition <= bufEnd &&
                        static_cast<std::size_t>(FPosition - FBufStart) + n <= FBufCap;
    if (!inside) FlushWrite();
  }
  if (FDirty) {
    const auto at = static_cast<std::size_t>(FPosition - FBufStart);
    std::memcpy(FBuffer.get() + at, in, n);
    FBufLen = std::max(FBufLen, at + n);
  } else if (n >= kBufferSize) {
    // Large writes bypass the buffer.
    WriteAt(FPosition, in, n);
  } else {
    // Nothing is pending here, so Buffer may replace the storage without losing bytes.
    FBufStart = FPosition;
    std::memcpy(Buffer(std::max(n, 2 * FBufCap)), in, n);  // twice the room at each new run of writes
    FBufLen = n;
    FDirty = true;
  }
  FPosition = end;
  return count;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Seeking does not flush; the next Read or Write decides what happens to pending bytes.
  const std::int64_t target = SeekTarget(OriginBase(origin, FPosition, Size()), offset);
  if (target < 0) throw EVEKError("Stream seek error");
  FPosition = target;
  return FPosition;
}

std::int64_t TFileStream::Size() {
  // Pending bytes beyond the file's end count toward Size.
  if (FDirty) return std::max(FFileSize, FBufStart + static_cast<std::int64_t>(FBufLen));
  return FFileSize;
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw EVEKError("Stream size error");
  // Pending bytes are written first so the truncation covers them; read-ahead is dropped as it may
  // no longer match, and ftruncate is retried after a signal.
  FlushWrite();
  FBufLen = 0;
  int rc = 0;
  do {
    rc = ::ftruncate(FHandle, static_cast<off_t>(newSize));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) RaiseError("cannot set file size", errno);
  FFileSize = newSize;
  if (FPosition > newSize) FPosition = newSize;
}

}  // namespace vek
