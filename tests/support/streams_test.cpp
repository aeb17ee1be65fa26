/*
 * Runs one set of stream behaviours against both TMemoryStream and a TFileStream, chosen by the
 * StreamKinds parameter. It then tests what belongs to each kind alone: for the memory stream,
 * direct access, copying and file round trips; for the file stream, open modes, error reporting
 * and buffered writes. The names "data\\Blob.bin" and "db.VEKGDS" show that file names are matched
 * whatever their letter case and slash form. Each test creates its own TempDir, so no two tests
 * share a file.
 */
#include <gtest/gtest.h>

#include <vek/support/errors.h>
#include <vek/support/streams.h>

#include "temp_dir.h"

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace vek {
namespace {

// Rewinds and reads the whole stream. ReadBuffer raises on a short read, so a Size that disagrees
// with the bytes that can be read fails the test. The position is left at the end.
std::string ReadAll(TStream& s) {
  s.SetPosition(0);
  std::string out(static_cast<std::size_t>(s.Size()), '\0');
  s.ReadBuffer(out.data(), s.Size());
  return out;
}

// The same edge cases for both kinds of stream.
class StreamKinds : public ::testing::TestWithParam<bool> {
 protected:
  // false gives a memory stream and true a stream created with fmCreate in the fixture's folder.
  // Dir is a fixture member, so the file lives until the test ends.
  std::unique_ptr<TStream> Make() {
    if (!GetParam()) return std::make_unique<TMemoryStream>();
    return std::make_unique<TFileStream>(Dir.Path("s.bin"), TFileMode::fmCreate);
  }
  testing::TempDir Dir;
};

TEST_P(StreamKinds, ReadWriteSeek) {
  auto s = Make();
  EXPECT_EQ(s->Size(), 0);
  // Write and Read return the number of bytes moved, and Seek returns the new position.
  EXPECT_EQ(s->Write("hello", 5), 5);
  EXPECT_EQ(s->Position(), 5);
  EXPECT_EQ(s->Size(), 5);
  EXPECT_EQ(s->Seek(1, soFromBeginning), 1);
  char buf[8] = {};
  EXPECT_EQ(s->Read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "ell");
  // Seeking -1 from position 4 lands on 3.
  EXPECT_EQ(s->Seek(-1, soFromCurrent), 3);
  EXPECT_EQ(s->Read(buf, 8), 2);  // short read at the end
  EXPECT_EQ(std::string(buf, 2), "lo");
  EXPECT_EQ(s->Read(buf, 8), 0);  // read at the end
  EXPECT_EQ(s->Read(buf, 0), 0);
  // A negative count reads nothing and does not raise.
  EXPECT_EQ(s->Read(buf, -3), 0);
  // soFromEnd counts from Size, so 5 - 2 gives position 3.
  EXPECT_EQ(s->Seek(-2, soFromEnd), 3);
  EXPECT_EQ(s->Write("P!", 2), 2);  // overwrite the end
  EXPECT_EQ(ReadAll(*s), "helP!");
}

TEST_P(StreamKinds, SeekBeyondTheEndAndWriteFillsWithZeros) {
  auto s = Make();
  s->WriteBuffer("ab", 2);
  // Seeking past the end is allowed and does not change Size. Only the write grows the stream: it
  // zero-fills from the old end (2) to the position (12), so Size becomes 13.
  EXPECT_EQ(s->Seek(10, soFromEnd), 12);
  char c = 0;
  EXPECT_EQ(s->Read(&c, 1), 0);  // nothing beyond the end
  EXPECT_EQ(s->Size(), 2);
  s->WriteBuffer("z", 1);
  EXPECT_EQ(s->Size(), 13);
  EXPECT_EQ(ReadAll(*s), std::string("ab") + std::string(10, '\0') + "z");
}

TEST_P(StreamKinds, NegativePositionsAreRefused) {
  auto s = Make();
  s->WriteBuffer("abc", 3);
  // A target position below zero raises EVEKError and leaves the position where it was, which is 3
  // after the write.
  EXPECT_THROW(s->Seek(-1, soFromBeginning), EVEKError);
  EXPECT_THROW(s->Seek(-4, soFromEnd), EVEKError);
  EXPECT_EQ(s->Position(), 3);
  // INT64_MAX plus the size of 3 would overflow an int64; Seek raises instead of wrapping.
  EXPECT_THROW(s->Seek(INT64_MAX, soFromEnd), EVEKError);  // overflow
  EXPECT_THROW(s->SetSize(-1), EVEKError);
}

// ReadBuffer and WriteBuffer are the raising forms of Read and Write. From position 1 only 2 of
// the 4 bytes exist, so the call fails with "Stream read error". A zero-byte ReadBuffer succeeds.
TEST_P(StreamKinds, ReadBufferAndWriteBufferRaiseOnShortTransfers) {
  auto s = Make();
  s->WriteBuffer("abc", 3);
  s->SetPosition(1);
  char buf[4];
  try {
    s->ReadBuffer(buf, 4);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  s->SetPosition(0);
  s->ReadBuffer(buf, 3);
  s->ReadBuffer(buf, 0);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_P(StreamKinds, SetSizeTruncatesAndExtends) {
  auto s = Make();
  s->WriteBuffer("abcdef", 6);
  s->SetSize(3);
  EXPECT_EQ(s->Size(), 3);
  // Shrinking below the position pulls the position back to the new end. Growing keeps the
  // position and adds zero bytes.
  EXPECT_EQ(s->Position(), 3);  // was beyond the new end
  s->SetPosition(1);
  s->SetSize(5);
  EXPECT_EQ(s->Position(), 1);
  EXPECT_EQ(ReadAll(*s), std::string("abc\0\0", 5));
}

TEST_P(StreamKinds, ManySmallRecordsAndLargeBlocks) {
  auto s = Make();
  std::vector<std::int32_t> values(100000);
  std::iota(values.begin(), values.end(), -50000);
  for (std::int32_t v : values) s->WriteBuffer(&v, sizeof v);
  std::string big(300000, 'x');
  // Because 7 is odd, i * 7 taken as a char repeats only every 256 bytes, so a block read back at
  // the wrong offset shows up unless the shift is a multiple of 256.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  s->WriteBuffer(big.data(), static_cast<std::int64_t>(big.size()));
  EXPECT_EQ(s->Size(), static_cast<std::int64_t>(values.size() * 4 + big.size()));
  // Overwrite a record in the middle, then read everything back in small and large pieces.
  s->SetPosition(4 * 777);
  const std::int32_t marker = 123456789;
  s->WriteBuffer(&marker, 4);
  values[777] = marker;
  s->SetPosition(0);
  for (std::int32_t expected : values) {
    std::int32_t v = 0;
    s->ReadBuffer(&v, 4);
    ASSERT_EQ(v, expected);
  }
  std::string back(big.size(), '\0');
  s->ReadBuffer(back.data(), static_cast<std::int64_t>(back.size()));
  EXPECT_EQ(back, big);
  // Read backwards record by record (seeks around the buffer).
  for (int i = 99999; i >= 99000; --i) {
    // Stepping back one record at a time from the last of the 100000 records forces a seek before
    // every read.
    s->SetPosition(static_cast<std::int64_t>(i) * 4);
    std::int32_t v = 0;
    s->ReadBuffer(&v, 4);
    ASSERT_EQ(v, values[static_cast<std::size_t>(i)]);
  }
}

TEST_P(StreamKinds, WriteLnStreamEndsWithCrLf) {
  auto s = Make();
  // CR LF is added after the text, even after empty text.
  WriteLnStream(*s, "<dodudu>");
  WriteLnStream(*s, "");
  EXPECT_EQ(ReadAll(*s), "<dodudu>\r\n\r\n");
}

// The name generator labels the instances Memory for false and File for true.
INSTANTIATE_TEST_SUITE_P(Streams, StreamKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// View shows the current bytes, and Memory gives write access to those same bytes. LoadFromStream
// replaces the target with the whole source, whatever the source position (m was at 2); it rewinds
// the target and leaves the source at its end. SaveToStream writes the whole source at the
// target's position and restores the source's position. Saved into itself at position 2, "aXc" is
// written over "aXc" from byte 2 on, giving "aXaXc".
TEST(MemoryStream, MemoryClearAndStreams) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  EXPECT_EQ(m.View(), "abc");
  m.Memory()[1] = 'X';
  EXPECT_EQ(m.View(), "aXc");
  TMemoryStream copy;
  copy.WriteBuffer("old contents", 12);
  m.SetPosition(2);
  copy.LoadFromStream(m);
  EXPECT_EQ(copy.View(), "aXc");
  EXPECT_EQ(copy.Position(), 0);
  EXPECT_EQ(m.Position(), 3);  // the source was read to its end
  copy.SetPosition(3);
  m.SetPosition(2);
  m.SaveToStream(copy);
  EXPECT_EQ(copy.View(), "aXcaXc");
  EXPECT_EQ(m.Position(), 2);
  m.SaveToStream(m);  // into itself
  EXPECT_EQ(m.View(), "aXaXc");
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
  TMemoryStream target;
  copy.SetPosition(1);
  EXPECT_EQ(target.CopyFrom(copy, 2), 2);
  EXPECT_EQ(target.View(), "Xc");
  // A count of 0 copies the whole source from its start: all 6 bytes of copy are appended after
  // "Xc". This leaves copy at its end, so asking for one more byte raises.
  EXPECT_EQ(target.CopyFrom(copy, 0), 6);
  EXPECT_EQ(target.View(), "XcaXcaXc");
  EXPECT_THROW(target.CopyFrom(copy, 1), EVEKError);  // copy is at its end
}

// The file is written under its real letter case, and loading it back through another case and
// slash form restores the bytes with the position at 0. A load from a missing file throws
// filesystem_error and keeps the old contents.
TEST(MemoryStream, FilesRoundTripAndNamesAreResolved) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path("Data"));
  TMemoryStream m;
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i);
  m.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  m.SaveToFile(dir.Path("data\\Blob.bin"));
  EXPECT_EQ(testing::TempDir::ReadFile(dir.Path("Data/Blob.bin")), bytes);
  TMemoryStream back;
  back.LoadFromFile(dir.Path("DATA/BLOB.BIN"));
  EXPECT_EQ(back.View(), bytes);
  EXPECT_EQ(back.Position(), 0);
  EXPECT_THROW(back.LoadFromFile(dir.Path("none.bin")), std::filesystem::filesystem_error);
  EXPECT_EQ(back.View(), bytes);  // unchanged
}

TEST(FileStream, OpenModesAndErrors) {
  testing::TempDir dir;
  const std::string name = dir.WriteFile("Db.vekgds", "12345");
  {
    // Opening through another letter case works, and FileName reports the name as it is on disk. A
    // stream opened with fmOpenRead refuses writes with "Stream write error".
    TFileStream r(dir.Path("db.VEKGDS"), TFileMode::fmOpenRead);
    EXPECT_EQ(r.FileName(), name);
    EXPECT_EQ(r.Size(), 5);
    try {
      r.Write("x", 1);
      FAIL() << "no error";
    } catch (const EVEKError& e) {
      EXPECT_STREQ(e.what(), "Stream write error");
    }
  }
  {
    // fmOpenReadWrite keeps the existing bytes, so seeking to the end and writing appends "67".
    TFileStream rw(name, TFileMode::fmOpenReadWrite);
    rw.Seek(0, soFromEnd);
    rw.WriteBuffer("67", 2);
    rw.SetPosition(0);
    char buf[7];
    rw.ReadBuffer(buf, 7);
    EXPECT_EQ(std::string(buf, 7), "1234567");
  }
  EXPECT_EQ(testing::TempDir::ReadFile(name), "1234567");
  {
    TFileStream c(name, TFileMode::fmCreate);  // truncates
    EXPECT_EQ(c.Size(), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(name), 0u);
  try {
    TFileStream missing(dir.Path("missing.bin"), TFileMode::fmOpenRead);
    FAIL() << "no error";
  } catch (const std::filesystem::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.path1(), dir.Path("missing.bin"));
  }
  // Opening a folder for reading, and creating a file in a missing folder, both throw.
  EXPECT_THROW(TFileStream(dir.Path(), TFileMode::fmOpenRead), std::filesystem::filesystem_error);
  EXPECT_THROW(TFileStream(dir.Path("no/such/folder/x.bin"), TFileMode::fmCreate), std::filesystem::filesystem_error);
  // The same failures as error codes, the stream left closed.
  const std::pair<std::string, std::errc> failures[] = {{dir.Path("missing.bin"), std::errc::no_such_file_or_directory},
                                                        {dir.Path(), std::errc::is_a_directory}};
  for (const auto& [path, code] : failures) {
    std::error_code error = std::make_error_code(std::errc::io_error);
    // This overload reports failure through the error_code instead of throwing, overwriting the
    // io_error placed there beforehand, and leaves the stream closed. On success it clears the
    // code.
    TFileStream s(path, TFileMode::fmOpenRead, TNameLookup::asResolved, error);
    EXPECT_EQ(error, code) << path;
    EXPECT_FALSE(s.IsOpen());
  }
  std::error_code error = std::make_error_code(std::errc::io_error);
  TFileStream opened(name, TFileMode::fmOpenRead, TNameLookup::asResolved, error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(opened.IsOpen());
}

// Flush makes buffered bytes reach the file, while Size already counts writes not yet flushed. A
// read after writes flushes first, so the file holds all six bytes afterwards.
TEST(FileStream, BufferedWritesReachTheFile) {
  testing::TempDir dir;
  const std::string name = dir.Path("out.bin");
  TFileStream s(name, TFileMode::fmCreate);
  s.WriteBuffer("abc", 3);
  s.Flush();
  EXPECT_EQ(testing::TempDir::ReadFile(name), "abc");
  s.WriteBuffer("def", 3);
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(1);
  char c = 0;
  s.ReadBuffer(&c, 1);  // reading flushes first
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(testing::TempDir::ReadFile(name), "abcdef");
}

}  // namespace
}  // namespace vek
