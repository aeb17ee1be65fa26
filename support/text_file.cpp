/*
 * Reads and writes text files through POSIX descriptors, sharing one buffer FBuf whose meaning
 * depends on FMode: while reading, bytes FPos..FLen are fetched but not yet consumed; while
 * writing, the first FLen bytes wait for FlushWrite and FPos stays 0. OpenRead and Rewrite each
 * close any earlier session before starting a new one. Close flushes pending output and resets
 * every field through CloseHandle, and the destructor calls Close. Failures throw
 * std::filesystem::filesystem_error with the resolved name and errno, except OpenRead, which
 * returns false. ReadLn accepts CR, LF or CR LF breaks, while WriteLn writes CR LF.
 */
#include <vek/support/text_file.h>

#include <vek/support/file_names.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vek {

TTextFile::~TTextFile() {
  try {
    Close();
  } catch (...) {  // a destructor cannot report it; Close() does
  }
}

void TTextFile::RaiseError(const char* what, int err) const {
  throw std::filesystem::filesystem_error(what, std::filesystem::path(FFileName),
                                          std::error_code(err, std::generic_category()));
}

void TTextFile::CloseHandle() {
  // Never throws, because it runs on Close's error paths; it leaves the object Closed with no
  // name, so a later Close returns at once.
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  FMode = Mode::Closed;
  FPos = FLen = 0;
  FFileName.clear();
}

bool TTextFile::OpenRead(std::string_view name) {
  Close();
  const std::string resolved = ResolveFileName(name);
  int fd = -1;
  do {
    // Retried on EINTR; any other failure, such as a missing file, returns false with the object
    // still Closed and FFileName empty.
    fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  // POSIX lets a directory be opened read-only, so it is refused here rather than failing on the
  // first read.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  FHandle = fd;
  FFileName = resolved;
  FMode = Mode::Reading;
  FBuf.resize(kBufferSize);
  FPos = FLen = 0;
  return true;
}

void TTextFile::Rewrite(std::string_view name) {
  Close();
  FFileName = ResolveFileName(name);
  int fd = -1;
  do {
    // Creates the file or truncates an existing one; the process umask narrows the 0666 mode.
    fd = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // errno is saved and the name copied before FFileName is cleared, so the exception still names
    // the file while the object stays Closed.
    const int err = errno;
    const std::string failed = FFileName;
    FFileName.clear();
    throw std::filesystem::filesystem_error("cannot create file", std::filesystem::path(failed),
                                            std::error_code(err, std::generic_category()));
  }
  FHandle = fd;
  FMode = Mode::Writing;
  FBuf.resize(kBufferSize);
  FPos = FLen = 0;
}

void TTextFile::Close() {
  if (FMode == Mode::Closed) return;
  if (FMode == Mode::Writing) {
    try {
      // If flushing throws, the descriptor is still closed and the state reset before the error
      // goes on.
      FlushWrite();
    } catch (...) {
      CloseHandle();
      throw;
    }
    const int rc = ::close(FHandle);
    // errno is read right after close, before any other call can change it, and FHandle is cleared
    // so CloseHandle cannot close it twice; EINTR counts as closed.
    const int err = errno;
    FHandle = -1;
    if (rc != 0 && err != EINTR) {
      const std::string name = FFileName;
      CloseHandle();
      throw std::filesystem::filesystem_error("cannot close file", std::filesystem::path(name),
                                              std::error_code(err, std::generic_category()));
    }
  }
  CloseHandle();
}

bool TTextFile::Fill() {
  if (FPos < FLen) return true;
  if (FMode != Mode::Reading) RaiseError("file not open for input", EBADF);
  ssize_t n = 0;
  do {
    n = ::read(FHandle, FBuf.data(), FBuf.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseError("cannot read file", errno);
  FPos = 0;
  // A read of 0 bytes is end of file: FLen becomes 0 and false is returned, and a later call reads
  // again.
  FLen = static_cast<std::size_t>(n);
  return n > 0;
}

bool TTextFile::ReadLn(std::string& line) {
  // Returns false only when no byte is left; a last line without a break still returns true. For
  // "a\r\nb" the calls give "a", then "b", then false.
  line.clear();
  if (!Fill()) return false;
  for (;;) {
    const char* begin = FBuf.data() + FPos;
    const char* end = FBuf.data() + FLen;
    const char* p = begin;
    while (p != end && *p != '\r' && *p != '\n') ++p;
    line.append(begin, static_cast<std::size_t>(p - begin));
    if (p != end) {
      FPos = static_cast<std::size_t>(p - FBuf.data()) + 1;
      // When Peek() reports '\n' right after the '\r', that byte is skipped too, so CR LF ends one
      // line rather than two.
      if (*p == '\r' && Peek() == '\n') ++FPos;
      return true;
    }
    // The buffer ran out mid-line: the partial text stays in line and the loop continues with the
    // next chunk.
    FPos = FLen;
    if (!Fill()) return true;  // the last line has no line break
  }
}

// Stops before the delimiter and leaves it unread, so a second call that does not consume it
// returns true at once with nothing appended. At end of file it returns false after appending all
// that was read; a null appendTo just skips the bytes.
bool TTextFile::ReadUntil(char delimiter, std::string* appendTo) {
  while (Fill()) {
    const char* begin = FBuf.data() + FPos;
    const std::size_t avail = FLen - FPos;
    const void* hit = std::memchr(begin, delimiter, avail);
    const std::size_t n = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - begin) : avail;
    if (appendTo != nullptr) appendTo->append(begin, n);
    FPos += n;
    if (hit != nullptr) return true;
  }
  return false;
}

void TTextFile::FlushWrite() {
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop resumes at done until all FLen are out.
  while (done < FLen) {
    const ssize_t n = ::write(FHandle, FBuf.data() + done, FLen - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      FLen = 0;  // the bytes are dropped: reported once
      RaiseError("cannot write file", err);
    }
    done += static_cast<std::size_t>(n);
  }
  FLen = 0;
}

void TTextFile::Write(std::string_view text) {
  if (FMode != Mode::Writing) RaiseError("file not open for output", EBADF);
  while (!text.empty()) {
    // The buffer is flushed only when full, so text longer than kBufferSize goes out in
    // full-buffer chunks.
    if (FLen == FBuf.size()) FlushWrite();
    const std::size_t n = std::min(text.size(), FBuf.size() - FLen);
    std::memcpy(FBuf.data() + FLen, text.data(), n);
    FLen += n;
    text.remove_prefix(n);
  }
}

void TTextFile::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

}  // namespace vek
