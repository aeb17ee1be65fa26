/*
 * Keeps a 1-based list of landmark records and two parallel arrays that mirror each record's
 * position and class byte, so counting can run over compact data. Every change to a place goes
 * through SyncPlace or Truncate, and both bump a revision number. CountVisibleInside checks that
 * revision both against its cached last result and against a spatial grid it builds lazily.
 * Adding, removing, replacing and assigning first pass CheckChangeAllowed. Adds and removals then
 * ask the optional OnLandMarkAction handler through Ask. Removals fill holes by moving records
 * from the end, so the indices of surviving landmarks can change.
 */
#include <vek/dodudu/landmark_list.h>

#include <vek/dodudu/calibration.h>

#include <vek/support/bit_field.h>
#include <vek/support/errors.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace vek {
namespace {

// A class filter argument: -1 (any class) or 0..255.
std::int32_t NormalizeClassFlag(std::int32_t classFlag) { return (classFlag < -1 || classFlag > 255) ? -1 : classFlag; }

// A filter of -1 passes every landmark; any other value must equal the class byte exactly, which
// is why callers normalise it first.
bool PassesClassFilter(const TLandMark& lm, std::int32_t classFlag) {
  return classFlag == -1 || lm.ClassFlag == classFlag;
}

// Works in plain degrees, with no longitude scaling and no square root, so it is only fit for
// ordering and for comparison with a squared radius.
double SquaredDistance(const TLandMark& lm, double lat, double lon) {
  const double dLat = lm.Latitude - lat, dLong = lm.Longitude - lon;
  return dLat * dLat + dLong * dLong;
}

// Marks the list as asked about a removal for the duration of a handler call (nested calls
// restore the previous state, also when the handler raises).
class TRemovalAsking {
 public:
  explicit TRemovalAsking(bool& flag) : FFlag(flag), FPrevious(flag) { FFlag = true; }
  ~TRemovalAsking() { FFlag = FPrevious; }
  // Copies are forbidden so that the saved value is restored by exactly one destructor.
  TRemovalAsking(const TRemovalAsking&) = delete;
  TRemovalAsking& operator=(const TRemovalAsking&) = delete;

 private:
  bool& FFlag;
  bool FPrevious;
};

// 2 << 20 is 2 MiB, used both as the size threshold and as the alignment for large blocks.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// Blocks under 2 MiB come from the plain global new. Larger ones are rounded up to whole 2 MiB
// units and aligned to 2 MiB, so a request for 5 MiB takes 6 MiB.
void* AllocateRecordBlock(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = ::operator new (whole, std::align_val_t{kHugePage});
#ifdef MADV_HUGEPAGE
  madvise(p, whole, MADV_HUGEPAGE);  // advice only: without it the block works as well
#endif
  return p;
}

// Must get the same byte count that was allocated, because that count picks the delete overload
// that matches the plain or aligned new.
void FreeRecordBlock(void* p, std::size_t bytes) {
  if (bytes < kHugePage)
    ::operator delete(p);
  else
    ::operator delete (p, std::align_val_t{kHugePage});
}

// Every class starts visible, and room for CapacityStep records is reserved up front.
TLandMarkList::TLandMarkList() : FDefaultLM(InitialLandMarkDefault()) {
  FLMClassVisible.fill(true);
  SetCapacity(CapacityStep);
}

void TLandMarkList::RaiseInsufficientMemory() const { throw EVEKDodUduError(FLink.Message("insufficient memory")); }

// A handler that is answering a removal must not reshape the list while the removal code still
// holds indices into it.
void TLandMarkList::CheckChangeAllowed() const {
  if (FRemovalAsking)
    throw EVEKDodUduError(
        FLink.Message("the landmark list cannot be changed while OnLandMarkAction decides a removal"));
}

// Reserves at least double the current capacity so that repeated growth stays amortised: with 2000
// reserved, asking for 3000 reserves 4000. FCapacity keeps the requested n, not the reserved size,
// and allocation failures become the list's own error.
void TLandMarkList::SetCapacity(std::int32_t n) {
  if (FLandMarks.capacity() < static_cast<std::size_t>(n)) {
    try {
      // All three grow together, so that appending within the capacity cannot fail halfway.
      const std::size_t capacity = std::max(static_cast<std::size_t>(n), 2 * FLandMarks.capacity());
      FPositions.reserve(capacity);
      FClasses.reserve(capacity);
      FLandMarks.reserve(capacity);
    } catch (const std::bad_alloc&) {
      RaiseInsufficientMemory();
    } catch (const std::length_error&) {
      RaiseInsufficientMemory();
    }
  }
  FCapacity = n;
}

// Always empties the list and resets FCapacity. Only when memory is not to be kept, and the
// storage differs from one step, are fresh step-sized vectors swapped in.
void TLandMarkList::ClearStorage(bool KeepMemory) {
  Truncate(0);
  FGrid.Clear();
  FCapacity = CapacityStep;
  if (KeepMemory || FLandMarks.capacity() == static_cast<std::size_t>(CapacityStep)) return;
  try {
    // Gives the memory of a large list back.
    TRecords fresh;
    std::vector<TLandMarkPosition> positions;
    std::vector<std::uint8_t> classes;
    // All three vectors are reserved before any swap, so a failed allocation leaves the old
    // vectors consistent with each other.
    fresh.reserve(CapacityStep);
    positions.reserve(CapacityStep);
    classes.reserve(CapacityStep);
    FLandMarks.swap(fresh);
    FPositions.swap(positions);
    FClasses.swap(classes);
  } catch (const std::bad_alloc&) {
    // The old storage (at least 1000 landmarks) stays in use.
  }
}

// Capacity grows only when the new count enters a new step. If CapacityStep were 1000, the 1001st
// record would ask for 2000 and the 2001st for 3000.
void TLandMarkList::GrowForOneMore() {
  const std::int32_t count = NumLandMarks();
  // An int32 count cannot go past its maximum, so that case is reported as insufficient memory.
  if (count == std::numeric_limits<std::int32_t>::max()) RaiseInsufficientMemory();
  const std::int32_t n = count + 1;
  if (n > CapacityStep && n % CapacityStep == 1) SetCapacity((n - 1) / CapacityStep * CapacityStep + CapacityStep);
}

// Growth comes first so the three push_backs stay within reserved space. If copying the record
// throws, the vector is left unchanged and nothing has been appended.
void TLandMarkList::Append(const TLandMark& LandMark) {
  GrowForOneMore();
  try {
    FLandMarks.push_back(LandMark);  // within the reserved storage: only the font name may allocate
  } catch (const std::bad_alloc&) {
    RaiseInsufficientMemory();
  }
  FPositions.push_back({});  // within the reserved storage
  FClasses.push_back(0);
  SyncPlace(FLandMarks.size() - 1);
}

// Unlike Append, the mirrored position and class start as zero instead of being copied from the
// record. The revision is bumped so that cached counts are not reused.
TLandMark& TLandMarkList::AppendEmpty() {
  GrowForOneMore();
  ++FPlacesRevision;
  FPositions.push_back({});  // within the reserved storage: allocates nothing
  FClasses.push_back(0);
  return FLandMarks.emplace_back();
}

// Must follow any write to a record's coordinates or class; otherwise the grid and the scan count
// stale places.
void TLandMarkList::SyncPlace(std::size_t slot) {
  ++FPlacesRevision;
  const TLandMark& lm = FLandMarks[slot];
  FPositions[slot] = {lm.Latitude, lm.Longitude};
  FClasses[slot] = lm.ClassFlag;
}

// Cuts all three arrays to n together and bumps the revision; n must not exceed the current size.
void TLandMarkList::Truncate(std::size_t n) {
  ++FPlacesRevision;
  FLandMarks.erase(FLandMarks.begin() + static_cast<std::ptrdiff_t>(n), FLandMarks.end());
  FPositions.resize(n);
  FClasses.resize(n);
}

// With no handler the action is allowed. The handler receives allowed preset to true and clears it
// to veto.
bool TLandMarkList::Ask(TLandMarkAction Action, const TLandMark& LandMark) {
  bool allowed = true;
  if (!FOnLMAction) return allowed;
  const TLandMarkActionEvent handler = FOnLMAction;  // the handler may replace itself
  // Only removal questions set the guard, so CheckChangeAllowed throws only while a removal is
  // being decided.
  if (Action == TLandMarkAction::lmaRemove) {
    TRemovalAsking asking(FRemovalAsking);
    handler(FSender, allowed, Action, LandMark);
  } else {
    handler(FSender, allowed, Action, LandMark);
  }
  return allowed;
}

// A vetoed add leaves the list unchanged and skips the repaint.
void TLandMarkList::AddCandidate(const TLandMark& Candidate) {
  CheckChangeAllowed();
  if (!Ask(TLandMarkAction::lmaAdd, Candidate)) return;
  Append(Candidate);
  FLink.Repaint();
}

namespace {

// The parts of a new landmark that the AddLandMark forms take.
void SetIdentity(TLandMark& lm, std::string_view Identifier, TDateTime Time) {
  lm.Identifier.Assign(Identifier);
  lm.Time = Time;
}
void SetCaption(TLandMark& lm, std::string_view CaptionText, std::int32_t CaptionSize, TColor CaptionColor) {
  lm.Caption.Text.Assign(CaptionText);
  lm.Caption.Size = CaptionSize;
  lm.Caption.FGColor = CaptionColor;
}

}  // namespace

// Starts from a copy of the default landmark, so every field that an AddLandMark form does not set
// keeps the default's value.
TLandMark TLandMarkList::DefaultAt(double Lat, double Long, double Altitude) const {
  TLandMark lm = FDefaultLM;
  lm.Latitude = Lat;
  lm.Longitude = Long;
  lm.Altitude = Altitude;
  return lm;
}

void TLandMarkList::AddLandMark(double Lat, double Long, double Altitude) {
  AddCandidate(DefaultAt(Lat, Long, Altitude));
}

void TLandMarkList::AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time) {
  TLandMark lm = DefaultAt(Lat, Long, Altitude);
  SetIdentity(lm, Identifier, Time);
  AddCandidate(lm);
}

void TLandMarkList::AddLandMark(double Lat, double Long, double Altitude, std::string_view CaptionText,
                                std::int32_t CaptionSize, TColor CaptionColor) {
  TLandMark lm = DefaultAt(Lat, Long, Altitude);
  SetCaption(lm, CaptionText, CaptionSize, CaptionColor);
  AddCandidate(lm);
}

void TLandMarkList::AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time,
                                std::string_view CaptionText, std::int32_t CaptionSize, TColor CaptionColor) {
  TLandMark lm = DefaultAt(Lat, Long, Altitude);
  SetIdentity(lm, Identifier, Time);
  SetCaption(lm, CaptionText, CaptionSize, CaptionColor);
  AddCandidate(lm);
}

// Replaces all symbol properties while keeping the default caption; ClassFlag is a byte here, so
// any value is a class.
void TLandMarkList::AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element,
                                std::uint8_t ClassFlag, std::string_view Identifier, TDateTime Time, std::int32_t Tag,
                                TColor ColorFG, TColor ColorBG, std::int32_t Size, bool Transparent,
                                std::int32_t Direction, std::int32_t Length) {
  TLandMark lm = DefaultAt(Lat, Long, Altitude);
  lm.ClassFlag = ClassFlag;
  SetIdentity(lm, Identifier, Time);
  lm.Tag = Tag;
  lm.SymbolProps = {Element, Size, ColorFG, ColorBG, Transparent, Direction, Length};
  AddCandidate(lm);
}

// Takes a 1-based index and moves the last record into the freed slot. Removing 2 of 5 moves
// record 5 into slot 2 and leaves 4 records.
void TLandMarkList::RemoveByMovingLast(std::int32_t i) {
  const auto slot = static_cast<std::size_t>(i - 1);
  if (slot + 1 != FLandMarks.size()) {
    FLandMarks[slot] = std::move(FLandMarks.back());
    SyncPlace(slot);
  }
  Truncate(FLandMarks.size() - 1);
}

// Returns the removed index, or 0 when the index is out of range or the handler refuses. The
// highlight is cleared even when nothing is removed.
std::int32_t TLandMarkList::RemoveLandMark(std::int32_t LmIndex) {
  CheckChangeAllowed();
  if (FLandMarks.empty()) return 0;
  FHighLM = 0;
  std::int32_t result = 0;
  if (LmIndex >= 1 && LmIndex <= NumLandMarks() &&
      Ask(TLandMarkAction::lmaRemove, FLandMarks[static_cast<std::size_t>(LmIndex - 1)])) {
    RemoveByMovingLast(LmIndex);
    result = LmIndex;
  }
  // A list that has been emptied also gives back its storage.
  if (FLandMarks.empty()) ClearStorage();
  FLink.Repaint();
  return result;
}

// Removes the nearest landmark that passes the class filter; a ClassFlag outside -1..255 acts as
// -1.
std::int32_t TLandMarkList::RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag) {
  CheckChangeAllowed();
  if (FLandMarks.empty()) return 0;
  FHighLM = 0;
  std::int32_t result = 0;
  const std::int32_t nearest = FindLandMark(Lat, Long, ClassFlag);
  if (nearest > 0 && Ask(TLandMarkAction::lmaRemove, FLandMarks[static_cast<std::size_t>(nearest - 1)])) {
    RemoveByMovingLast(nearest);
    result = nearest;
  }
  if (FLandMarks.empty()) ClearStorage();
  FLink.Repaint();
  return result;
}

// Asks the handler about each landmark the predicate selects and marks each allowed one by its
// 1-based bit. The list is then compacted in one pass, and the result is the number removed.
template <class Pred>
std::int32_t TLandMarkList::RemoveMarked(Pred inArea) {
  const std::int32_t count = NumLandMarks();
  if (count == 0) return 0;
  FHighLM = 0;
  TBitFld marks(count);
  std::int32_t removed = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(k - 1)];
    if (inArea(lm) && Ask(TLandMarkAction::lmaRemove, lm)) {
      marks.SetBit(k, true);
      ++removed;
    }
  }
  if (removed == count) {
    Truncate(0);
  } else if (removed > 0) {
    // The highest-numbered survivors fill the lowest freed slots.
    std::int32_t j = count;
    for (std::int32_t k = 1; k <= count; ++k) {
      if (!marks.GetBit(k)) continue;
      while (j >= 1 && marks.GetBit(j)) --j;
      if (j < k) break;
      FLandMarks[static_cast<std::size_t>(k - 1)] = std::move(FLandMarks[static_cast<std::size_t>(j - 1)]);
      SyncPlace(static_cast<std::size_t>(k - 1));
      // Marking j and clearing k keep the bit field in step with where the holes are, so j skips
      // the record just moved.
      marks.SetBit(j, true);
      marks.SetBit(k, false);
    }
    // j ends at the survivor count. With 5 records and 2 and 4 marked, record 5 moves to slot 2;
    // at k = 4, j stops at 3, which is below 4, so the list is cut to 3.
    Truncate(static_cast<std::size_t>(j));
  }
  if (FLandMarks.empty()) ClearStorage();
  FLink.Repaint();
  return removed;
}

// The comparison is strict and in degrees, so a landmark lying exactly on the circle stays.
std::int32_t TLandMarkList::RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag, double Radius) {
  CheckChangeAllowed();
  const std::int32_t filter = NormalizeClassFlag(ClassFlag);
  const double radius2 = Radius * Radius;
  return RemoveMarked(
      [&](const TLandMark& lm) { return PassesClassFilter(lm, filter) && SquaredDistance(lm, Lat, Long) < radius2; });
}

// All four bounds are strict, so landmarks on an edge stay. Top is read as north and Bottom as
// south, so a rectangle with Top below Bottom selects nothing.
std::int32_t TLandMarkList::RemoveLandMark(const TRectDouble& Rect, std::int32_t ClassFlag) {
  CheckChangeAllowed();
  const std::int32_t filter = NormalizeClassFlag(ClassFlag);
  const double west = Rect.Left, north = Rect.Top, east = Rect.Right, south = Rect.Bottom;
  return RemoveMarked([&](const TLandMark& lm) {
    return PassesClassFilter(lm, filter) && west < lm.Longitude && lm.Longitude < east && south < lm.Latitude &&
           lm.Latitude < north;
  });
}

void TLandMarkList::RemoveLastLandMark() {
  CheckChangeAllowed();
  if (!FLandMarks.empty()) {
    FHighLM = 0;
    if (Ask(TLandMarkAction::lmaRemove, FLandMarks.back())) Truncate(FLandMarks.size() - 1);
  }
  if (FLandMarks.empty()) ClearStorage();
  FLink.Repaint();
}

// Clears without asking the handler about any landmark.
void TLandMarkList::RemoveAllLandMarks() {
  CheckChangeAllowed();
  ClearStorage();
  FLink.Repaint();
}

// Here the class must match exactly, and every matching landmark is still put to the handler.
void TLandMarkList::RemoveAllLandMarks(std::uint8_t ClassFlag) {
  CheckChangeAllowed();
  RemoveMarked([&](const TLandMark& lm) { return lm.ClassFlag == ClassFlag; });
}

// A linear scan that keeps the first landmark at the smallest squared distance, so ties go to the
// lower index. A squared distance of 1e10 or more is never found, and 0 means no match.
std::int32_t TLandMarkList::FindLandMark(double Lat, double Long, std::int32_t ClassFlag) const {
  const std::int32_t filter = NormalizeClassFlag(ClassFlag);
  double best = 1e10;
  std::int32_t found = 0;
  const std::int32_t count = NumLandMarks();
  for (std::int32_t k = 1; k <= count; ++k) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(k - 1)];
    if (!PassesClassFilter(lm, filter)) continue;
    const double d2 = SquaredDistance(lm, Lat, Long);
    if (d2 < best) {
      best = d2;
      found = k;
    }
  }
  return found;
}

// Returns the cached count when the places, corners and visibility all match the last call.
// Otherwise the count comes from the grid or from a full scan.
std::int64_t TLandMarkList::CountVisibleInside(const TCornerArray& Corners) const {
  if (FLastCount.Inside >= 0 && FLastCount.Revision == FPlacesRevision && FLastCount.Corners == Corners &&
      FLastCount.Visible == FLMClassVisible)
    return FLastCount.Inside;
  constexpr std::size_t kGridWorthwhile = 4096;
  // The grid is built only for lists of at least 4096 places that have not changed since the
  // previous count, so a list that changes between every count never pays for a build.
  const bool stillSinceLastCount = FLastCount.Inside >= 0 && FLastCount.Revision == FPlacesRevision;
  // A grid built from an older revision no longer matches the places and is dropped.
  if (FGrid.Built() && FGridRevision != FPlacesRevision) FGrid.Clear();
  if (!FGrid.Built() && stillSinceLastCount && FPositions.size() >= kGridWorthwhile) {
    try {
      FGrid.Build(FPositions, FClasses);
      FGridRevision = FPlacesRevision;
    } catch (const std::bad_alloc&) {
      FGrid.Clear();  // counted by the scan
    }
  }
  const TMapQuadrilateral window(Corners);
  const std::int64_t inside = FGrid.Built() ? FGrid.CountVisibleInside(window, FPositions, FClasses, FLMClassVisible)
                                            : CountVisibleInsideByScan(window, FPositions, FClasses, FLMClassVisible);
  // The cache also stores the visibility it was counted under, so toggling a class on its own
  // forces a recount.
  FLastCount = {Corners, FLMClassVisible, FPlacesRevision, inside};
  return inside;
}

// Returns a copy and throws for an index outside 1..count, whereas SetLandMarkData silently
// ignores such an index.
TLandMark TLandMarkList::GetLandMarkData(std::int32_t i) const {
  if (i < 1 || i > NumLandMarks())
    throw EVEKDodUduError(
        FLink.Message("landmark number " + std::to_string(i) + " is outside 1.." + std::to_string(NumLandMarks())));
  return FLandMarks[static_cast<std::size_t>(i - 1)];
}

void TLandMarkList::SetLandMarkData(std::int32_t i, const TLandMark& LandMark) {
  CheckChangeAllowed();
  if (i < 1 || i > NumLandMarks()) return;
  FLandMarks[static_cast<std::size_t>(i - 1)] = LandMark;
  SyncPlace(static_cast<std::size_t>(i - 1));
  FLink.Repaint();
}

// Changes no place, so the revision stays the same; the cached count notices the change through
// its stored visibility.
void TLandMarkList::SetClassVisibility(std::uint8_t i, bool value) {
  FLMClassVisible[i] = value;
  FLink.Repaint();
}

// Any index outside 0..count becomes 0, meaning no highlight, and the repaint happens only on a
// change.
void TLandMarkList::SetHighLM(std::int32_t i) {
  if (i < 0 || i > NumLandMarks()) i = 0;
  if (i == FHighLM) return;
  FHighLM = i;
  FLink.Repaint();
}

void TLandMarkList::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
  FHighLMColFG = ColorFG;
  FHighLMColBG = ColorBG;
  FHighLMTrans = Transparent;
  FLink.Repaint();
}

// Values of 1000 or less are ignored, and the previous limit stays.
void TLandMarkList::SetRandSampleLimit(std::int32_t n) {
  if (n <= 1000 || n == FLMRandSampleLimit) return;
  FLMRandSampleLimit = n;
  FLink.Repaint();
}

// Builds full copies in local vectors first, so a failure leaves this list unchanged; the swaps
// that follow cannot throw. The handler and sender are not copied.
void TLandMarkList::Assign(const TLandMarkList& Source) {
  CheckChangeAllowed();
  if (&Source == this) return;
  const std::int32_t n = Source.NumLandMarks();
  // Rounds the source count up to a whole step. An empty source gives (0 - 1) / step * step + step
  // = step, because integer division truncates toward zero.
  const std::int32_t capacity = (n - 1) / CapacityStep * CapacityStep + CapacityStep;
  TRecords copy;
  std::vector<TLandMarkPosition> positions;
  std::vector<std::uint8_t> classes;
  try {
    positions.reserve(static_cast<std::size_t>(capacity));
    classes.reserve(static_cast<std::size_t>(capacity));
    copy.reserve(static_cast<std::size_t>(capacity));
    copy.assign(Source.FLandMarks.begin(), Source.FLandMarks.end());
    positions.assign(Source.FPositions.begin(), Source.FPositions.end());
    classes.assign(Source.FClasses.begin(), Source.FClasses.end());
  } catch (const std::bad_alloc&) {
    RaiseInsufficientMemory();
  }
  FLandMarks.swap(copy);
  FPositions.swap(positions);
  FClasses.swap(classes);
  ++FPlacesRevision;
  FCapacity = capacity;
  FDefaultLM = Source.FDefaultLM;
  FLMClassVisible = Source.FLMClassVisible;
  FLMRandSampleLimit = Source.FLMRandSampleLimit;
  FHighLM = Source.FHighLM;
  FHighLMColFG = Source.FHighLMColFG;
  FHighLMColBG = Source.FHighLMColBG;
  FHighLMTrans = Source.FHighLMTrans;
}

}  // namespace vek
