// An interrupted deletion in the smallest database where one can happen: two records, the first
// deleted, the second written over it but not yet cut off.

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using TwoRecordRepair = GeoDBTest;

TEST_F(TwoRecordRepair, AnInterruptedDeletionOfTheFirstOfTwoRecordsIsFinished) {
  Open();
  AddTown("first", 1, 0);
  AddTown("second", 2, 0);
  db.SetGDBName("");
  std::string items = Bytes(".vekgds");
  ASSERT_EQ(items.size(), 240u);
  items.replace(0, 120, items.substr(120, 120));  // the crash: both entries now hold "second"
  dir.WriteFile("geo.vekgds", items);

  Open();
  bool reported = false;
  for (const std::string& f : db.OpenFindings())
    reported =
        reported || f.find("the last record repeats entry 1 (an interrupted deletion); finished") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(db.NumEntries(), 1);
  EXPECT_EQ(FileSize(".vekgds"), 120);
  EXPECT_EQ(NameOf(db.Data(1)), "second");
  EXPECT_EQ(db.SearchForItemID(1), 0);
  EXPECT_EQ(db.SearchForItemID(2), 1);
  EXPECT_EQ(db.SearchBox(2, 2, 0, 0), std::vector<std::int32_t>{1});
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());

  // The repaired database takes the next add as usual.
  AddTown("third", 3, 0);
  EXPECT_EQ(db.NumEntries(), 2);
  EXPECT_EQ(db.SearchBox(3, 3, 0, 0), std::vector<std::int32_t>{2});
}

}  // namespace
}  // namespace vek::testing
