// Finding items by name and by a window of latitude and longitude.

#include <vek/geodb/geodb.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {
namespace {

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The positions [first, last) of the entries whose key lies in lo..hi.
struct TKeyRange {
  const std::vector<TIxLLRec>* index;
  std::size_t first, last;
  std::size_t Count() const { return last - first; }
};

TKeyRange KeyRange(const std::vector<TIxLLRec>& ix, double lo, double hi) {
  // Keys are ordered ascending with NaN last; a NaN key lies in no range.
  const auto first = std::partition_point(ix.begin(), ix.end(), [&](const TIxLLRec& e) { return e.LLValue < lo; });
  const auto last = std::partition_point(first, ix.end(), [&](const TIxLLRec& e) { return e.LLValue <= hi; });
  return {&ix, static_cast<std::size_t>(first - ix.begin()), static_cast<std::size_t>(last - ix.begin())};
}

}  // namespace

std::int32_t TGeoDB::SearchData(const TgdbName& Name, TgdbItem ItemType, std::int32_t StartSearchAt,
                                std::uint8_t ClassNumber) const {
  const std::string_view wanted = WithoutTrailingSpaces(Name.Bytes());
  for (std::int32_t e = std::max(StartSearchAt, 1); e <= NumEntries(); ++e) {
    const TgdbData& d = FSumData[static_cast<std::size_t>(e - 1)];
    if (ItemType != TgdbItem::gitUndefined && d.ItemKind != ItemType) continue;
    if (ClassNumber != 0 && d.ClassFlag != ClassNumber) continue;
    if (WithoutTrailingSpaces(d.Name.Bytes()) == wanted) return e;
  }
  return 0;
}

std::int32_t TGeoDB::SearchData(const TgdbName& Name) const { return SearchData(Name, TgdbItem::gitUndefined, 1, 0); }

std::vector<std::int32_t> TGeoDB::SearchBox(double LatLow, double LatHigh, double LongLow, double LongHigh) const {
  std::vector<std::int32_t> hits;
  if (FSumData.empty() || !(LatLow <= LatHigh) || !(LongLow <= LongHigh)) return hits;
  MergePendingIndexEntries();
  // An item meets the window when LatLow <= window LatHigh and LatHigh >= window LatLow (and the
  // same in longitude). Its LatLow is at least its LatHigh - FMaxBoxHeight, so the items meeting the
  // window have LatLow in [window LatLow - H, window LatHigh]; likewise for the other three edges.
  // The bounds are rounded outwards.
  const double southOfWindow = std::nextafter(LatLow - FMaxBoxHeight, -kInf);
  const double northOfWindow = std::nextafter(LatHigh + FMaxBoxHeight, kInf);
  const double westOfWindow = std::nextafter(LongLow - FMaxBoxWidth, -kInf);
  const double eastOfWindow = std::nextafter(LongHigh + FMaxBoxWidth, kInf);
  const TKeyRange ranges[] = {KeyRange(FIx1LatLo, southOfWindow, LatHigh), KeyRange(FIx2LatHi, LatLow, northOfWindow),
                              KeyRange(FIx3LongLo, westOfWindow, LongHigh),
                              KeyRange(FIx4LongHi, LongLow, eastOfWindow)};
  const TKeyRange& best =
      *std::min_element(std::begin(ranges), std::end(ranges),
                        [](const TKeyRange& a, const TKeyRange& b) { return a.Count() < b.Count(); });
  const std::vector<TIxLLRec>& ix = *best.index;
  for (std::size_t i = best.first; i < best.last; ++i) {
    const TgdbData& d = FSumData[static_cast<std::size_t>(ix[i].index)];
    if (d.LatLow <= LatHigh && d.LatHigh >= LatLow && d.LongLow <= LongHigh && d.LongHigh >= LongLow &&
        d.LatLow <= d.LatHigh && d.LongLow <= d.LongHigh)
      hits.push_back(ix[i].index + 1);
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace vek
