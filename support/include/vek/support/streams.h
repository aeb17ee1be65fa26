#pragma once
// Streams of bytes: the abstract TStream, the growable in-memory TMemoryStream and the
// buffered TFileStream, plus WriteLnStream.
//
// Positions and sizes are 64-bit byte counts from the start of the stream. A stream may be
// positioned beyond its end: reading there gives no byte, writing there first fills the gap
// with zero bytes. Seeking to a negative position raises EVEKError "Stream seek error" and
// leaves the position unchanged.

#include <vek/support/component.h>
#include <vek/support/export.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vek {

/// Origin of a Seek.
enum class TSeekOrigin : std::uint8_t {
  soFromBeginning = 0,  ///< offset from the start of the stream
  soFromCurrent = 1,    ///< offset from the current position
  soFromEnd = 2,        ///< offset from the end of the stream (usually 0 or negative)
};
inline constexpr TSeekOrigin soFromBeginning = TSeekOrigin::soFromBeginning;
inline constexpr TSeekOrigin soFromCurrent = TSeekOrigin::soFromCurrent;
inline constexpr TSeekOrigin soFromEnd = TSeekOrigin::soFromEnd;

/// An abstract stream of bytes with a current position.
class VEK_SUPPORT_EXPORT TStream : public TObject {
 public:
  /// Reads up to count bytes at the position into buffer and advances the position by the
  /// number read, which is returned: less than count only at the end of the stream; 0 for
  /// count <= 0 or at (or beyond) the end.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

  /// Writes count bytes from buffer at the position (growing the stream as needed) and
  /// advances the position; returns the number written (count, or 0 for count <= 0).
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;

  /// Moves the position to origin + offset and returns the new position. Raises EVEKError
  /// "Stream seek error" when the new position would be negative.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  /// The number of bytes in the stream.
  virtual std::int64_t Size() = 0;

  /// Makes the stream exactly newSize bytes long (new bytes are zero). The position is kept,
  /// or moved back to newSize when it lay beyond. Raises EVEKError "Stream size error" for a
  /// negative size.
  virtual void SetSize(std::int64_t newSize) = 0;

  /// The current position.
  std::int64_t Position() { return Seek(0, TSeekOrigin::soFromCurrent); }

  /// Moves to an absolute position (as Seek(pos, soFromBeginning)).
  void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soFromBeginning); }

  /// Reads exactly count bytes; raises EVEKError "Stream read error" when fewer are there
  /// (the bytes that were there have then been read and the position advanced past them).
  void ReadBuffer(void* buffer, std::int64_t count);

  /// Writes exactly count bytes; raises EVEKError "Stream write error" when fewer were written.
  void WriteBuffer(const void* buffer, std::int64_t count);

  /// Copies count bytes from source's position into this stream (count = 0: all of source,
  /// from its start). Raises "Stream read error" when source has fewer. Returns the number copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

/// A stream held in memory that grows as it is written.
class VEK_SUPPORT_EXPORT TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  // TStream's operations, as documented there.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t newSize) override;

  /// The bytes of the stream (Size() of them); valid until the stream changes its size.
  std::uint8_t* Memory() { return FData.data(); }
  const std::uint8_t* Memory() const { return FData.data(); }
  /// The bytes as a string view.
  std::string_view View() const { return std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()); }

  /// Empties the stream; the position becomes 0.
  void Clear();

  /// Replaces the contents by the whole of source (read from its start); the position becomes 0.
  void LoadFromStream(TStream& source);
  /// Writes the whole contents at dest's position (this stream's position is unchanged).
  void SaveToStream(TStream& dest) const;

  /// Replaces the contents by the bytes of a file (name resolved with ResolveFileName); the
  /// position becomes 0. Raises std::filesystem::filesystem_error when it cannot be read.
  void LoadFromFile(std::string_view fileName);
  /// Creates or overwrites a file with the contents. Raises std::filesystem::filesystem_error.
  void SaveToFile(std::string_view fileName) const;

 private:
  void EnsureSize(std::size_t n);

  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

/// How a TFileStream opens its file.
enum class TFileMode : std::uint8_t {
  fmCreate = 0,        ///< create the file, or truncate an existing one; read and write
  fmOpenRead = 1,      ///< open an existing file for reading only
  fmOpenReadWrite = 2  ///< open an existing file for reading and writing
};

/// How a TFileStream finds its file from the name it is given.
enum class TNameLookup : std::uint8_t {
  resolve,    ///< the name is resolved with ResolveFileName
  asResolved  ///< the name is a result of ResolveFileName: used as it is
};

/// A stream over a file, buffered so that many small reads or writes cost no system call each.
/// Write errors found while flushing the buffer in the destructor are lost: call Flush() before
/// destruction where they matter. The file is used exclusively: another writer of the same file
/// while the stream is open is not seen.
class VEK_SUPPORT_EXPORT TFileStream : public TStream {
 public:
  /// Opens fileName (resolved with ResolveFileName, unless lookup is asResolved: a name that
  /// ResolveFileName gave already) in mode. Raises std::filesystem::filesystem_error (with the
  /// path and the system's error code) when it cannot be opened or is a folder.
  TFileStream(std::string_view fileName, TFileMode mode, TNameLookup lookup = TNameLookup::resolve);
  /// As above, but a file that cannot be opened sets `error` (the system's error code; cleared on
  /// success) and leaves the stream closed (IsOpen() false) instead of raising: for a file whose
  /// absence is expected, at one system call fewer than asking first whether it exists.
  TFileStream(std::string_view fileName, TFileMode mode, TNameLookup lookup, std::error_code& error);
  ~TFileStream() override;

  /// False only after the constructor taking an error code failed.
  bool IsOpen() const { return FHandle >= 0; }

  // TStream's operations, as documented there, and:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  /// Raises EVEKError "Stream write error" on a stream opened with fmOpenRead;
  /// std::filesystem::filesystem_error when the system fails to write.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;
  /// Truncates or extends the file. Raises std::filesystem::filesystem_error on failure.
  void SetSize(std::int64_t newSize) override;

  /// Writes buffered bytes to the file. Raises std::filesystem::filesystem_error on failure.
  void Flush();

  /// The name of the file as opened (after ResolveFileName).
  const std::string& FileName() const { return FFileName; }
  /// Whether the stream was opened for writing (not fmOpenRead).
  bool Writable() const { return FWritable; }

 private:
  // Opens FFileName in mode; returns 0, or the system's error code and in `what` the step that
  // failed (the stream stays closed).
  int Open(TFileMode mode, const char*& what);
  [[noreturn]] void RaiseError(const char* what, int err) const;
  void FlushWrite();
  void WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t count);
  // The buffer with room for at least want bytes (kMinBufferSize..kBufferSize), allocated (not
  // zeroed) at the first buffered read or write and grown on demand; called only when it holds
  // nothing still needed. A small file, or a file written in a few small pieces, so costs no
  // 64 KiB allocation and clearing.
  std::uint8_t* Buffer(std::size_t want);

  static constexpr std::size_t kMinBufferSize = 256;
  static constexpr std::size_t kBufferSize = 64 * 1024;

  std::string FFileName;
  int FHandle = -1;
  bool FWritable = false;
  std::int64_t FPosition = 0;
  std::int64_t FFileSize = 0;               // size of the file on disk (without pending bytes)
  std::unique_ptr<std::uint8_t[]> FBuffer;  // FBufCap bytes once allocated by Buffer()
  std::size_t FBufCap = 0;
  std::int64_t FBufStart = 0;               // file offset of FBuffer[0]
  std::size_t FBufLen = 0;                  // valid bytes in FBuffer
  bool FDirty = false;                      // FBuffer holds bytes not yet written (else read-ahead)
};

/// Writes text (its bytes as they are) followed by CR LF. Raises like WriteBuffer.
VEK_SUPPORT_EXPORT void WriteLnStream(TStream& stream, std::string_view text);

}  // namespace vek
