/*
 * Tests TTextFile reading by lines and by characters, and writing with CR LF line ends. ReadLn
 * accepts CR LF, LF and a lone CR as line ends, keeps every other byte, and at the end returns
 * false with the line emptied. ReadLines checks that end state for every file, including that
 * ReadLn still returns false once at Eof.
 */
#include <gtest/gtest.h>

#include <vek/support/text_file.h>

#include "temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  TTextFile f;
  EXPECT_TRUE(f.OpenRead(path));
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadLn(line)) lines.push_back(line);
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(f.Eof());
  EXPECT_FALSE(f.ReadLn(line));
  return lines;
}

TEST(TextFile, LineEndings) {
  testing::TempDir dir;
  using L = std::vector<std::string>;
  struct Case {
    std::string bytes;
    L lines;
  };
  for (const Case& c : {
           // A last line without a line break is still returned, and an empty file gives no lines.
           // "\n" gives one empty line. "x\r\r\ny" is a lone CR followed by CR LF, which leaves an
           // empty line between x and y.
           Case{"", L{}},
           Case{"a\r\nb\r\n", L{"a", "b"}},
           Case{"a\nb\n", L{"a", "b"}},
           Case{"a\rb\r", L{"a", "b"}},
           Case{"a\r\nb", L{"a", "b"}},              // no final line break
           Case{"a\n\rb", L{"a", "", "b"}},          // LF then a lone CR
           Case{"\r\n\r\n", L{"", ""}},
           Case{"\n", L{""}},
           Case{"x\r\r\ny", L{"x", "", "y"}},
           Case{std::string("a\0b\n", 4), L{std::string("a\0b", 3)}},
           Case{"\xE4\x80\xFF\r\n", L{"\xE4\x80\xFF"}},  // bytes as they are
       }) {
    const std::string path = dir.WriteFile("t.txt", c.bytes);
    EXPECT_EQ(ReadLines(path), c.lines) << c.bytes;
  }
}

TEST(TextFile, CrLfSplitAcrossTheBuffer) {
  testing::TempDir dir;
  // A CR as the last byte of the first buffer fill (256 KiB), its LF the first of the next.
  std::string bytes(256 * 1024 - 1, 'a');
  bytes += "\r\nnext\r\n";
  const std::string path = dir.WriteFile("t.txt", bytes);
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 256u * 1024 - 1);
  EXPECT_EQ(lines[1], "next");
}

TEST(TextFile, CharacterAccessAndReadUntil) {
  testing::TempDir dir;
  const std::string path = dir.WriteFile("t.txt", "ab<c\r\nd");
  TTextFile f;
  ASSERT_TRUE(f.OpenRead(path));
  // Peek returns the next byte without consuming it, and Get consumes it. ReadUntil stops before
  // the delimiter and leaves it as the next byte. Given nullptr, it discards what it passes over.
  // It returns false when the input ends before the delimiter, after which both Peek and Get give
  // -1.
  EXPECT_EQ(f.Peek(), 'a');
  EXPECT_EQ(f.Get(), 'a');
  std::string got;
  EXPECT_TRUE(f.ReadUntil('<', &got));
  EXPECT_EQ(got, "b");
  EXPECT_EQ(f.Peek(), '<');
  std::string line;
  EXPECT_TRUE(f.ReadLn(line));
  EXPECT_EQ(line, "<c");
  EXPECT_FALSE(f.ReadUntil('<', nullptr));
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.Peek(), -1);
  EXPECT_EQ(f.Get(), -1);
}

TEST(TextFile, WriteAndReadBack) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path("Out"));
  TTextFile w;
  // "out" resolves to the existing "Out" folder, whatever the letter case and backslash.
  w.Rewrite(dir.Path("out\\Cal.xml"));  // the folder is resolved
  EXPECT_TRUE(w.IsWriting());
  w.WriteLn("<?xml version=\"1.0\"?>");
  // WriteLn without text writes only CR LF, and Write adds no line end.
  w.WriteLn();
  w.Write("a");
  w.Write("b");
  w.WriteLn("\xE4");
  std::string big(300000, 'z');
  w.WriteLn(big);
  w.Close();
  EXPECT_FALSE(w.IsOpen());
  const std::string expected = "<?xml version=\"1.0\"?>\r\n\r\nab\xE4\r\n" + big + "\r\n";
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("Out/Cal.xml")), expected);
  // Rewrite truncates.
  w.Rewrite(dir.Path("Out/Cal.xml"));
  w.Write("x");
  w.Close();
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("Out/Cal.xml")), "x");
  // The destructor flushes too.
  {
    TTextFile d;
    d.Rewrite(dir.Path("Out/d.txt"));
    d.WriteLn("d");
  }
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("Out/d.txt")), "d\r\n");
}

TEST(TextFile, OpenFailuresAndMisuse) {
  testing::TempDir dir;
  TTextFile f;
  // A failed OpenRead returns false instead of throwing, while Rewrite into a missing folder
  // throws. Reading from a closed file throws bad_file_descriptor. Reading from a file opened for
  // writing, and writing to one opened for reading, throw as well.
  EXPECT_FALSE(f.OpenRead(dir.Path("missing.txt")));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.OpenRead(dir.Path()));  // a folder
  EXPECT_THROW(f.Rewrite(dir.Path("no/such/folder/x.txt")), std::filesystem::filesystem_error);
  std::string line;
  try {
    f.ReadLn(line);
    FAIL() << "no error";
  } catch (const std::filesystem::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::bad_file_descriptor);
  }
  EXPECT_THROW(f.Write("x"), std::filesystem::filesystem_error);
  f.Rewrite(dir.Path("w.txt"));
  EXPECT_THROW(f.Get(), std::filesystem::filesystem_error);
  f.Close();
  f.Close();  // twice is harmless
  const std::string path = dir.WriteFile("Mixed.TXT", "1\r\n");
  // OpenRead also resolves letter case, and FileName reports the name as it is on disk.
  EXPECT_TRUE(f.OpenRead(dir.Path("mixed.txt")));
  EXPECT_EQ(f.FileName(), path);
  EXPECT_THROW(f.WriteLn("x"), std::filesystem::filesystem_error);
  EXPECT_TRUE(f.ReadLn(line));
  EXPECT_EQ(line, "1");
}

TEST(TextFile, SeveralReadersShareThePosition) {
  testing::TempDir dir;
  const std::string path = dir.WriteFile("t.txt", "block1\r\nend\r\nblock2\r\nend\r\n");
  TTextFile f;
  ASSERT_TRUE(f.OpenRead(path));
  // Every call continues from the shared position of f. The third call finds the file at its end
  // and returns an empty string.
  auto readBlock = [&f] {
    std::string all, line;
    while (f.ReadLn(line) && line != "end") all += line;
    return all;
  };
  EXPECT_EQ(readBlock(), "block1");
  EXPECT_EQ(readBlock(), "block2");
  EXPECT_EQ(readBlock(), "");
}

}  // namespace
}  // namespace vek
