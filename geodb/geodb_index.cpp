// The five indexes of TGeoDB: binary searches, accessors, and keeping them sorted.
//
// Adds append their index entries at the end of each index; the appended entries are sorted once
// and merged into the sorted part before an index is next read or written. A run of n adds thus
// costs O(n log n) in all instead of moving entries one by one for every add. Entries with equal
// keys have no defined order among themselves; here the older entries come first.

#include <vek/geodb/geodb.h>
#include <vek/support/errors.h>

#include <algorithm>

#include "database_examination.h"
#include "database_files.h"

namespace vek {
namespace {

// Fewer appended entries than this are inserted one by one, more are sorted and merged.
constexpr std::size_t kMaxInsertedOneByOne = 16;

// Items added after the boxes of SearchBox were put in order that SearchBox tests one by one.
constexpr std::size_t kMaxBoxesAdded = 4096;

// The binary search shared by the searches: over all entries, the 0-based position p at which key
// k would be inserted in front of the first larger key; when equal keys exist, the position of the
// equal entry the search meets first. 0 for an empty index.
template <typename Entry, typename Key, typename KeyOf>
std::int32_t SearchPosition(const std::vector<Entry>& ix, Key k, KeyOf keyOf) {
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(ix.size()) - 1, mid = 0;
  if (hi < 0) return 0;
  bool found = false;
  while (hi >= lo && !found) {
    mid = (hi + lo) / 2;
    const auto key = keyOf(ix[static_cast<std::size_t>(mid)]);
    if (k > key)
      lo = mid + 1;
    else if (k < key)
      hi = mid - 1;
    else
      found = true;
  }
  return static_cast<std::int32_t>(mid + (k > keyOf(ix[static_cast<std::size_t>(mid)]) ? 1 : 0));
}

double LLKey(const TIxLLRec& e) { return e.LLValue; }
std::int32_t IdKey(const TIxItemIDRec& e) { return e.ItemID; }

bool LLKeyOrder(const TIxLLRec& a, const TIxLLRec& b) { return gdb::LLKeyLess(a.LLValue, b.LLValue); }
bool IdKeyOrder(const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; }

// Merges the entries from position `sorted` on into the sorted part before them. The merge
// compares keys only (the sorted part is ordered by key, equal keys in any order) and is stable.
template <typename Entry, typename TailLess, typename KeyLess>
void MergeTail(std::vector<Entry>& ix, std::size_t sorted, TailLess tailLess, KeyLess keyLess) {
  const auto mid = ix.begin() + static_cast<std::ptrdiff_t>(sorted);
  if (ix.size() - sorted < kMaxInsertedOneByOne) {
    for (auto it = mid; it != ix.end(); ++it) std::rotate(std::upper_bound(ix.begin(), it, *it, keyLess), it, it + 1);
    return;
  }
  std::sort(mid, ix.end(), tailLess);
  std::inplace_merge(ix.begin(), mid, ix.end(), keyLess);
}

template <typename Entry>
void EraseEntryOf(std::vector<Entry>& ix, std::int32_t record) {
  const auto it = std::find_if(ix.begin(), ix.end(), [&](const Entry& e) { return e.index == record; });
  if (it != ix.end()) ix.erase(it);
}

template <typename Entry>
void Renumber(std::vector<Entry>& ix, std::int32_t from, std::int32_t to) {
  const auto it = std::find_if(ix.begin(), ix.end(), [&](const Entry& e) { return e.index == from; });
  if (it != ix.end()) it->index = to;
}

template <typename Entry>
Entry ClampedEntry(const std::vector<Entry>& ix, std::int32_t pos) {
  const auto n = static_cast<std::int32_t>(ix.size());
  return ix[static_cast<std::size_t>(std::clamp(pos, 1, n) - 1)];
}

}  // namespace

void TGeoDB::MergePendingIndexEntries() const {
  if (FIxSorted == FIx0ItemId.size()) return;
  MergeTail(FIx0ItemId, FIxSorted, gdb::IdEntryLess, IdKeyOrder);
  for (auto* ix : {&FIx1LatLo, &FIx2LatHi, &FIx3LongLo, &FIx4LongHi})
    MergeTail(*ix, FIxSorted, gdb::LLEntryLess, LLKeyOrder);
  FIxSorted = FIx0ItemId.size();
}

void TGeoDB::AppendToIndexes(std::int32_t DBEntry, const TgdbData& Data) {
  const std::int32_t r = DBEntry - 1;
  FIx0ItemId.push_back({Data.ItemId, r});
  FIx1LatLo.push_back({Data.LatLow, r});
  FIx2LatHi.push_back({Data.LatHigh, r});
  FIx3LongLo.push_back({Data.LongLow, r});
  FIx4LongHi.push_back({Data.LongHigh, r});
  if (FBoxOrderValid && FBoxesAdded.size() < kMaxBoxesAdded)
    FBoxesAdded.push_back({Data.LatLow, Data.LatHigh, Data.LongLow, Data.LongHigh, DBEntry});
  else
    FBoxOrderValid = false;
}

void TGeoDB::RemoveIndexEntries(std::int32_t DBEntry) {
  MergePendingIndexEntries();
  EraseEntryOf(FIx0ItemId, DBEntry - 1);
  EraseEntryOf(FIx1LatLo, DBEntry - 1);
  EraseEntryOf(FIx2LatHi, DBEntry - 1);
  EraseEntryOf(FIx3LongLo, DBEntry - 1);
  EraseEntryOf(FIx4LongHi, DBEntry - 1);
  FIxSorted = FIx0ItemId.size();
  FBoxOrderValid = false;
}

void TGeoDB::RenumberIndexEntries(std::int32_t From, std::int32_t To) {
  MergePendingIndexEntries();
  Renumber(FIx0ItemId, From, To);
  Renumber(FIx1LatLo, From, To);
  Renumber(FIx2LatHi, From, To);
  Renumber(FIx3LongLo, From, To);
  Renumber(FIx4LongHi, From, To);
  FBoxOrderValid = false;
}

void TGeoDB::RebuildIndexes() {
  FIx0ItemId = gdb::BuildItemIdIndex(FSumData);
  FIx1LatLo = gdb::BuildLLIndex(FSumData, 1);
  FIx2LatHi = gdb::BuildLLIndex(FSumData, 2);
  FIx3LongLo = gdb::BuildLLIndex(FSumData, 3);
  FIx4LongHi = gdb::BuildLLIndex(FSumData, 4);
  FIxSorted = FSumData.size();
  FBoxOrderValid = false;
}

void TGeoDB::RecalcIndexes() {
  if (FNameGDS.empty()) return;
  TAccess access(*this, "RecalcIndexes", true);
  RebuildIndexes();
  TFileStream& items = ItemFile();
  const std::int64_t whole = static_cast<std::int64_t>(FSumData.size()) * gdbDataSize;
  try {
    if (items.Size() > whole) items.SetSize(whole);  // an incomplete record after the last whole one
  } catch (...) {
    ReleaseHeldFiles();
    throw;
  }
  SaveIndexesUnlessLazy();
}

std::int32_t TGeoDB::GetClosestItemIDIx(std::int32_t ItemID) const {
  MergePendingIndexEntries();
  return SearchPosition(FIx0ItemId, ItemID, IdKey) + 1;
}

std::int32_t TGeoDB::GetClosestLatLowIx(double Latit) const {
  MergePendingIndexEntries();
  return SearchPosition(FIx1LatLo, Latit, LLKey) + 1;
}

std::int32_t TGeoDB::GetClosestLatHighIx(double Latit) const {
  MergePendingIndexEntries();
  return SearchPosition(FIx2LatHi, Latit, LLKey) + 1;
}

std::int32_t TGeoDB::GetClosestLongLowIx(double Longit) const {
  MergePendingIndexEntries();
  return SearchPosition(FIx3LongLo, Longit, LLKey) + 1;
}

std::int32_t TGeoDB::GetClosestLongHighIx(double Longit) const {
  MergePendingIndexEntries();
  return SearchPosition(FIx4LongHi, Longit, LLKey) + 1;
}

std::int32_t TGeoDB::SearchForItemID(std::int32_t ItemID) const {
  MergePendingIndexEntries();
  if (FIx0ItemId.empty()) return 0;
  const auto p = static_cast<std::size_t>(SearchPosition(FIx0ItemId, ItemID, IdKey));
  if (p < FIx0ItemId.size() && FIx0ItemId[p].ItemID == ItemID) return FIx0ItemId[p].index + 1;
  return 0;
}

void TGeoDB::CheckHasItems(const char* Accessor) const {
  if (FSumData.empty())
    throw EVEKGeoDBError(ComponentMessage(Name(), std::string(Accessor) + ": the database holds no items."));
}

TIxItemIDRec TGeoDB::GetIxItemID(std::int32_t ix) const {
  CheckHasItems("GetIxItemID");
  MergePendingIndexEntries();
  return ClampedEntry(FIx0ItemId, ix);
}

TIxLLRec TGeoDB::GetIxLatLow(std::int32_t ix) const {
  CheckHasItems("GetIxLatLow");
  MergePendingIndexEntries();
  return ClampedEntry(FIx1LatLo, ix);
}

TIxLLRec TGeoDB::GetIxLatHigh(std::int32_t ix) const {
  CheckHasItems("GetIxLatHigh");
  MergePendingIndexEntries();
  return ClampedEntry(FIx2LatHi, ix);
}

TIxLLRec TGeoDB::GetIxLongLow(std::int32_t ix) const {
  CheckHasItems("GetIxLongLow");
  MergePendingIndexEntries();
  return ClampedEntry(FIx3LongLo, ix);
}

TIxLLRec TGeoDB::GetIxLongHigh(std::int32_t ix) const {
  CheckHasItems("GetIxLongHigh");
  MergePendingIndexEntries();
  return ClampedEntry(FIx4LongHi, ix);
}

TgdbData TGeoDB::GetSumdata(std::int32_t ix) const {
  CheckHasItems("GetSumdata");
  return ClampedEntry(FSumData, ix);
}

}  // namespace vek
