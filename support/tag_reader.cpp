#include <vek/support/tag_reader.h>

#include <vek/support/ascii.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace vek {
namespace {

// Character source over an open text file.
class FileSource {
 public:
  explicit FileSource(TTextFile& f) : F(f) {}
  int Get() { return F.Get(); }
  int Peek() { return F.Peek(); }
  bool ReadUntil(char c, std::string* out) { return F.ReadUntil(c, out); }
  void Finish() {}

 private:
  TTextFile& F;
};

// Character source over a stream: reads ahead in growing chunks and puts back (seeks over)
// what was not consumed when finished.
class StreamSource {
 public:
  explicit StreamSource(TStream& s) : S(s) {}
  int Get() { return Fill() ? static_cast<unsigned char>(Buf[Pos++]) : -1; }
  int Peek() { return Fill() ? static_cast<unsigned char>(Buf[Pos]) : -1; }
  bool ReadUntil(char c, std::string* out) {
    while (Fill()) {
      const char* begin = Buf.data() + Pos;
      const std::size_t avail = Len - Pos;
      const void* hit = std::memchr(begin, c, avail);
      const std::size_t n = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - begin) : avail;
      if (out != nullptr) out->append(begin, n);
      Pos += n;
      if (hit != nullptr) return true;
    }
    return false;
  }
  // Leaves the stream at the first byte not consumed.
  void Finish() {
    if (Pos < Len) S.Seek(-static_cast<std::int64_t>(Len - Pos), TSeekOrigin::soFromCurrent);
    Pos = Len = 0;
  }

 private:
  bool Fill() {
    if (Pos < Len) return true;
    if (AtEnd) return false;
    if (Buf.size() < Chunk) Buf.resize(Chunk);
    const std::int64_t n = S.Read(Buf.data(), static_cast<std::int64_t>(Chunk));
    Pos = 0;
    Len = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (Chunk < kMaxChunk) Chunk *= 2;
    if (Len == 0) AtEnd = true;
    return Len > 0;
  }

  static constexpr std::size_t kMaxChunk = 64 * 1024;
  TStream& S;
  std::vector<char> Buf;
  std::size_t Chunk = 512;
  std::size_t Pos = 0, Len = 0;
  bool AtEnd = false;
};

// The number of double quotes in text[from..], and whether it holds a CR, LF or TAB (or any
// other byte below 14). Works in blocks of fixed length, which the compiler vectorizes.
std::size_t CountQuotes(const std::string& text, std::size_t from, bool& controls) {
  const char* p = text.data() + from;
  const std::size_t n = text.size() - from;
  std::size_t quotes = 0, i = 0;
  unsigned below14 = 0;
  for (; i + 32 <= n; i += 32) {
    unsigned char q = 0, b = 0;
    for (int k = 0; k < 32; ++k) {
      q = static_cast<unsigned char>(q + (p[i + k] == '"'));
      b = static_cast<unsigned char>(b | (static_cast<unsigned char>(p[i + k]) < 14));
    }
    quotes += q;
    below14 |= b;
  }
  for (; i < n; ++i) {
    quotes += p[i] == '"';
    below14 |= static_cast<unsigned char>(p[i]) < 14;
  }
  controls = controls || below14 != 0;
  return quotes;
}

// How the rest of a tag's first line ended the tag.
enum class TTagEnd {
  Closed,                 // at a '>' outside quotes
  UnpairedQuote,          // at the line's last '>', the line ending inside quotes
  LineEndsOutsideQuotes,  // not yet: the tag goes on over the next line
  EndOfInput,             // not at all
};

// Called when a '>' (just consumed) lies inside a double-quoted run on the line the tag began
// on; attributes hold the tag's text before it. Reads on to the end of that line: a '>' outside
// quotes closes the tag as usual. When the line ends inside quotes, a quote was unpaired (the
// files' writers do not escape quotes) and the tag ends at the last '>' of the line; the text
// after it (no whole tag: it holds no '>') is dropped, and the line break stays unread.
template <class Source>
TTagEnd FinishFirstLine(Source& src, std::string& attributes) {
  std::size_t lastClose = attributes.size();
  attributes += '>';
  bool inQuote = true;
  for (int c = src.Peek(); c >= 0; c = src.Peek()) {
    if (c == '\r' || c == '\n') {
      if (!inQuote) return TTagEnd::LineEndsOutsideQuotes;
      attributes.resize(lastClose);
      return TTagEnd::UnpairedQuote;
    }
    src.Get();
    if (c == '>') {
      if (!inQuote) return TTagEnd::Closed;
      lastClose = attributes.size();
    } else if (c == '"') {
      inQuote = !inQuote;
    }
    attributes += static_cast<char>(c);
  }
  return TTagEnd::EndOfInput;
}

template <class Source>
int ReadNextTag(Source& src, std::span<const std::string> table, int highestIndex, std::string& attributes,
                std::string& content) {
  content.clear();
  const std::size_t entries =
      (highestIndex < 0) ? 0 : std::min(table.size(), static_cast<std::size_t>(highestIndex) + 1);
  auto endOfInput = [&] {
    attributes.clear();
    content.clear();
    src.Finish();
    return highestIndex;
  };

  for (;;) {
    if (!src.ReadUntil('<', nullptr)) return endOfInput();
    src.Get();  // the '<'
    attributes.clear();

    // A comment: "<!--" ... "-->".
    bool comment = false;
    if (src.Peek() == '!') {
      attributes += static_cast<char>(src.Get());
      if (src.Peek() == '-') {
        attributes += static_cast<char>(src.Get());
        if (src.Peek() == '-') {
          src.Get();
          comment = true;
        }
      }
    }
    if (comment) {
      int dashes = 0;
      bool closed = false;
      for (int c = src.Get(); c >= 0; c = src.Get()) {
        if (c == '>' && dashes >= 2) {
          closed = true;
          break;
        }
        dashes = (c == '-') ? dashes + 1 : 0;
      }
      if (!closed) return endOfInput();
      continue;
    }

    // The tag's text up to the first '>' outside double quotes, taken in runs up to each '>':
    // a '>' closes the tag when the run so far holds an even number of double quotes.
    bool inQuote = false;
    TTagEnd end = TTagEnd::EndOfInput;
    bool controls = false;
    for (std::size_t scanned = attributes.size(); src.ReadUntil('>', &attributes); scanned = attributes.size()) {
      src.Get();  // the '>'
      inQuote ^= (CountQuotes(attributes, scanned, controls) & 1) != 0;
      if (!inQuote) {
        end = TTagEnd::Closed;
        break;
      }
      if (attributes.find_first_of("\r\n") == std::string::npos) {  // on the line the tag began on
        controls = true;                                            // the rest of the line is not counted
        end = FinishFirstLine(src, attributes);
        if (end != TTagEnd::LineEndsOutsideQuotes) break;
        inQuote = false;
      } else {
        attributes += '>';
      }
    }
    if (end == TTagEnd::EndOfInput) return endOfInput();
    if (controls)
      for (char& c : attributes)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';

    std::size_t nameLen = 0;
    while (nameLen < attributes.size() && attributes[nameLen] != ' ' && !(attributes[nameLen] == '/' && nameLen > 0))
      ++nameLen;
    const std::string_view name(attributes.data(), nameLen);
    if (!name.empty() && (name[0] == '?' || name[0] == '!')) continue;
    std::size_t found = entries;
    for (std::size_t i = 0; i < entries; ++i) {
      if (SameTextAscii(name, table[i])) {
        found = i;
        break;
      }
    }
    if (found == entries) continue;  // not in the table: skip it and its content

    std::size_t start = nameLen;
    while (start < attributes.size() && attributes[start] == ' ') ++start;
    attributes.erase(0, start);
    src.ReadUntil('<', &content);
    src.Finish();
    return static_cast<int>(found);
  }
}

}  // namespace

int ReadNextTagInTextFile(TTextFile& file, std::span<const std::string> table, int highestIndex,
                          std::string& attributes, std::string& content) {
  FileSource src(file);
  return ReadNextTag(src, table, highestIndex, attributes, content);
}

int ReadNextTagInStream(TStream& stream, std::span<const std::string> table, int highestIndex, std::string& attributes,
                        std::string& content) {
  StreamSource src(stream);
  return ReadNextTag(src, table, highestIndex, attributes, content);
}

}  // namespace vek
