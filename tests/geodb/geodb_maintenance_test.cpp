// Searching by name and window, rewriting descriptive fields, garbage collection, the debug dump.

#include <vek/support/errors.h>

#include <cmath>
#include <random>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using MaintenanceTest = GeoDBTest;

// Name search: a trailing blank of the caller does not count and case does.
TEST_F(MaintenanceTest, SearchDataMatchesTrimmedNamesWithFilters) {
  Open();
  AddTown("Linz", 48, 14, 2);
  AddRoad("Linz", Points({{48, 14}}));
  AddTown("Linz ", 48, 14, 3);  // trailing blank of the caller: the same name
  AddTown("linz", 48, 14);
  EXPECT_EQ(db.SearchData(N("Linz")), 1);
  EXPECT_EQ(db.SearchData(N("Linz  ")), 1);
  // The results fit the third argument as the first entry searched, with values below 1 starting
  // at entry 1, and the fourth as a class that must match when not zero.
  EXPECT_EQ(db.SearchData(N("Linz"), TgdbItem::gitUndefined, 2, 0), 2);
  EXPECT_EQ(db.SearchData(N("Linz"), TgdbItem::gitTown, 2, 0), 3);
  EXPECT_EQ(db.SearchData(N("Linz"), TgdbItem::gitTown, 1, 3), 3);
  EXPECT_EQ(db.SearchData(N("Linz"), TgdbItem::gitRoad, -5, 0), 2);
  EXPECT_EQ(db.SearchData(N("Linz"), TgdbItem::gitTown, 4, 0), 0);
  // Entry 4's lowercase name is found only by a lowercase search.
  EXPECT_EQ(db.SearchData(N("linz")), 4);
  EXPECT_EQ(db.SearchData(N("Graz")), 0);
}

TEST_F(MaintenanceTest, UpdateBasicDataKeepsIdentityAndPayload) {
  Open();
  AddTown("t", 1, 1);
  AddRoad("r", Points({{2, 2}, {3, 3}}));
  AddMemoryBlob("b", "xyz");
  TgdbData change = db.Data(1);
  change.Name.Assign("town");
  change.LatLow = 10;
  change.LongLow = 20;
  change.LatHigh = 99;  // a town is one point: ignored
  // The ID and the item kind cannot be changed this way; both keep their old values below.
  change.ItemId = 77;
  change.ItemKind = TgdbItem::gitLake;
  change.ClassFlag = 5;
  db.UpdateBasicData(1, change);
  const TgdbData t = db.Data(1);
  EXPECT_EQ(NameOf(t), "town");
  EXPECT_EQ(t.ItemId, 1);
  EXPECT_EQ(t.ItemKind, TgdbItem::gitTown);
  EXPECT_EQ(t.ClassFlag, 5);
  // A town's high edges follow its new point, 10 and 20, whatever LatHigh was passed.
  EXPECT_EQ(t.LatHigh, 10);
  EXPECT_EQ(t.LongHigh, 20);
  // The search index follows the new box: the town is found at its new point and no longer at its
  // old one.
  EXPECT_EQ(db.SearchBox(10, 10, 20, 20), std::vector<std::int32_t>{1});
  EXPECT_TRUE(db.SearchBox(1, 1, 1, 1).empty());

  change = db.Data(2);
  change.LatLow = -50;  // a polygon's box comes from its points
  change.Tag = 9;
  db.UpdateBasicData(2, change);
  // LatLow stays 2, the lowest latitude of the road's points.
  EXPECT_EQ(db.Data(2).LatLow, 2);
  EXPECT_EQ(db.Data(2).Tag, 9);

  change = db.Data(3);
  change.LatLow = -1;
  change.LatHigh = 1;
  change.LongLow = -1;
  change.LongHigh = 1;
  change.Size = 1000;
  db.UpdateBasicData(3, change);
  // Size stays 3, the length of the stored "xyz", while the BLOB's box is taken from the caller,
  // as the search below shows.
  EXPECT_EQ(db.Data(3).Size, 3);
  EXPECT_EQ(db.SearchBox(0, 0, 0, 0), std::vector<std::int32_t>{3});
  db.UpdateBasicData(4, change);  // out of range: nothing
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

// SearchBox against a plain scan of all records, on boxes of every kind of shape, after a bulk
// import, after single adds (tested one by one until the next rebuild) and after deletions.
TEST_F(MaintenanceTest, SearchBoxFindsExactlyTheBoxesThatMeetTheWindow) {
  Open();
  // With LazyWrite on, the adds go through the lazy path, and the later queries read the indexes
  // it left.
  db.SetLazyWrite(true);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> lat(-89, 89), lon(-179, 179), size(0, 2);
  auto addItems = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const float la = lat(rng), lo = lon(rng);
      switch (i % 5) {
        case 0:
          AddTown("t", la, lo);
          break;
        case 1:
          AddRoad("r", Points({{la, lo}, {la + size(rng), lo + size(rng)}}));
          break;
        case 2:
          // A BLOB takes its box from the arguments and, here, has no content.
          db.AddBLOB("b", 0, 0, la, la + 20 * size(rng), lo, lo + 30 * size(rng), 0, 0, 0, {}, "", 0);
          break;
        case 3:
          AddRoad("empty", {});  // an empty box meets nothing
          break;
        default:
          // LatLow is one above LatHigh, an inverted box, which the reference scan treats as
          // meeting nothing.
          db.AddBLOB("inverted", 0, 0, la + 1, la, lo, lo, 0, 0, 0, {}, "", 0);
      }
    }
  };
  std::uniform_real_distribution<double> wlat(-95, 95), wlon(-185, 185), wsize(0, 15);
  auto expectExactHits = [&](int queries) {
    for (int q = 0; q < queries; ++q) {
      // Every tenth query has height 0, a window that is a line of latitude.
      const double la = wlat(rng), lo = wlon(rng), h = q % 10 == 0 ? 0 : wsize(rng), w = wsize(rng);
      std::vector<std::int32_t> expected;
      for (std::int32_t e = 1; e <= db.NumEntries(); ++e) {
        const TgdbData d = db.Data(e);
        // The reference rule: edges that touch count as meeting, and an empty or inverted box
        // never meets.
        if (d.LatLow <= la + h && d.LatHigh >= la && d.LongLow <= lo + w && d.LongHigh >= lo && d.LatLow <= d.LatHigh &&
            d.LongLow <= d.LongHigh)
          expected.push_back(e);
      }
      // Hits come back as entry numbers in rising order, the order of this scan.
      ASSERT_EQ(db.SearchBox(la, la + h, lo, lo + w), expected) << q;
    }
  };
  addItems(1500);
  expectExactHits(200);
  addItems(40);
  expectExactHits(50);
  db.DeleteData(10);
  // Deletions move entries, so the queries after them test that the indexes follow the moves.
  db.DeleteData(db.NumEntries() - 3);
  expectExactHits(50);
  EXPECT_TRUE(db.SearchBox(10, 5, 0, 1).empty());  // an inverted window
  EXPECT_TRUE(db.SearchBox(std::nan(""), 5, 0, 1).empty());
  std::int32_t meeting = 0;
  for (std::int32_t e = 1; e <= db.NumEntries(); ++e) {
    const TgdbData d = db.Data(e);
    meeting += d.LatLow <= d.LatHigh && d.LongLow <= d.LongHigh;  // not empty
  }
  // Boxes that reach past 90 or 180 still meet the whole-world window, because meeting, not being
  // inside, counts.
  EXPECT_EQ(db.SearchBox(-90, 90, -180, 180).size(), static_cast<std::size_t>(meeting));
}

TEST_F(MaintenanceTest, GarbageCollectionKeepsEveryItemAndDropsDeadBytes) {
  Open();
  AddTown("t", 1, 1);
  AddRoad("r", Points({{1, 2}, {3, 4}}));
  AddMemoryBlob("b", "blob bytes");
  db.ReplaceRoad(2, N("r2"), Points({{5, 6}, {7, 8}, {9, 10}}), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  db.ReplaceBLOB(3, "b2", 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, "new", 3);
  AddRoad("gone", Points({{0, 0}}));
  db.DeleteData(4);
  const std::int64_t before = FileSize(".vekgdd");
  const std::string indexes = Bytes(".vekgi0") + Bytes(".vekgi1") + Bytes(".vekgi4");
  ProgressLog log;
  log.Attach(db);
  db.GarbageCollection();
  // One report per entry, rounded: 100/3 gives 33 and 200/3 gives 67, then 100 after the third
  // entry and a last 100 at the end.
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 33, 67, 100, 100}));
  // Only the live payloads remain after the same 260-byte start: the three-point road and the
  // BLOB, whose 3 content bytes are the last.
  EXPECT_EQ(FileSize(".vekgdd"), 260 + 24 + 1024 + 3);
  EXPECT_LT(FileSize(".vekgdd"), before);
  // The three index files compared here stay byte for byte as they were.
  EXPECT_EQ(Bytes(".vekgi0") + Bytes(".vekgi1") + Bytes(".vekgi4"), indexes);
  EXPECT_FALSE(std::filesystem::exists(File(".vekgc")));
  // The same check runs on the reopened instance and on a new one, so it covers what was written
  // to disk.
  for (TGeoDB* g : {&db, new TGeoDB}) {
    g->SetGDBName(base);
    TgdbPolygon p;
    ASSERT_TRUE(g->RetrievePolygon(2, p));
    EXPECT_EQ(p, Points({{5, 6}, {7, 8}, {9, 10}}));
    std::string out(3, '\0');
    TMetaInfo meta;
    ASSERT_TRUE(g->RetrieveBLOB(3, meta, out.data(), 3));
    EXPECT_EQ(out, "new");
    // The town has no payload, so its offset is -1 after the collection too.
    EXPECT_EQ(g->Data(1).BlobOffset, -1);
    // HighestID stays 4 although item 4 was deleted.
    EXPECT_EQ(g->HighestID(), 4);
    EXPECT_TRUE(g->OpenFindings().empty());
    if (g != &db) delete g;
  }
}

TEST_F(MaintenanceTest, DebugDumpListsHeaderRecordsAndIndexes) {
  Open();
  db.SetDescription("dump");
  AddTown("Wien", 48.25f, 16.5f);
  db.ExportDataDebug(dir.Path("dump.txt"));
  const std::string text = TempDir::ReadFile(dir.Path("dump.txt"));
  // Every line of the dump ends in CR LF; the record line begins with the entry and the item ID.
  for (const char* line : {"HighestID: 1\r\n", "Description: \"dump\"\r\n", "NumEntries: 1\r\n",
                           "1 1 Town \"Wien\" 0 42 7 100 45000.5 48.25 48.25 16.5 16.5 -1 0 0\r\n",
                           "index 3 (LongLow): position key entry\r\n1 16.5 1\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
}  // namespace vek::testing
