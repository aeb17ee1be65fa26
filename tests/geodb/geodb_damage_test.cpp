// Records that cannot be valid and data files cut short: reported, never read or written over,
// and set aside by SetAsideDamagedEntries without losing a byte.

#include <vek/geodb/record_codec.h>
#include <vek/support/errors.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

// Fixture that builds a small closed database and edits single records of its item file in place,
// so each test can damage exactly one record and leave the other bytes as written.
class DamageTest : public GeoDBTest {
 protected:
  // A database of a town, a road and a BLOB, closed.
  void MakeThreeItems() {
    Open();
    // Entries 1, 2 and 3 get IDs 1, 2 and 3 in this order; the cases below count on it, for
    // example the duplicate-ID case gives entry 3 the ID of entry 1.
    AddTown("town", 10, 20);
    AddRoad("road", Points({{1, 2}, {3, 4}, {5, 6}}));
    AddMemoryBlob("blob", std::string(5000, 'b'));
    db.SetGDBName("");
  }
  // Rewrites record `entry` (1-based) of the item file.
  void ChangeRecord(std::int32_t entry, const std::function<void(TgdbData&)>& change) {
    std::string items = Bytes(".vekgds");
    // Record entry starts (entry - 1) * gdbDataSize bytes into the file, so entry 2 starts at
    // gdbDataSize; only that one record is decoded, changed and encoded back over the same bytes.
    auto* p = reinterpret_cast<std::uint8_t*>(items.data()) + (entry - 1) * gdbDataSize;
    TgdbData d = DecodeGdbData(p);
    change(d);
    EncodeGdbData(d, p);
    // The file name must match base, which is dir.Path("geo"); the whole file is written back,
    // with every other record unchanged.
    dir.WriteFile("geo.vekgds", items);
  }
  // The raw bytes of one record, used to prove that setting it aside copies it unchanged.
  std::string Record(std::int32_t entry) { return Bytes(".vekgds").substr((entry - 1) * gdbDataSize, gdbDataSize); }
};

// Each case damages one record of a fresh database, then checks the findings of the file check and
// of an open, that only that entry is marked, and that setting aside moves that record and nothing
// else.
TEST_F(DamageTest, RecordsThatCannotBeValidAreListedAndSetAsideWhole) {
  struct Case {
    const char* what;
    std::int32_t entry;
    std::function<void(TgdbData&)> damage;
    const char* finding;
  };
  const float nan = std::nanf("");
  // Example, inverted town: the town lies at latitude 10, so LatHigh is 10, and LatLow 50 puts the
  // low edge above the high one.
  const Case cases[] = {
      {"unknown kind", 1, [](TgdbData& d) { d.ItemKind = static_cast<TgdbItem>(77); }, "unknown item kind 77"},
      {"zero ID", 2, [](TgdbData& d) { d.ItemId = 0; }, "item ID 0 is not positive"},
      {"duplicate ID", 3, [](TgdbData& d) { d.ItemId = 1; }, "item ID 1 also belongs to entry 1"},
      {"name length 255", 1, [](TgdbData& d) { d.Name.Len = 255; }, "name length 255 is above 59"},
      {"NaN box edge", 3, [&](TgdbData& d) { d.LatHigh = nan; }, "its box has an edge that is not a finite number"},
      {"inverted town", 1, [](TgdbData& d) { d.LatLow = 50; }, "its box is inverted"},
      {"payload outside", 2, [](TgdbData& d) { d.BlobOffset = 1 << 30; },
       "its data (offset 1073741824, 24 bytes) lies outside"},
      {"negative count", 2, [](TgdbData& d) { d.NumPoints = -3; }, "its data (offset 260, -1 bytes) lies outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty folder, so no damage or set-aside file carries over from the
    // case before.
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    MakeThreeItems();
    ChangeRecord(c.entry, c.damage);
    // Taken before the open, so the comparison with the set-aside file is against the damaged
    // bytes exactly as they lie on disk.
    const std::string damaged = Record(c.entry);
    // CheckDatabaseFiles reads the closed files and prefixes each record finding with "entry N: ".
    EXPECT_TRUE(Mentions(CheckDatabaseFiles(base), "entry " + std::to_string(c.entry) + ": " + c.finding))
        << Joined(CheckDatabaseFiles(base));
    Open();
    EXPECT_TRUE(Mentions(db.OpenFindings(), c.finding)) << Joined(db.OpenFindings());
    EXPECT_NE(db.EntryDamage(c.entry), "");
    // Stays 3 in every case, even those that change the ID of entry 3 or give another entry an ID
    // that cannot be valid.
    EXPECT_EQ(db.HighestID(), 3);
    for (std::int32_t e = 1; e <= 3; ++e) {
      if (e != c.entry) {
        EXPECT_EQ(db.EntryDamage(e), "") << e;
      }
    }

    // Moves the damaged record out of the item file, so two entries remain and the file check
    // comes back clean.
    EXPECT_EQ(db.SetAsideDamagedEntries(), 1);
    EXPECT_EQ(db.NumEntries(), 2);
    EXPECT_EQ(TempDir::ReadFile(base + ".vekgrj"), damaged);  // the record, byte for byte
    EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << Joined(CheckDatabaseFiles(base));
    // A second call finds nothing left to move.
    EXPECT_EQ(db.SetAsideDamagedEntries(), 0);
    // The new town lands at entry 3 because two entries remain, and it gets ID 4 even when ID 3
    // left with the damaged record.
    EXPECT_EQ(AddTown("after", 1, 1), 3);
    EXPECT_EQ(db.Data(3).ItemId, 4);  // IDs are not reused
    // Closes the database before the next case removes the folder.
    db.SetGDBName("");
  }
}

TEST_F(DamageTest, JunkAfterTheItemFileRaisesNoIdAndIsSetAside) {
  MakeThreeItems();
  std::string junk(64 * gdbDataSize, '\0');
  std::mt19937 rng(5);
  for (char& c : junk) c = static_cast<char>(rng());
  // Appends 64 records of random bytes after the three real ones, as if writes had gone past the
  // end of the item file.
  dir.WriteFile("geo.vekgds", Bytes(".vekgds") + junk);
  const std::vector<std::string> check = CheckDatabaseFiles(base);
  EXPECT_TRUE(Mentions(check, "entries cannot be valid")) << Joined(check);
  Open();
  // Random IDs in the junk do not raise HighestID above the highest ID of the three real items.
  EXPECT_EQ(db.HighestID(), 3) << Joined(db.OpenFindings());
  const std::int32_t moved = db.SetAsideDamagedEntries();
  EXPECT_GE(moved, 60);  // random records can pass every test only by a rare chance
  // Example: if 62 records are moved, 3 + 64 - 62 = 5 entries remain, the three real ones and two
  // random records that passed every test.
  EXPECT_EQ(db.NumEntries(), 3 + 64 - moved);
  // The set-aside file holds the moved records and nothing else, one gdbDataSize block for each.
  EXPECT_EQ(FileSize(".vekgrj"), moved * gdbDataSize);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << Joined(CheckDatabaseFiles(base));
  // The real items keep entries 1 to 3, and the BLOB's payload can still be read in full.
  EXPECT_EQ(NameOf(db.Data(1)), "town");
  TMemoryStream s;
  TMetaInfo meta;
  ASSERT_TRUE(db.RetrieveBLOB(3, meta, s));
  EXPECT_EQ(s.View(), std::string(5000, 'b'));
}

TEST_F(DamageTest, NoPayloadIsWrittenIntoTheRangeOfARecordWhoseDataWasCutOff) {
  MakeThreeItems();
  // The road's data starts at offset 260 and takes 24 bytes, as the findings of the case test
  // show, so 260 + 24 ends the road and 700 more bytes fall inside the BLOB's range.
  const std::int64_t cut = 260 + 24 + 700;  // inside the BLOB's meta information
  std::filesystem::resize_file(File(".vekgdd"), cut);
  Open();
  EXPECT_TRUE(Mentions(db.OpenFindings(), "entry 3: its data"));
  TgdbPolygon line;
  for (int i = 0; i < 600; ++i) line.push_back({static_cast<float>(i % 90), static_cast<float>(i % 180)});
  try {
    // A new payload would be appended at the end of the data file, which now lies inside the range
    // of entry 3.
    db.AddRoad(N("long"), line, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    FAIL() << "the road was appended over the BLOB's range";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_NE(std::string(e.what()).find("AddData: the data file ends before the data of damaged entries"),
              std::string::npos)
        << e.what();
  }
  // The data file did not grow, so the refused add wrote no bytes.
  EXPECT_EQ(FileSize(".vekgdd"), cut);
  AddTown("no payload", 1, 1);  // an add without payload is fine
  TMemoryStream s;
  TMetaInfo meta;
  // A read of the cut BLOB throws; it does not return a part of the payload.
  EXPECT_THROW(db.RetrieveBLOB(3, meta, s), EVEKGeoDBError);
  EXPECT_TRUE(Mentions(CheckDatabaseFiles(base), "entry 3: its data"));

  // Once entry 3 is set aside, the same road can be appended and reads back point for point.
  EXPECT_EQ(db.SetAsideDamagedEntries(), 1);
  const std::int32_t entry = db.AddRoad(N("long"), line, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  TgdbPolygon back;
  ASSERT_TRUE(db.RetrievePolygon(entry, back));
  EXPECT_EQ(back, line);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << Joined(CheckDatabaseFiles(base));
}

TEST_F(DamageTest, NonFiniteCoordinatesAreRefusedBeforeAnythingIsWritten) {
  Open();
  // The data file is compared after the refused adds to prove that they wrote nothing.
  const std::string before = Bytes(".vekgdd");
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(db.AddTown(N("t"), 0, 0, {std::nanf(""), 1}, 0, 0, 0), EVEKGeoDBError);
  EXPECT_THROW(db.AddRoad(N("r"), Points({{1, 1}, {inf, 2}}), 0, 0, 0, 0, 0, 0, 0, 0, 0), EVEKGeoDBError);
  // The infinity is passed in the fourth box argument.
  EXPECT_THROW(db.AddBLOB("b", 0, 0, 0, inf, 0, 1, 0, 0, 0, {}, "x", 1), EVEKGeoDBError);
  EXPECT_EQ(db.NumEntries(), 0);
  EXPECT_EQ(Bytes(".vekgdd"), before);  // not even an ID was used up
  AddTown("t", 1, 1);
  TgdbData d = db.Data(1);
  d.LongLow = std::nanf("");
  // UpdateBasicData refuses a non-finite edge too, and the file check below shows the refused
  // update left the database whole.
  EXPECT_THROW(db.UpdateBasicData(1, d), EVEKGeoDBError);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST_F(DamageTest, AReadOnlyOpenRepairsInMemoryAndWritesNothing) {
  Open();
  AddTown("a", 1, 1);
  AddRoad("r", Points({{1, 2}, {3, 4}}));
  db.SetGDBName("");
  // Cut to 8 bytes, index 2 holds one entry for two items, which the open has to find and rebuild.
  std::filesystem::resize_file(File(".vekgi2"), 8);                         // a stale index
  dir.WriteFile("geo.vekgds", Bytes(".vekgds") + std::string(30, '\x01'));  // an unfinished add
  dir.WriteFile("geo.vekgi3.tmp", "another process's new index");
  // Removed so that the test can show the read-only open creates no lock file.
  std::filesystem::remove(File(".veklock"));
  std::vector<std::string> before;
  for (const char* ext : {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4", ".vekgi3.tmp"})
    before.push_back(Bytes(ext));

  // Set before the open, so the repairs below are made in memory only.
  db.SetReadOnly(true);
  Open();
  EXPECT_EQ(db.NumEntries(), 2);
  EXPECT_TRUE(Mentions(db.OpenFindings(), "index 2 (LatHigh): 1 entries for 2 items; rebuilt in memory only"))
      << Joined(db.OpenFindings());
  EXPECT_TRUE(Mentions(db.OpenFindings(), "rolled back in memory only"));
  // Both items are found through the indexes rebuilt in memory.
  EXPECT_EQ(db.SearchBox(0, 5, 0, 5), (std::vector<std::int32_t>{1, 2}));
  TgdbPolygon p;
  EXPECT_TRUE(db.RetrievePolygon(2, p));
  try {
    AddTown("b", 2, 2);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": AddData: the database is open read-only.");
  }
  EXPECT_THROW(db.DeleteData(1), EVEKGeoDBError);
  EXPECT_THROW(db.SetRevision(3), EVEKGeoDBError);
  EXPECT_THROW(db.SetAsideDamagedEntries(), EVEKGeoDBError);
  // Even with LazyWrite on, closing a read-only database writes nothing back.
  db.SetLazyWrite(true);
  db.SetGDBName("");
  std::size_t i = 0;
  for (const char* ext : {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4", ".vekgi3.tmp"})
    EXPECT_EQ(Bytes(ext), before[i++]) << ext;
  EXPECT_FALSE(std::filesystem::exists(File(".veklock")));
  // A read-only open of a base that does not exist throws and creates no file.
  EXPECT_THROW(db.SetGDBName(dir.Path("none")), std::filesystem::filesystem_error);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none.vekgds")));
}

}  // namespace
}  // namespace vek::testing
