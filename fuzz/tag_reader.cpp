// libFuzzer target of the tag reader of the XML-like files (support/tag_reader.h).
//
// The input's first byte chooses when a line is read between two tag reads (bit i of it: after
// tag i mod 8); the rest is the text. The text is read through the stream form
// (TMemoryStream, with a line reader over the stream) and through the text-file form (a
// temporary file, with TTextFile::ReadLn); both must give the same tags and lines, and the
// contract's invariants must hold. Then the file is read by lines to its end.

#include <vek/support/streams.h>
#include <vek/support/tag_reader.h>
#include <vek/support/text_file.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace vek;

const std::array<std::string, 16> kTags = {
    "dodudu",   "/dodudu",   "calline",    "corners", "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
    "calquads", "lmsymbols", "/lmsymbols", "symbol",  "utmzone",    "utmsouth",    "ellipsoid",    "invalidtag"};
constexpr int kEnd = 15;

struct Step {
  int index;
  std::string attributes, content, line;
  bool lineRead;
  bool operator==(const Step&) const = default;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A line of the stream ending in CR LF, LF or a lone CR, like TTextFile::ReadLn.
bool StreamReadLn(TStream& s, std::string& line) {
  line.clear();
  char c = 0;
  if (s.Read(&c, 1) != 1) return false;
  for (;;) {
    if (c == '\n') return true;
    if (c == '\r') {
      if (s.Read(&c, 1) == 1 && c != '\n') s.Seek(-1, soFromCurrent);
      return true;
    }
    line += c;
    if (s.Read(&c, 1) != 1) return true;
  }
}

// Checks what the contract promises about one result.
void CheckResult(const Step& st, const std::string& text) {
  Check(st.index >= 0 && st.index <= kEnd);
  if (st.index == kEnd) {
    Check(st.attributes.empty() && st.content.empty());
    return;
  }
  Check(st.content.find('<') == std::string::npos);
  Check(st.attributes.empty() || st.attributes[0] != ' ');
  Check(st.attributes.find_first_of("\r\n\t") == std::string::npos);
  Check(st.attributes.size() + st.content.size() <= text.size());
}

std::string TempName() {
  static const std::string name = "/tmp/fuzz_tag_reader_" + std::to_string(::getpid()) + ".xml";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t lineMask = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t maxSteps = text.size() + 2;  // every step consumes at least one byte

  // Stream form.
  std::vector<Step> viaStream;
  {
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    s.SetPosition(0);
    for (std::size_t i = 0; i < maxSteps; ++i) {
      Step st{};
      st.index = ReadNextTagInStream(s, kTags, kEnd, st.attributes, st.content);
      CheckResult(st, text);
      // Found tags (also "invalidtag", whose index is kEnd) leave the stream at the next '<'.
      Check(s.Position() == s.Size() || text[static_cast<std::size_t>(s.Position())] == '<');
      if (lineMask & (1u << (i % 8))) st.lineRead = StreamReadLn(s, st.line);
      viaStream.push_back(st);
      if (st.index == kEnd) break;
      Check(i + 1 < maxSteps);
    }
  }

  // Text-file form.
  const std::string name = TempName();
  {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::vector<Step> viaFile;
  {
    TTextFile f;
    Check(f.OpenRead(name));
    for (std::size_t i = 0; i < maxSteps; ++i) {
      Step st{};
      st.index = ReadNextTagInTextFile(f, kTags, kEnd, st.attributes, st.content);
      CheckResult(st, text);
      if (st.index != kEnd) Check(f.Peek() == '<' || f.Peek() == -1);
      if (lineMask & (1u << (i % 8))) st.lineRead = f.ReadLn(st.line);
      viaFile.push_back(st);
      if (st.index == kEnd) break;
    }
    Check(viaFile == viaStream);
  }

  // Line reading alone: the lines and their endings give back the text's length.
  {
    TTextFile f;
    Check(f.OpenRead(name));
    std::string line;
    std::size_t total = 0, lines = 0;
    while (f.ReadLn(line)) {
      total += line.size();
      ++lines;
      Check(line.find_first_of("\r\n") == std::string::npos);
      Check(lines <= text.size());
    }
    Check(f.Eof());
    Check(total <= text.size());
  }
  std::remove(name.c_str());
  return 0;
}
