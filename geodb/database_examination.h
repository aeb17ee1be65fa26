#pragma once
// Inside the database component: the key order of the indexes, building an index from the item
// records, and the examination of a database read from its files against the invariants of the
// format (used when opening and by CheckDatabaseFiles).

#include "database_files.h"

#include <cmath>

namespace vek::gdb {

/// Key order of the bounding-box indexes: ascending, NaN after every number (all NaNs equal).
inline bool LLKeyLess(float a, float b) { return a < b || (std::isnan(b) && !std::isnan(a)); }
inline bool LLEntryLess(const TIxLLRec& a, const TIxLLRec& b) {
  return LLKeyLess(a.LLValue, b.LLValue) || (!LLKeyLess(b.LLValue, a.LLValue) && a.index < b.index);
}
inline bool IdEntryLess(const TIxItemIDRec& a, const TIxItemIDRec& b) {
  return a.ItemID < b.ItemID || (a.ItemID == b.ItemID && a.index < b.index);
}

/// The edge of a record's box that index ix (1..4) holds.
inline float EdgeOf(const TgdbData& d, int ix) {
  switch (ix) {
    case 1:
      return d.LatLow;
    case 2:
      return d.LatHigh;
    case 3:
      return d.LongLow;
    default:
      return d.LongHigh;
  }
}

/// Index 0 or index ix (1..4) built from the records, sorted once; equal keys in record order.
std::vector<TIxItemIDRec> BuildItemIdIndex(const std::vector<TgdbData>& items);
std::vector<TIxLLRec> BuildLLIndex(const std::vector<TgdbData>& items, int ix);

/// Bytes of a record's payload in the data file (0 for kinds without one), or -1 when its count
/// is negative.
std::int64_t PayloadBytes(const TgdbData& d);
/// Whether the record's payload lies inside a data file of that size (a record without payload,
/// or a polygon with offset -1, always does).
bool PayloadInside(const TgdbData& d, std::int64_t dataFileSize);

/// What an examination found and, when asked to repair, changed in the contents.
struct TExamination {
  std::vector<std::string> findings;         ///< one line each
  bool interruptedDeletionFinished = false;  ///< the repeated last record was dropped from items
  std::array<bool, 5> indexRebuilt{};        ///< index k was rebuilt from the items
  bool highestIdRaised = false;              ///< header.HighestID was raised to the highest stored ID
};

/// Examines contents against the invariants. With repair, finishes an interrupted deletion (a last
/// record that repeats an earlier one byte for byte), rebuilds the indexes that disagree with the
/// items and raises HighestID, and says so in the findings; without, only reports.
TExamination Examine(TContents& contents, bool repair);

}  // namespace vek::gdb
