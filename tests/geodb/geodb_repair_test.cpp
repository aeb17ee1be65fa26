// Opening damaged or half-written databases: what is repaired, what is reported, and that nothing
// reads or writes out of bounds.

#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using RepairTest = GeoDBTest;

const char* const kExtensions[] = {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"};

class RepairFixture : public RepairTest {
 protected:
  // A copy of the files of the open database as they are on disk now (as a crash would leave them).
  std::string Snapshot(const std::string& name) {
    const std::string copy = dir.Path(name);
    for (const char* ext : kExtensions) std::filesystem::copy_file(File(ext), copy + ext);
    return copy;
  }
  void Truncate(const std::string& path, std::int64_t size) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
  }
};

TEST_F(RepairFixture, StaleIndexesOfTheRightLengthAreRebuilt) {
  Open();
  for (int i = 1; i <= 4; ++i) AddTown("t" + std::to_string(i), static_cast<float>(i), static_cast<float>(i));
  db.SetLazyWrite(true);
  db.DeleteData(1);
  AddTown("t5", 50, 50);  // the index files still describe t1..t4: same length, wrong records
  const std::string crashed = Snapshot("crashed");
  EXPECT_TRUE(Mentions(CheckDatabaseFiles(crashed), "index 1 (LatLow): the key of entry"));

  TGeoDB g;
  g.SetGDBName(crashed);
  EXPECT_TRUE(Mentions(g.OpenFindings(), "rebuilt")) << Joined(g.OpenFindings());
  EXPECT_EQ(g.SearchBox(50, 50, 50, 50), std::vector<std::int32_t>{4});
  EXPECT_EQ(g.SearchBox(1, 1, 1, 1), std::vector<std::int32_t>{});
  EXPECT_EQ(g.SearchForItemID(4), 1);
  EXPECT_TRUE(CheckDatabaseFiles(crashed).empty()) << Joined(CheckDatabaseFiles(crashed));
}

TEST_F(RepairFixture, IndexFilesOfTheWrongLengthOrWithBadNumbersAreRebuilt) {
  Open();
  for (int i = 1; i <= 3; ++i) AddTown("t", static_cast<float>(i), 0);
  db.SetGDBName("");
  Truncate(File(".vekgi2"), 16);                         // one entry short
  dir.WriteFile("geo.vekgi3", Bytes(".vekgi3") + "xy");  // a partial entry
  std::string ix4 = Bytes(".vekgi4");
  ix4[4] = '\x63';  // record 99
  dir.WriteFile("geo.vekgi4", ix4);
  dir.WriteFile("geo.vekgi1.tmp", "left over by a crash");
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "index 2 (LatHigh): 2 entries for 3 items; rebuilt"));
  EXPECT_TRUE(Mentions(db.OpenFindings(), "index 3 (LongLow): 2 bytes after the last whole entry; rebuilt"));
  EXPECT_TRUE(Mentions(db.OpenFindings(), "index 4 (LongHigh): entry 1 refers to record 99"));
  EXPECT_FALSE(std::filesystem::exists(File(".vekgi1.tmp")));
  EXPECT_EQ(FileSize(".vekgi2"), 24);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST_F(RepairFixture, AnInterruptedDeletionIsFinished) {
  Open();
  for (int i = 1; i <= 3; ++i) AddTown("t" + std::to_string(i), static_cast<float>(i), 0);
  db.SetGDBName("");
  std::string items = Bytes(".vekgds");
  items.replace(0, 120, items.substr(240, 120));  // the last record written over entry 1, not yet cut off
  dir.WriteFile("geo.vekgds", items);
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "the last record repeats entry 1 (an interrupted deletion); finished"));
  EXPECT_EQ(db.NumEntries(), 2);
  EXPECT_EQ(FileSize(".vekgds"), 240);
  EXPECT_EQ(NameOf(db.Data(1)), "t3");
  EXPECT_EQ(db.SearchForItemID(1), 0);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST_F(RepairFixture, AnIncompleteLastRecordIsRolledBackByTheOpen) {
  Open();
  AddTown("a", 1, 1);
  db.SetGDBName("");
  dir.WriteFile("geo.vekgds", Bytes(".vekgds") + std::string(50, '\x7F'));  // an add killed mid-record
  EXPECT_TRUE(Mentions(CheckDatabaseFiles(base), "50 bytes after"));
  Open();
  EXPECT_EQ(db.NumEntries(), 1);
  EXPECT_TRUE(Mentions(db.OpenFindings(),
                       "item file: 50 bytes after the last whole record (an add that never "
                       "finished); rolled back"))
      << Joined(db.OpenFindings());
  EXPECT_EQ(FileSize(".vekgds"), 120);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
  AddTown("b", 2, 2);
  EXPECT_EQ(FileSize(".vekgds"), 240);
}

TEST_F(RepairFixture, ARecordTornByACrashIsRewrittenFromTheJournal) {
  Open();
  AddTown("a", 1, 1);
  AddTown("b", 2, 2);
  AddTown("c", 3, 3);
  db.SetGDBName("");
  // A deletion of entry 1 killed while it wrote entry 3 over entry 1: the kernel stops a write
  // between pages, so the record is half new, half old.
  const std::string items = Bytes(".vekgds");
  std::string torn = items;
  torn.replace(0, 50, items.substr(240, 50));
  dir.WriteFile("geo.vekgds", torn);
  std::string journal(12 + gdbDataSize, '\0');
  journal[4] = 2;  // record 0 becomes the third record, then the file keeps 2 records
  journal.replace(12, gdbDataSize, items.substr(240, gdbDataSize));
  dir.WriteFile("geo.vekgjr", journal);
  EXPECT_TRUE(Mentions(CheckDatabaseFiles(base), "a change of a record in place was interrupted"));
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "an interrupted change of entry 1 was finished"))
      << Joined(db.OpenFindings());
  EXPECT_EQ(Bytes(".vekgds"), items.substr(240, gdbDataSize) + items.substr(120, gdbDataSize));
  EXPECT_FALSE(std::filesystem::exists(File(".vekgjr")));
  EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << Joined(CheckDatabaseFiles(base));

  // A journal cut short was never acted on: it is discarded and the item file left as it is.
  db.SetGDBName("");
  dir.WriteFile("geo.vekgjr", journal.substr(0, 40));
  const std::string before = Bytes(".vekgds");
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "interrupted before it began; discarded"));
  EXPECT_EQ(Bytes(".vekgds"), before);
  EXPECT_EQ(db.NumEntries(), 2);
}

TEST_F(RepairFixture, PayloadsBeyondTheDataFileAreReportedAndNeverRead) {
  Open();
  AddRoad("r", Points({{1, 1}, {2, 2}}));
  AddMemoryBlob("b", "0123456789");
  AddTown("t", 5, 5);
  db.SetGDBName("");
  Truncate(File(".vekgdd"), 260 + 16 + 1024 + 4);  // the BLOB's content is cut short
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "entry 2: its data (offset 276, 1034 bytes) lies outside the data file"))
      << Joined(db.OpenFindings());
  TgdbPolygon p;
  EXPECT_TRUE(db.RetrievePolygon(1, p));
  TMetaInfo meta;
  char buffer[10];
  try {
    db.RetrieveBLOB(2, meta, buffer, 10);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": RetrieveBLOB: the BLOB's data lies beyond the end of the data file.");
  }
  EXPECT_THROW(db.RetrieveBLOB(2, dir.Path("out"), meta), EVEKGeoDBError);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out")));
  TMemoryStream s;
  EXPECT_THROW(db.RetrieveBLOB(2, meta, s), EVEKGeoDBError);
  EXPECT_FALSE(db.GetMetaInfo(2, meta));
  EXPECT_FALSE(db.UpdateMetaInfo(2, meta));
  EXPECT_THROW(db.GarbageCollection(), EVEKGeoDBError);

  Truncate(File(".vekgdd"), 270);  // the points too, while the database is open
  EXPECT_THROW(db.RetrievePolygon(1, p), EVEKGeoDBError);
  db.DeleteData(2);
  db.DeleteData(1);
  EXPECT_EQ(NameOf(db.Data(1)), "t");
}

TEST_F(RepairFixture, HighestIdCoversEveryStoredId) {
  Open();
  for (int i = 0; i < 3; ++i) AddTown("t", 0, 0);
  db.SetGDBName("");
  std::string data = Bytes(".vekgdd");
  data[0] = 1;  // HighestID 1 below the stored IDs 2 and 3
  dir.WriteFile("geo.vekgdd", data);
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "HighestID 1 is below the highest stored item ID 3; raised"));
  EXPECT_EQ(ReadSystemInformation(base).HighestID, 3);  // written at once: a deletion cannot lose it
  db.DeleteData(3);
  EXPECT_EQ(db.Data(AddTown("n", 0, 0)).ItemId, 4);
}

TEST_F(RepairFixture, AnEmptyDataFileGetsItsHeaderBack) {
  Open();
  db.SetGDBName("");
  Truncate(File(".vekgdd"), 0);  // a crash while the data file was being created
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "data file: the header is incomplete (0 of 260 bytes); completed"));
  EXPECT_EQ(FileSize(".vekgdd"), 260);
  EXPECT_EQ(db.DBVersion(), 4);
  EXPECT_EQ(db.Data(AddRoad("r", Points({{1, 1}}))).BlobOffset, 260);
}

TEST_F(RepairFixture, InterruptedGarbageCollectionEndsWithTheOldOrTheNewDatabase) {
  Open();
  AddRoad("r", Points({{1, 1}}));
  db.ReplaceRoad(1, N("r"), Points({{2, 2}, {3, 3}}), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const std::string compacted = Snapshot("compacted");
  {
    TGeoDB g;
    g.SetGDBName(compacted);
    g.GarbageCollection();
  }
  db.SetGDBName("");
  const std::string oldData = Bytes(".vekgdd");

  // Before the commit: the new files are discarded.
  std::filesystem::copy_file(compacted + ".vekgds", File(".vekgds.gc"));
  std::filesystem::copy_file(compacted + ".vekgdd", File(".vekgdd.gc"));
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "before it committed"));
  EXPECT_EQ(Bytes(".vekgdd"), oldData);
  EXPECT_FALSE(std::filesystem::exists(File(".vekgds.gc")));
  db.SetGDBName("");

  // After the commit, with the item file already renamed: the data file follows.
  std::filesystem::copy_file(compacted + ".vekgds", File(".vekgds"), std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(compacted + ".vekgdd", File(".vekgdd.gc"));
  dir.WriteFile("geo.vekgc", "");
  EXPECT_TRUE(Mentions(CheckDatabaseFiles(base), "after it committed"));
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "after it committed; finished"));
  EXPECT_EQ(FileSize(".vekgdd"), 260 + 16);
  EXPECT_FALSE(std::filesystem::exists(File(".vekgc")));
  TgdbPolygon p;
  ASSERT_TRUE(db.RetrievePolygon(1, p));
  EXPECT_EQ(p, Points({{2, 2}, {3, 3}}));
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST_F(RepairFixture, UnknownKindsAndDuplicateIdsAreReported) {
  Open();
  AddTown("a", 1, 1);
  AddTown("b", 2, 2);
  AddTown("c", 3, 3);
  db.SetGDBName("");
  std::string items = Bytes(".vekgds");
  items[108] = '\xC8';  // kind 200
  items[240] = 2;       // entry 3 takes ID 2 as well
  dir.WriteFile("geo.vekgds", items);
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "entry 1: unknown item kind 200"));
  EXPECT_TRUE(Mentions(db.OpenFindings(), "entry 3: item ID 2 also belongs to entry 2"));
  EXPECT_EQ(db.EntryDamage(3), "item ID 2 also belongs to entry 2");
  EXPECT_EQ(db.EntryDamage(2), "");
  TgdbPolygon p;
  EXPECT_FALSE(db.RetrievePolygon(1, p));
  db.ExportDataDebug(dir.Path("dump.txt"));
  EXPECT_NE(TempDir::ReadFile(dir.Path("dump.txt")).find(" ? \"a\""), std::string::npos);
}

}  // namespace
}  // namespace vek::testing
