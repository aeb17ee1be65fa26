#pragma once
// TTextFile: an open text file, read or written in turn by several functions.

#include <vek/support/export.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

/// A text file open for reading or for writing, which keeps its position between calls, so
/// that several functions can read (or write) successive blocks of one file (the original
/// platform's TextFile). Bytes are passed through unchanged (the XML-like files are
/// Windows-1252; no conversion happens here). Reading is buffered (256 KiB): the per-character
/// Peek/Get are inline and cost no call into the library except when the buffer runs dry.
///
/// Errors: OpenRead returns false when the file cannot be opened; every other system failure
/// (creating, reading or writing after opening, closing a written file) raises
/// std::filesystem::filesystem_error with the path and the system's error code. Using a
/// reading operation on a file not open for reading (or a writing operation on a file not open
/// for writing) raises std::filesystem::filesystem_error with the code EBADF.
class VEK_SUPPORT_EXPORT TTextFile {
 public:
  TTextFile() = default;
  /// Closes the file; a write error found then is lost (call Close() to see it).
  ~TTextFile();
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  /// Opens name (resolved with ResolveFileName) for reading at its start, closing what was open.
  /// Returns false, with the file closed, when it cannot be opened (missing, no permission, a
  /// folder); never raises for that.
  bool OpenRead(std::string_view name);

  /// Creates name (resolved with ResolveFileName), or truncates an existing file, for writing,
  /// closing what was open. Raises std::filesystem::filesystem_error when that fails.
  void Rewrite(std::string_view name);

  /// Writes pending bytes and closes the file; nothing happens when none is open. Raises
  /// std::filesystem::filesystem_error when pending bytes cannot be written (the file is
  /// closed even then).
  void Close();

  /// True while a file is open (for reading or for writing).
  bool IsOpen() const { return FMode != Mode::Closed; }
  /// True while a file is open for reading (OpenRead).
  bool IsReading() const { return FMode == Mode::Reading; }
  /// True while a file is open for writing (Rewrite).
  bool IsWriting() const { return FMode == Mode::Writing; }
  /// The name as opened (after ResolveFileName); empty when closed.
  const std::string& FileName() const { return FFileName; }

  // ---- reading ----

  /// Reads the next line into line, without its ending: CR LF, LF or a lone CR each end a line.
  /// The last line need not end in a line break. Returns false (line empty) when the file is at
  /// its end before the call: "a\r\nb" gives "a", "b", then false; "a\r\n" gives "a", then
  /// false; an empty file gives false at once.
  bool ReadLn(std::string& line);

  /// True when no byte is left to read.
  bool Eof() { return FPos >= FLen && !Fill(); }

  /// The next byte (0..255) without consuming it, or -1 at the end.
  int Peek() {
    if (FPos < FLen) return static_cast<unsigned char>(FBuf[FPos]);
    return Fill() ? static_cast<unsigned char>(FBuf[FPos]) : -1;
  }

  /// The next byte (0..255), consumed, or -1 at the end.
  int Get() {
    if (FPos < FLen) return static_cast<unsigned char>(FBuf[FPos++]);
    return Fill() ? static_cast<unsigned char>(FBuf[FPos++]) : -1;
  }

  /// Consumes the bytes up to (not including) the next delimiter byte, appending them to
  /// *appendTo unless it is null. Returns true when a delimiter was found (it is then the next
  /// byte to read), false when the end came first (everything was consumed).
  bool ReadUntil(char delimiter, std::string* appendTo);

  // ---- writing ----

  /// Writes the bytes of text.
  void Write(std::string_view text);
  /// Writes the bytes of text, then CR LF.
  void WriteLn(std::string_view text = {});

 private:
  enum class Mode : std::uint8_t { Closed, Reading, Writing };

  // Refills the read buffer when it is used up; false at the end. Raises on misuse or errors.
  bool Fill();
  void FlushWrite();
  void CloseHandle();
  [[noreturn]] void RaiseError(const char* what, int err) const;

  static constexpr std::size_t kBufferSize = 256 * 1024;

  std::string FFileName;
  int FHandle = -1;
  Mode FMode = Mode::Closed;
  std::vector<char> FBuf;
  std::size_t FPos = 0;  // reading: next byte in FBuf
  std::size_t FLen = 0;  // reading: valid bytes in FBuf; writing: pending bytes
};

}  // namespace vek
