// Adding and replacing items: the bytes they leave in the files, the records, progress and errors.

#include <vek/geodb/record_codec.h>
#include <vek/support/date_time.h>
#include <vek/support/errors.h>

#include <functional>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using StoreTest = GeoDBTest;

// The item file holds 120-byte records and entries count from 1, so entry 3 starts at byte (3 - 1)
// * 120 = 240; the record is decoded straight from the file, independent of the copy in memory.
TgdbData RecordOnDisk(const std::string& itemFile, int entry) {
  const std::string bytes = TempDir::ReadFile(itemFile).substr(static_cast<std::size_t>(entry - 1) * 120, 120);
  return DecodeGdbData(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// Each payload is appended to the end of the data file, after the 260-byte header.
TEST_F(StoreTest, PayloadsAreAppendedWhereTheFormatSays) {
  Open();
  EXPECT_EQ(AddTown("Vienna", 48.2f, 16.37f), 1);
  EXPECT_EQ(db.AddBorder(N("B"), Points({{10, -5}, {12, 3}, {11, 0}}), true, 0, 0, 1, 1, 1, 1, 0, 0, 0), 2);
  // Three points take 8 bytes each, so the border adds 24 bytes.
  EXPECT_EQ(FileSize(".vekgdd"), 260 + 24);
  // HighestID reaches the header on disk as soon as the add finishes.
  EXPECT_EQ(ReadSystemInformation(base).HighestID, 2);
  const TgdbData town = db.Data(1), border = db.Data(2);
  EXPECT_EQ(town.ItemId, 1);
  // A town has no payload (offset -1), and its box shrinks to its one point.
  EXPECT_EQ(town.BlobOffset, -1);
  EXPECT_EQ(town.LatLow, 48.2f);
  EXPECT_EQ(town.LatHigh, 48.2f);
  EXPECT_EQ(town.LongLow, 16.37f);
  EXPECT_EQ(town.LongHigh, 16.37f);
  EXPECT_EQ(border.BlobOffset, 260);
  EXPECT_EQ(border.NumPoints, 3);
  EXPECT_TRUE(border.Closed);
  // The box of the points replaces the box arguments.
  EXPECT_EQ(border.LatLow, 10);
  EXPECT_EQ(border.LatHigh, 12);
  EXPECT_EQ(border.LongLow, -5);
  EXPECT_EQ(border.LongHigh, 3);

  // A BLOB's payload is a 1024-byte block and then its content: 284 + 1024 = 1308 is where the 10
  // bytes start, and the file ends at 1318.
  EXPECT_EQ(AddMemoryBlob("ten", "0123456789"), 3);
  EXPECT_EQ(db.Data(3).BlobOffset, 284);
  EXPECT_EQ(db.Data(3).Size, 10);
  EXPECT_EQ(FileSize(".vekgdd"), 1318);
  EXPECT_EQ(Bytes(".vekgdd").substr(1308), "0123456789");

  // A replace appends the new points; the old ones stay unreferenced.
  const std::string before = Bytes(".vekgdd").substr(260, 24);
  // The replace appends the new single point (8 bytes) at 1318; the old 24 bytes stay as they
  // were, and the entry keeps ID 2.
  db.ReplaceBorder(2, N("B2"), Points({{1, 1}}), false, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(FileSize(".vekgdd"), 1318 + 8);
  EXPECT_EQ(Bytes(".vekgdd").substr(260, 24), before);
  EXPECT_EQ(db.Data(2).BlobOffset, 1318);
  EXPECT_EQ(db.Data(2).ItemId, 2);
  EXPECT_EQ(db.NumEntries(), 3);
  EXPECT_EQ(db.HighestID(), 3);
  // Memory and files agree, record for record.
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(RecordOnDisk(File(".vekgds"), e).BlobOffset, db.Data(e).BlobOffset);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

// Names are capped at 59 characters and padded with spaces; lakes are always closed, and rivers
// are never closed.
TEST_F(StoreTest, RecordFieldsAndNames) {
  Open();
  const std::string longName(70, 'n');
  db.AddLake(N(longName), Points({{0, 0}, {1, 1}}), 123.25, 9, 0, 0, 0, 0, 500.5f, 3, -4);
  db.AddRiver(N("R"), Points({{0, 0}, {1, 1}, {0, 0}}), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  db.AddCity(N("C"), Points({{0, 0}}), false, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const TgdbData lake = RecordOnDisk(File(".vekgds"), 1);
  // A 70-character name keeps its first 59 characters.
  EXPECT_EQ(lake.Name.Length(), 59u);
  EXPECT_EQ(NameOf(lake), std::string(59, 'n'));
  EXPECT_TRUE(lake.Closed);
  EXPECT_EQ(lake.ItemKind, TgdbItem::gitLake);
  EXPECT_EQ(lake.Date, 123.25);
  EXPECT_EQ(lake.StateFlag, 9);
  EXPECT_EQ(lake.Altitude, 500.5f);
  EXPECT_EQ(lake.ClassFlag, 3);
  EXPECT_EQ(lake.Tag, -4);
  const TgdbData river = RecordOnDisk(File(".vekgds"), 2);
  // The river stays open even though its first and last points are equal.
  EXPECT_FALSE(river.Closed);  // whatever the points
  EXPECT_EQ(river.Name.Length(), 1u);
  EXPECT_EQ(std::string(river.Name.Data + 1, 58), std::string(58, ' '));  // space padding
  EXPECT_FALSE(db.Data(3).Closed);

  // An empty polygon gets the empty box.
  db.AddRoute(N("empty"), {}, 0, 0, 5, 5, 5, 5, 0, 0, 0);
  const TgdbData empty = db.Data(4);
  EXPECT_EQ(empty.NumPoints, 0);
  EXPECT_EQ(empty.LatLow, 90);
  EXPECT_EQ(empty.LatHigh, -90);
  EXPECT_EQ(empty.LongLow, 180);
  EXPECT_EQ(empty.LongHigh, -180);
}

TEST_F(StoreTest, ProgressOfPointsAndBlocks) {
  Open();
  ProgressLog log;
  log.Attach(db);
  AddRoad("r", Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  // Four points give six reports, 0 twice and then steps of 100 / 4 = 25 up to 100.
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 0, 25, 50, 75, 100}));
  log.reports.clear();
  AddMemoryBlob("big", std::string(40000, 'b'));
  // The reports fit blocks of 16384 bytes: round(16384 * 100 / 40000) = 41, round(32768 * 100 /
  // 40000) = 82, then 100.
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 41, 82, 100}));
  log.reports.clear();
  // With progress reports switched off, nothing is reported.
  db.SetOnPercDoneEnabled(false);
  AddMemoryBlob("big", std::string(40000, 'b'));
  EXPECT_TRUE(log.reports.empty());
}

TEST_F(StoreTest, BlobsFromFiles) {
  Open();
  const std::string src = dir.WriteFile("photos/Photo 1.JPG", std::string(20000, 'p'));
  TMetaInfo meta;
  meta.Caption.Assign("caption");
  ProgressLog log;
  log.Attach(db);
  const std::int32_t e = db.AddBLOB(src, 5.0, 0, 1, 2, 3, 4, 0, 0, 0, meta);
  // For 20000 bytes, round(16384 * 100 / 20000) = 82 after the first block, then 100 twice.
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 82, 100, 100}));
  const TgdbData d = db.Data(e);
  EXPECT_EQ(d.Size, 20000);
  EXPECT_EQ(NameOf(d), "Photo 1.JPG");
  // The date comes from the file's time; the 5.0 passed in is ignored.
  EXPECT_NEAR(d.Date, FileDateTime(src), 1e-9);  // the file's time, not the argument
  TMetaInfo stored;
  ASSERT_TRUE(db.GetMetaInfo(e, stored));
  EXPECT_EQ(stored.FilePath.ToString(), src);
  EXPECT_EQ(stored.Caption.ToString(), "caption");

  // The given name's last part, after the backslash, becomes the item name.
  EXPECT_EQ(NameOf(db.Data(db.AddBLOB(src, "dir\\inner name.bin", 0, 0, 0, 0, 0, 0, 0, 0, 0, meta))), "inner name.bin");
  // An explicit original path is stored as FilePath in place of the source path.
  const std::int32_t org = db.AddBLOB(src, "x.bin", "C:\\originals\\x.bin", 0, 0, 0, 0, 0, 0, 0, 0, 0, meta);
  ASSERT_TRUE(db.GetMetaInfo(org, stored));
  EXPECT_EQ(stored.FilePath.ToString(), "C:\\originals\\x.bin");

  // A path longer than the 127 characters of FilePath still reads the right file.
  const std::string deep = dir.WriteFile(std::string(60, 'd') + "/" + std::string(60, 'e') + "/file.dat", "deep");
  ASSERT_GT(deep.size(), 127u);
  const std::int32_t deepEntry = db.AddBLOB(deep, 0, 0, 0, 0, 0, 0, 0, 0, 0, meta);
  EXPECT_EQ(db.Data(deepEntry).Size, 4);
  ASSERT_TRUE(db.GetMetaInfo(deepEntry, stored));
  // FilePath keeps only the first 127 characters, yet Size 4 shows that the full path was read.
  EXPECT_EQ(stored.FilePath.ToString(), deep.substr(0, 127));

  // A missing source: the file error passes through; the ID stays used.
  const std::int32_t highest = db.HighestID();
  // HighestID went up by one, but no entry was added and the files still agree.
  EXPECT_THROW(db.AddBLOB(dir.Path("missing.bin"), 0, 0, 0, 0, 0, 0, 0, 0, 0, meta), std::filesystem::filesystem_error);
  EXPECT_EQ(db.HighestID(), highest + 1);
  EXPECT_EQ(db.NumEntries(), deepEntry);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

// The stream form stores the whole stream, all 7 bytes, whatever its position.
TEST_F(StoreTest, StreamFormsTakeTheWholeMemory) {
  Open();
  TMemoryStream s;
  s.WriteBuffer("stream!", 7);
  s.SetPosition(3);
  const std::int32_t e = db.AddBLOB("s", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, s);
  EXPECT_EQ(db.Data(e).Size, 7);
  db.ReplaceBLOB(e, "t", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, "abc", 3);
  EXPECT_EQ(db.Data(e).Size, 3);
  EXPECT_EQ(NameOf(db.Data(e)), "t");
  // The memory form puts its 3 bytes after the 1024-byte block, at the end of the data file.
  EXPECT_EQ(Bytes(".vekgdd").substr(static_cast<std::size_t>(db.Data(e).BlobOffset) + 1024), "abc");
}

// Each typed form stores its own kind and closed flag (ClosedLine as given only for borders and cities).
TEST_F(StoreTest, TypedFormsFixKindAndClosedFlag) {
  Open();
  const TgdbPolygon p = Points({{1, 1}, {2, 2}, {1, 3}});
  struct Case {
    std::function<void(std::int32_t)> replace;
    TgdbItem kind;
    bool closed;
  };
  // Each case pairs a replace form with the kind and closed flag it must store.
  const std::vector<Case> cases = {
      {[&](std::int32_t e) { db.ReplaceBorder(e, N("x"), p, true, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitBorder,
       true},
      {[&](std::int32_t e) { db.ReplaceCity(e, N("x"), p, false, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitCity,
       false},
      {[&](std::int32_t e) { db.ReplaceLake(e, N("x"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitLake, true},
      {[&](std::int32_t e) { db.ReplaceRiver(e, N("x"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitRiver, false},
      {[&](std::int32_t e) { db.ReplaceRoad(e, N("x"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitRoad, false},
      {[&](std::int32_t e) { db.ReplaceRoute(e, N("x"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, TgdbItem::gitRoute, false},
      {[&](std::int32_t e) {
         db.ReplaceTown(e, N("x"), 0, 0, {1, 1}, 0, 0, 0);
       },
       TgdbItem::gitTown, false},
  };
  // One add per case, in the same order as the cases, so adds[i] is checked against cases[i].
  const std::int32_t adds[] = {db.AddBorder(N("a"), p, true, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               db.AddCity(N("a"), p, false, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               db.AddLake(N("a"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               db.AddRiver(N("a"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               db.AddRoad(N("a"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               db.AddRoute(N("a"), p, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                               AddTown("a", 1, 1)};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(db.Data(adds[i]).ItemKind, cases[i].kind) << i;
    EXPECT_EQ(db.Data(adds[i]).Closed, cases[i].closed) << i;
    // A fresh town becomes the last entry, and the case replaces it; this shows that the replace
    // sets the kind and flag whatever kind the entry had.
    AddTown("placeholder", 0, 0);
    cases[i].replace(db.NumEntries());
    EXPECT_EQ(db.Data(db.NumEntries()).ItemKind, cases[i].kind) << i;
    EXPECT_EQ(db.Data(db.NumEntries()).Closed, cases[i].closed) << i;
  }
  // The BLOB replaces: from a file, from memory (above) and from a stream.
  const std::int32_t e = AddTown("placeholder", 0, 0);
  // Replacing from a file turns the town into a BLOB named after the file.
  db.ReplaceBLOB(e, dir.WriteFile("r.bin", "12345"), 0, 0, 0, 0, 0, 0, 0, 0, 0, {});
  EXPECT_EQ(db.Data(e).ItemKind, TgdbItem::gitBLOB);
  EXPECT_EQ(db.Data(e).Size, 5);
  EXPECT_EQ(NameOf(db.Data(e)), "r.bin");
  TMemoryStream s;
  s.WriteBuffer("xy", 2);
  db.ReplaceBLOB(e, "s", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, s);
  EXPECT_EQ(db.Data(e).Size, 2);
  // No entry was deleted, so each entry's ID still equals its entry number.
  EXPECT_EQ(db.Data(e).ItemId, e);
}

TEST_F(StoreTest, ReplaceKeepsIdsAndEntriesAndIgnoresBadEntries) {
  Open();
  AddTown("a", 1, 1);
  AddTown("b", 2, 2);
  AddTown("c", 3, 3);
  const std::int64_t dataSize = FileSize(".vekgdd");
  db.ReplaceRoad(3, N("road"), Points({{5, 5}, {6, 6}}), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The new two-point road adds 16 bytes; the towns had no payload to leave behind.
  EXPECT_EQ(FileSize(".vekgdd"), dataSize + 16);
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(db.Data(e).ItemId, e);
  EXPECT_EQ(db.Data(3).ItemKind, TgdbItem::gitRoad);
  // The indexes follow the new box, 5 to 6, so a search at 5.5 finds entry 3.
  EXPECT_EQ(db.SearchBox(5.5, 5.5, 5.5, 5.5), std::vector<std::int32_t>{3});
  const std::string items = Bytes(".vekgds");
  // Entries 0, -1 and 4 are out of range, so the item file stays byte for byte the same.
  for (std::int32_t bad : {0, -1, 4}) db.ReplaceTown(bad, N("x"), 0, 0, {0, 0}, 0, 0, 0);
  EXPECT_EQ(Bytes(".vekgds"), items);
}

// A closed database returns -1 from adds, ignores replaces and creates no files.
TEST_F(StoreTest, ClosedDatabaseAndInvalidArguments) {
  EXPECT_EQ(AddTown("a", 1, 1), -1);
  EXPECT_EQ(AddMemoryBlob("b", "x"), -1);
  db.ReplaceTown(1, N("x"), 0, 0, {0, 0}, 0, 0, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  Open();
  try {
    // A negative size and a null pointer are both refused before any ID is used, so HighestID
    // stays 0.
    db.AddBLOB("neg", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, "x", -1);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": AddData: invalid BLOB data.");
  }
  EXPECT_THROW(db.AddBLOB("null", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, nullptr, 5), EVEKGeoDBError);
  EXPECT_EQ(db.HighestID(), 0);  // refused before an ID was used
}

TEST_F(StoreTest, TheLastItemIdIsRefusedClearly) {
  Open();
  AddTown("a", 0, 0);
  db.SetGDBName("");
  // A header whose HighestID is the largest Integer.
  std::string header = TempDir::ReadFile(File(".vekgdd"));
  // The four bytes of HighestID, low byte first, give 0x7FFFFFFF = 2147483647.
  header[0] = '\xFF';
  header[1] = '\xFF';
  header[2] = '\xFF';
  header[3] = '\x7F';
  dir.WriteFile("geo.vekgdd", header);
  Open();
  try {
    // The add throws instead of wrapping the ID around, and no entry is added.
    AddTown("b", 0, 0);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": AddData: no item ID left.");
  }
  EXPECT_EQ(db.NumEntries(), 1);
}

}  // namespace
}  // namespace vek::testing
