// The five indexes: binary searches, accessors, and sorted order under every kind of change.

#include <vek/support/errors.h>

#include <algorithm>
#include <random>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using IndexTest = GeoDBTest;

TEST_F(IndexTest, ClosestPositionsFollowTheBinarySearch) {
  Open();
  EXPECT_EQ(db.GetClosestLatLowIx(5), 1);  // empty index
  EXPECT_EQ(db.GetClosestItemIDIx(5), 1);
  AddTown("c", 30, 3);
  AddTown("a", 10, 1);
  AddTown("b", 20, 2);
  for (const auto& [arg, pos] :
       std::vector<std::pair<double, int>>{{5, 1}, {10, 1}, {20, 2}, {25, 3}, {30, 3}, {35, 4}}) {
    EXPECT_EQ(db.GetClosestLatLowIx(arg), pos) << arg;
    EXPECT_EQ(db.GetClosestLatHighIx(arg), pos) << arg;
    EXPECT_EQ(db.GetClosestLongLowIx(arg / 10), pos) << arg;
    EXPECT_EQ(db.GetClosestLongHighIx(arg / 10), pos) << arg;
  }
  EXPECT_EQ(db.GetClosestItemIDIx(2), 2);
  EXPECT_EQ(db.GetClosestItemIDIx(4), 4);
  // A Single key is compared with the Double argument after widening: 0.1f is above 0.1.
  AddTown("d", 0.1f, 0);
  EXPECT_EQ(db.GetClosestLatLowIx(0.1), 1);
  EXPECT_EQ(db.GetClosestLatLowIx(static_cast<double>(0.1f)), 1);
  EXPECT_EQ(db.GetClosestLatLowIx(0.10000001), 2);

  // An equal key joins the equal entries; both stay in key order.
  AddTown("e", 20, 9);
  EXPECT_EQ(db.IxLatLow(3).LLValue, 20);
  EXPECT_EQ(db.IxLatLow(4).LLValue, 20);
  EXPECT_EQ(db.IxLatLow(5).LLValue, 30);
}

TEST_F(IndexTest, SearchForItemIDFollowsMovedEntries) {
  Open();
  for (int i = 1; i <= 5; ++i) AddTown("t" + std::to_string(i), static_cast<float>(i), 0);
  EXPECT_EQ(db.SearchForItemID(6), 0);
  EXPECT_EQ(db.SearchForItemID(0), 0);
  EXPECT_EQ(db.SearchForItemID(5), 5);
  db.DeleteData(2);
  EXPECT_EQ(db.SearchForItemID(2), 0);
  EXPECT_EQ(db.SearchForItemID(5), 2);  // the last entry moved into the gap
  EXPECT_EQ(NameOf(db.Data(2)), "t5");
}

TEST_F(IndexTest, AccessorsClampAndRefuseAnEmptyDatabase) {
  Open();
  try {
    db.GetIxLatLow(1);
    FAIL();
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": GetIxLatLow: the database holds no items.");
  }
  EXPECT_THROW(db.Data(1), EVEKGeoDBError);
  EXPECT_THROW(db.IxItemID(1), EVEKGeoDBError);
  AddTown("a", 1, 5);
  AddTown("b", 2, 4);
  EXPECT_EQ(db.IxLatLow(0), db.IxLatLow(1));
  EXPECT_EQ(db.IxLongHigh(-7), (TIxLLRec{4, 1}));
  EXPECT_EQ(NameOf(db.Data(12)), "b");
  EXPECT_EQ(db.IxItemID(99), (TIxItemIDRec{2, 1}));
}

// Every index must hold each record once, sorted by its key, whatever happened before it is read:
// runs of adds with LazyWrite (merged when next read), replaces, deletes and box updates.
TEST_F(IndexTest, IndexesStaySortedUnderMixedChangesWithAndWithoutLazyWrite) {
  Open();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> lat(-90, 90), lon(-180, 180);
  std::uniform_int_distribution<int> pick(0, 9);
  auto checkIndexes = [&] {
    const std::int32_t n = db.NumEntries();
    std::vector<int> seen(static_cast<std::size_t>(n) * 4, 0);
    for (std::int32_t i = 1; i <= n; ++i) {
      const TIxLLRec e[4] = {db.IxLatLow(i), db.IxLatHigh(i), db.IxLongLow(i), db.IxLongHigh(i)};
      const TgdbData d = db.Data(e[0].index + 1);
      ASSERT_EQ(e[0].LLValue, d.LatLow);
      ASSERT_EQ(db.Data(e[3].index + 1).LongHigh, e[3].LLValue);
      for (int k = 0; k < 4; ++k) ++seen[static_cast<std::size_t>(e[k].index) * 4 + k];
      if (i > 1) {
        ASSERT_LE(db.IxLatLow(i - 1).LLValue, e[0].LLValue);
        ASSERT_LE(db.IxLongHigh(i - 1).LLValue, e[3].LLValue);
        ASSERT_LT(db.IxItemID(i - 1).ItemID, db.IxItemID(i).ItemID);
      }
      ASSERT_EQ(db.SearchForItemID(db.Data(i).ItemId), i);
    }
    ASSERT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
  };
  for (int round = 0; round < 6; ++round) {
    db.SetLazyWrite(round % 2 == 0);
    for (int step = 0; step < 60; ++step) {
      const int action = pick(rng);
      const std::int32_t n = db.NumEntries();
      if (action < 5 || n < 3) {
        AddRoad("r", Points({{lat(rng), lon(rng)}, {lat(rng), lon(rng)}}));
      } else if (action < 7) {
        db.DeleteData(1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(n)));
      } else if (action < 8) {
        db.ReplaceTown(1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(n)), N("x"), 0, 0,
                       {lat(rng), lon(rng)}, 0, 0, 0);
      } else if (action < 9) {
        AddTown("same", 12.5f, 12.5f);  // equal keys
      } else {
        db.GetClosestLatLowIx(lat(rng));  // a read in the middle of a run of adds
      }
    }
    checkIndexes();
  }
  db.SetLazyWrite(false);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

}  // namespace
}  // namespace vek::testing
