// Opening, creating, switching and closing a database; the header; LazyWrite.

#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using OpenTest = GeoDBTest;

// A new database writes only the 260-byte header; the item file and the five index files start
// empty, and the directory ends up with eight entries: the seven database files and the lock file.
TEST_F(OpenTest, ANewDatabaseIsSevenFilesALockFileAndAnEmptyHeader) {
  Open();
  for (const char* ext : {".vekgds", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"})
    EXPECT_EQ(FileSize(ext), 0) << ext;
  ASSERT_EQ(FileSize(".vekgdd"), 260);
  const std::string header = Bytes(".vekgdd");
  // The first four bytes hold HighestID (0 here) and the next four hold the version (4), low byte
  // first; the other 252 bytes are zero.
  EXPECT_EQ(header.substr(0, 8), std::string("\0\0\0\0\4\0\0\0", 8));
  EXPECT_EQ(header.substr(8), std::string(252, '\0'));
  EXPECT_EQ(db.NumEntries(), 0);
  EXPECT_EQ(db.DBVersion(), 4);
  EXPECT_EQ(db.Revision(), 0);
  EXPECT_EQ(db.Description(), "");
  EXPECT_TRUE(db.OpenFindings().empty());
  // Seven database files plus the lock file; any extra file that opening created would raise the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 8);
}

// The extension is stripped from the name, and a name in other letter case still finds the
// lower-case files.
TEST_F(OpenTest, NameWithOrWithoutExtensionAndInAnyLetterCase) {
  db.SetGDBName(base + ".vekgds");
  EXPECT_EQ(db.DBName(), base);
  AddTown("A", 1, 2);
  // An empty name closes the database, and a closed database reports no entries.
  db.SetGDBName("");
  EXPECT_EQ(db.DBName(), "");
  EXPECT_EQ(db.NumEntries(), 0);

  TGeoDB other;
  // The upper-case name opens the existing files, with the entry added above; the unchanged count
  // of eight shows that no second set was created.
  other.SetGDBName(dir.Path("GEO.VEKGDS"));  // the files on disk are lower case
  EXPECT_EQ(other.NumEntries(), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 8);
}

// While the database is closed the header setters do nothing; while it is open they rewrite the
// header in place at once.
TEST_F(OpenTest, HeaderPropertiesAreWrittenAtOnceAndIgnoredWhenClosed) {
  db.SetRevision(7);  // closed: ignored
  EXPECT_EQ(db.Revision(), 0);
  Open();
  // The description keeps only 60 characters, so 70 'x' become 60, and the header stays 260 bytes.
  db.SetDescription(std::string(70, 'x'));
  db.SetRevision(12);
  EXPECT_EQ(db.Description(), std::string(60, 'x'));
  EXPECT_EQ(FileSize(".vekgdd"), 260);
  const TgdbSystemData onDisk = ReadSystemInformation(base);
  EXPECT_EQ(onDisk.Description.ToString(), std::string(60, 'x'));
  EXPECT_EQ(onDisk.Revision, 12);
  // The description is held in code page 1252, so characters of that page round-trip;
  // ReadSystemInformation also drops whatever extension it is given.
  db.SetDescription("Zürich – Genève");  // the en dash is byte 0x96 of code page 1252
  EXPECT_EQ(ReadSystemInformation(base + ".anything").Description.ToString(), "Zürich – Genève");
  db.SetDescription("Москва");
  EXPECT_EQ(db.Description(), "??????");
}

// A dangling symbolic link exists as a name but cannot be opened; neither opening nor
// CheckDatabaseFiles may treat it as missing and create a new file through it.
TEST_F(OpenTest, AFileThatExistsButCannotBeReadIsNeitherMadeAnewNorReadAsEmpty) {
  Open();
  AddTown("A", 1, 2);
  db.SetGDBName("");
  for (const char* ext : {".vekgi1", ".vekgds", ".vekgdd"}) {
    SCOPED_TRACE(ext);
    const std::string kept = File(ext) + ".kept", target = dir.Path("elsewhere");
    std::filesystem::rename(File(ext), kept);
    std::filesystem::create_symlink(target, File(ext));  // dangling
    for (bool readOnly : {false, true}) {
      db.SetReadOnly(readOnly);
      // Read-only or not, the file error passes through rather than the database being rebuilt or
      // read as empty.
      EXPECT_THROW(db.SetGDBName(base), std::filesystem::filesystem_error);
      EXPECT_THROW(CheckDatabaseFiles(base), std::filesystem::filesystem_error);
    }
    db.SetReadOnly(false);
    // The link's target was never created, so nothing was written through the link.
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove(File(ext));
    std::filesystem::rename(kept, File(ext));
  }
  Open();
  EXPECT_EQ(db.NumEntries(), 1);
  EXPECT_TRUE(db.OpenFindings().empty());
}

// A directory in place of the header file makes every header write fail with EVEKGeoDBError.
TEST_F(OpenTest, HeaderWriteFailureIsReported) {
  Open();
  std::filesystem::remove(File(".vekgdd"));
  std::filesystem::create_directory(File(".vekgdd"));  // cannot be opened as a file
  try {
    db.SetRevision(3);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": SetRevision: cannot open database.");
  }
  // The value in memory changes even though writing it failed.
  EXPECT_EQ(db.Revision(), 3);
  EXPECT_THROW(db.SetDescription("d"), EVEKGeoDBError);
  EXPECT_THROW(AddTown("A", 0, 0), EVEKGeoDBError);
  // The failed add still used up ID 1.
  EXPECT_EQ(db.HighestID(), 1);  // the ID stays used
}

// Lazy write holds back only the index files; records and payloads go to disk at once.
TEST_F(OpenTest, LazyWriteDefersOnlyTheIndexFiles) {
  Open();
  db.SetLazyWrite(true);
  for (int i = 0; i < 3; ++i) AddTown("T" + std::to_string(i), static_cast<float>(i), 0);
  // Three records of 120 bytes each make 360.
  EXPECT_EQ(FileSize(".vekgds"), 3 * 120);  // items and payloads at once
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FileSize(".vekgi" + std::to_string(i)), 0);
  db.SetLazyWrite(false);
  // Switching lazy write off writes the indexes: 3 entries of 8 bytes make 24 per file.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FileSize(".vekgi" + std::to_string(i)), 24);
}

// Way 0 closes the database, way 1 switches to another name, and way 2 only lets g go out of
// scope; each must write the pending indexes.
TEST_F(OpenTest, PendingIndexesAreWrittenOnCloseSwitchAndDestruction) {
  for (int way = 0; way < 3; ++way) {
    const std::string name = dir.Path("lazy" + std::to_string(way));
    {
      TGeoDB g;
      g.SetGDBName(name);
      g.SetLazyWrite(true);
      g.AddTown(N("a"), 0, 0, {1, 2}, 0, 0, 0);
      g.AddTown(N("b"), 0, 0, {0, 3}, 0, 0, 0);
      if (way == 0) g.SetGDBName("");
      if (way == 1) {
        g.SetGDBName(dir.Path("elsewhere"));
        EXPECT_TRUE(g.LazyWrite());  // kept across a switch
      }
    }
    // Two entries of 8 bytes each make 16.
    EXPECT_EQ(std::filesystem::file_size(name + ".vekgi1"), 16u) << way;
    EXPECT_TRUE(CheckDatabaseFiles(name).empty()) << way;
  }
}

// A deleted data file is recreated from the header held in memory, so the description and
// HighestID 1 survive.
TEST_F(OpenTest, AMissingDataFileIsRecreatedWithTheHeaderInMemory) {
  Open();
  db.SetDescription("kept");
  AddTown("A", 1, 1);
  std::filesystem::remove(File(".vekgdd"));
  Open();
  EXPECT_EQ(FileSize(".vekgdd"), 260);
  EXPECT_EQ(db.Description(), "kept");
  EXPECT_EQ(db.HighestID(), 1);
}

// Opening another name fails while that name's item path is a directory; the open database stays
// as it was, and nothing replaces the directory.
TEST_F(OpenTest, AFailedOpenLeavesTheOpenDatabaseAndCreatesNothingOverExistingFiles) {
  Open();
  AddTown("A", 1, 1);
  const std::string other = dir.Path("other");
  std::filesystem::create_directory(other + ".vekgds");  // exists, but cannot be read as a file
  EXPECT_THROW(db.SetGDBName(other), std::filesystem::filesystem_error);
  EXPECT_EQ(db.DBName(), base);
  EXPECT_EQ(db.NumEntries(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(other + ".vekgds"));
}

// A missing header file gives a filesystem_error; a file shorter than the 260-byte header gives
// EVEKGeoDBError.
TEST(GeoDBSystemInformation, ReadsTheHeaderWithoutOpening) {
  TempDir dir;
  EXPECT_THROW(ReadSystemInformation(dir.Path("none")), std::filesystem::filesystem_error);
  dir.WriteFile("short.vekgdd", std::string(100, '\0'));
  try {
    ReadSystemInformation(dir.Path("short"));
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "ReadSystemInformation: the data file holds no complete header.");
  }
}

}  // namespace
}  // namespace vek::testing
