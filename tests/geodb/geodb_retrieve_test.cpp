// Reading payloads back, deleting, and the meta information of BLOBs.

#include <vek/support/errors.h>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using RetrieveTest = GeoDBTest;

// RetrievePolygon reports progress: first 0, then one report every third point, then 100.
TEST_F(RetrieveTest, PolygonsWithTheirProgress) {
  Open();
  AddTown("t", 1, 1);
  TgdbPolygon many;
  for (int i = 0; i < 250; ++i) many.push_back({static_cast<float>(i) / 10, 1});
  db.AddBorder(N("b"), many, false, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ProgressLog log;
  log.Attach(db);

  TgdbPolygon p = Points({{7, 7}});
  // A town has no polygon, so the call returns false and leaves p as it was, yet still reports 0
  // and 100.
  EXPECT_FALSE(db.RetrievePolygon(1, p));  // a town
  EXPECT_EQ(p, Points({{7, 7}}));
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 100}));
  // Entry 3 is past the two entries.
  EXPECT_FALSE(db.RetrievePolygon(3, p));

  log.reports.clear();
  ASSERT_TRUE(db.RetrievePolygon(2, p));
  EXPECT_EQ(p, many);
  // 250 points give 83 reports (points 3, 6, ..., 249), plus the opening 0 and the closing 100.
  ASSERT_EQ(log.reports.size(), 83u + 2);  // every third point (3, 6, ..., 249), then 100
  EXPECT_EQ(log.reports[1], 1);            // round(3 * 100 / 250)
  EXPECT_EQ(log.reports[83], 100);         // round(249 * 100 / 250)

  // Deleting entry 1 moves the last record, the border, into the gap.
  db.DeleteData(1);  // the border is entry 1 now
  p.clear();
  // Entry 0 is accepted and returns what entry 1 holds.
  EXPECT_TRUE(db.RetrievePolygon(0, p));  // entry 0 reads entry 1
  EXPECT_EQ(p.size(), 250u);

  TGeoDB closed;
  log.Attach(closed);
  log.reports.clear();
  // A closed database returns false and reports no progress.
  EXPECT_FALSE(closed.RetrievePolygon(1, p));
  EXPECT_TRUE(log.reports.empty());
}

TEST_F(RetrieveTest, BlobIntoFilesMemoryAndStreams) {
  Open();
  TMetaInfo meta;
  meta.Keywords.Assign("kw");
  AddTown("t", 1, 1);
  const std::string content = "BLOB content";
  const std::int32_t e = AddMemoryBlob("Report: März 2024.txt", content, meta);

  TMetaInfo got;
  // Entry 1 is a town, so the call returns false and creates no file.
  EXPECT_FALSE(db.RetrieveBLOB(1, dir.Path("town.out"), got));  // not a BLOB
  EXPECT_FALSE(std::filesystem::exists(dir.Path("town.out")));
  ASSERT_TRUE(db.RetrieveBLOB(e, dir.Path("out.bin"), got));
  EXPECT_EQ(TempDir::ReadFile(dir.Path("out.bin")), content);
  EXPECT_EQ(got.Keywords.ToString(), "kw");
  // A folder path gets the reduced item name.
  std::filesystem::create_directory(dir.Path("folder"));
  // A path ending in a backslash is a folder; the file is named after the item, with the colon,
  // the spaces and the non-ASCII letter taken out, so "Report: März 2024.txt" becomes
  // "ReportMrz2024.txt".
  ASSERT_TRUE(db.RetrieveBLOB(e, dir.Path("folder") + "\\", got));
  EXPECT_EQ(TempDir::ReadFile(dir.Path("folder/ReportMrz2024.txt")), content);

  // Memory: exactly large enough, and one byte too small.
  std::string buffer(content.size(), '\0');
  ProgressLog log;
  log.Attach(db);
  // A buffer exactly the size of the content is enough; the reports are 0, 100, 100.
  ASSERT_TRUE(db.RetrieveBLOB(e, got, buffer.data(), static_cast<std::int32_t>(buffer.size())));
  EXPECT_EQ(buffer, content);
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 100, 100}));
  try {
    // A buffer one byte short throws rather than copying part of the content.
    db.RetrieveBLOB(e, got, buffer.data(), static_cast<std::int32_t>(buffer.size()) - 1);
    FAIL();
  } catch (const EVEKGeoDBError& ex) {
    EXPECT_STREQ(ex.what(), "Component \"GeoDB1\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  }
  log.reports.clear();
  // A town into memory returns false, with only the reports 0 and 100.
  EXPECT_FALSE(db.RetrieveBLOB(1, got, buffer.data(), 100));
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 100}));

  // Stream: sized to the BLOB, ends with a report of 0.
  TMemoryStream s;
  // The stream starts with 28 old bytes; retrieving sets it to the 12 content bytes alone.
  s.WriteBuffer("old contents that are longer", 28);
  log.reports.clear();
  ASSERT_TRUE(db.RetrieveBLOB(e, got, s));
  EXPECT_EQ(s.View(), content);
  EXPECT_EQ(log.reports, (std::vector<std::int32_t>{0, 100, 0}));
  // For a non-BLOB the stream is emptied and false is returned.
  EXPECT_FALSE(db.RetrieveBLOB(1, got, s));  // a town: no count, an empty stream
  EXPECT_EQ(s.Size(), 0);
}

// An empty target path is refused with an exception rather than a false result.
TEST_F(RetrieveTest, AnEmptyTargetNameIsRefused) {
  Open();
  const std::int32_t e = AddMemoryBlob("***", "x");  // reduces to nothing
  TMetaInfo got;
  try {
    db.RetrieveBLOB(e, "", got);
    FAIL();
  } catch (const EVEKGeoDBError& ex) {
    EXPECT_STREQ(ex.what(), "Component \"GeoDB1\": RetrieveBLOB: invalid filename.");
  }
}

// Deleting entry n writes the last record over it and cuts the item file by one record; the
// payloads stay in the data file.
TEST_F(RetrieveTest, DeletionMovesTheLastRecordIntoTheGap) {
  Open();
  for (int i = 1; i <= 5; ++i) AddTown("t" + std::to_string(i), static_cast<float>(i), 0);
  const std::int64_t dataSize = FileSize(".vekgdd");
  db.DeleteData(2);
  EXPECT_EQ(db.NumEntries(), 4);
  // Five records less one, at 120 bytes each, make 480.
  EXPECT_EQ(FileSize(".vekgds"), 480);
  EXPECT_EQ(FileSize(".vekgdd"), dataSize);
  // t5 moved from entry 5 to entry 2, and the ID search and the box search both follow it.
  EXPECT_EQ(NameOf(db.Data(2)), "t5");
  EXPECT_EQ(db.SearchForItemID(5), 2);
  EXPECT_EQ(db.SearchBox(5, 5, 0, 0), std::vector<std::int32_t>{2});
  // Deleting the last entry needs no move; 4 records become 3, or 360 bytes.
  db.DeleteData(4);  // the last entry: only cut off
  EXPECT_EQ(FileSize(".vekgds"), 360);
  // A latitude above every key gives 4, one past the last of the three entries.
  EXPECT_EQ(db.GetClosestLatLowIx(100), 4);
  // 0, 4 (past the three entries) and -3 are ignored.
  for (std::int32_t bad : {0, 4, -3}) db.DeleteData(bad);
  EXPECT_EQ(db.NumEntries(), 3);
  AddTown("new", 9, 9);
  // HighestID was 5, so the next ID is 6, although IDs 2 and 4 were deleted.
  EXPECT_EQ(db.Data(4).ItemId, 6);  // deleted IDs are never handed out again
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST_F(RetrieveTest, MetaInformationIsReadAndRewrittenInPlace) {
  Open();
  AddTown("t", 0, 0);
  TMetaInfo meta;
  meta.Comment.Assign("first");
  const std::int32_t e = AddMemoryBlob("b", "data", meta);
  const std::int64_t size = FileSize(".vekgdd");
  TMetaInfo got;
  // Entry 1 is a town, and entries 0 and 3 are out of range, so each call returns false.
  EXPECT_FALSE(db.GetMetaInfo(1, got));
  EXPECT_FALSE(db.GetMetaInfo(0, got));
  EXPECT_FALSE(db.GetMetaInfo(3, got));
  meta.Comment.Assign("second");
  EXPECT_FALSE(db.UpdateMetaInfo(1, meta));
  // UpdateMetaInfo rewrites the BLOB's meta information in place: the data file does not grow, and
  // the content stays readable.
  ASSERT_TRUE(db.UpdateMetaInfo(e, meta));
  ASSERT_TRUE(db.GetMetaInfo(e, got));
  EXPECT_EQ(got.Comment.ToString(), "second");
  EXPECT_EQ(FileSize(".vekgdd"), size);
  std::string out(4, '\0');
  ASSERT_TRUE(db.RetrieveBLOB(e, got, out.data(), 4));
  EXPECT_EQ(out, "data");
}

}  // namespace
}  // namespace vek::testing
