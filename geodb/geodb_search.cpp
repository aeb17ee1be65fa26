// Finding items by name and by a window of latitude and longitude.

#include <vek/geodb/geodb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vek {
namespace {

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Upper limits of the largest side of the boxes of each tier of SearchBox, in degrees.
constexpr std::array<double, 6> kTierLimits = {0.25, 1, 4, 16, 64, kInf};
constexpr std::uint8_t kNoTier = 255;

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

void TGeoDB::BuildBoxOrder() const {
  MergePendingIndexEntries();
  FBoxTiers.assign(kTierLimits.size(), TBoxTier());
  // Each box goes to the tier of its largest side; boxes that meet no window are left out. The
  // boxes are first copied in record order (a compact copy is gathered faster in index order).
  std::vector<TOrderedBox> boxes(FSumData.size());
  std::vector<std::uint8_t> tierOf(FSumData.size());
  std::vector<std::size_t> counts(FBoxTiers.size(), 0);
  for (std::size_t r = 0; r < FSumData.size(); ++r) {
    const TgdbData& d = FSumData[r];
    boxes[r] = {d.LatLow, d.LatHigh, d.LongLow, d.LongHigh, static_cast<std::int32_t>(r + 1)};
    const double h = static_cast<double>(d.LatHigh) - static_cast<double>(d.LatLow);
    const double w = static_cast<double>(d.LongHigh) - static_cast<double>(d.LongLow);
    if (!(h >= 0 && w >= 0)) {  // inverted or NaN
      tierOf[r] = kNoTier;
      continue;
    }
    std::size_t t = 0;
    while (std::max(h, w) > kTierLimits[t]) ++t;
    tierOf[r] = static_cast<std::uint8_t>(t);
    ++counts[t];
    TBoxTier& tier = FBoxTiers[t];
    // Rounded up: the difference of two Singles in Doubles may have been rounded down.
    tier.MaxHeight = std::max(tier.MaxHeight, std::nextafter(h, kInf));
    tier.MaxWidth = std::max(tier.MaxWidth, std::nextafter(w, kInf));
  }
  auto distribute = [&](const std::vector<TIxLLRec>& ix, std::vector<TOrderedBox> TBoxTier::*order) {
    for (std::size_t t = 0; t < FBoxTiers.size(); ++t) (FBoxTiers[t].*order).reserve(counts[t]);
    for (const TIxLLRec& e : ix) {
      const auto r = static_cast<std::size_t>(e.index);
      if (tierOf[r] != kNoTier) (FBoxTiers[tierOf[r]].*order).push_back(boxes[r]);
    }
  };
  distribute(FIx1LatLo, &TBoxTier::ByLatLow);
  distribute(FIx3LongLo, &TBoxTier::ByLongLow);
  FBoxesAdded.clear();
  FBoxOrderValid = true;
}

std::vector<std::int32_t> TGeoDB::SearchBox(double LatLow, double LatHigh, double LongLow, double LongHigh) const {
  std::vector<std::int32_t> hits;
  if (FSumData.empty() || !(LatLow <= LatHigh) || !(LongLow <= LongHigh)) return hits;
  if (!FBoxOrderValid) BuildBoxOrder();
  using TBoxes = std::vector<TOrderedBox>;
  // The boxes whose key lies in lo..hi (the boxes are in ascending order of the key).
  auto range = [](const TBoxes& boxes, double lo, double hi, auto key) {
    const auto first =
        std::partition_point(boxes.begin(), boxes.end(), [&](const TOrderedBox& b) { return key(b) < lo; });
    const auto last = std::partition_point(first, boxes.end(), [&](const TOrderedBox& b) { return key(b) <= hi; });
    return std::pair(first, last);
  };
  for (const TBoxTier& tier : FBoxTiers) {
    if (tier.ByLatLow.empty()) continue;
    // A box of the tier meets the window when its LatLow <= LatHigh and its LatHigh >= LatLow
    // (and the same in longitude); as its LatHigh is at most its LatLow + MaxHeight, its LatLow
    // lies in [LatLow - MaxHeight, LatHigh]; likewise its LongLow. The lower bounds are rounded
    // downwards, so that no box is lost to rounding.
    const auto byLat = range(tier.ByLatLow, std::nextafter(LatLow - tier.MaxHeight, -kInf), LatHigh,
                             [](const TOrderedBox& b) { return b.LatLow; });
    const auto byLong = range(tier.ByLongLow, std::nextafter(LongLow - tier.MaxWidth, -kInf), LongHigh,
                              [](const TOrderedBox& b) { return b.LongLow; });
    const auto [first, last] = (byLat.second - byLat.first) <= (byLong.second - byLong.first) ? byLat : byLong;
    for (auto b = first; b != last; ++b)
      if (b->LatLow <= LatHigh && b->LatHigh >= LatLow && b->LongLow <= LongHigh && b->LongHigh >= LongLow)
        hits.push_back(b->Entry);
  }
  for (const TOrderedBox& b : FBoxesAdded)
    if (b.LatLow <= LatHigh && b.LatHigh >= LatLow && b.LongLow <= LongHigh && b.LongHigh >= LongLow &&
        b.LatLow <= b.LatHigh && b.LongLow <= b.LongHigh)
      hits.push_back(b.Entry);
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace vek
