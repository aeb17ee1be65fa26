#pragma once
// TLandMarkList: the landmarks of one map control, with class visibility, the highlighted
// landmark, the display threshold, the OnLandMarkAction veto and the landmark file.

#include <vek/dodudu/calibration_records.h>
#include <vek/dodudu/core_export.h>
#include <vek/dodudu/landmark_grid.h>
#include <vek/dodudu/landmark_records.h>
#include <vek/dodudu/owner_link.h>
#include <vek/support/text_file.h>
#include <vek/support/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace vek {

/// OnLandMarkAction: asked before each addition (lmaAdd, with the complete record about to be
/// added) and each removal (lmaRemove, with the landmark concerned). Allowed enters as true;
/// setting it to false vetoes that one landmark. Sender is the list's sender (the map control).
using TLandMarkActionEvent =
    std::function<void(TObject* Sender, bool& Allowed, TLandMarkAction Action, const TLandMark& LandMarkData)>;

/// A block of bytes for TRecordAllocator (see there); raises std::bad_alloc.
VEK_DODUDU_CORE_EXPORT void* AllocateRecordBlock(std::size_t bytes);
/// Frees a block of AllocateRecordBlock of the same size.
VEK_DODUDU_CORE_EXPORT void FreeRecordBlock(void* p, std::size_t bytes);

/// The allocator of the landmark records: a block of 2 MB or more is aligned to 2 MB and offered
/// to the kernel for huge pages, so that reading a sample spread over a list of a million
/// records (some 240 MB) does not miss the address translation cache at every record.
template <class T>
struct TRecordAllocator {
  using value_type = T;
  TRecordAllocator() = default;
  template <class U>
  explicit TRecordAllocator(const TRecordAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateRecordBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) { FreeRecordBlock(p, n * sizeof(T)); }
  friend bool operator==(const TRecordAllocator&, const TRecordAllocator&) = default;
};

/// The landmark list of a map control. Landmarks are numbered 1..NumLandMarks().
///
/// Capacity: the list's allocated length in units of 1000 landmarks, always a multiple of 1000
/// and at least 1000: 1000 at creation, set back to 1000 whenever the count drops to 0, and set
/// to (n - 1) div 1000 * 1000 + 1000 when an addition makes the count n > 1000 with n mod 1000
/// = 1. It never falls below the count. The storage underneath grows geometrically, so adding n
/// landmarks costs O(n) whatever the capacity steps; a failed allocation raises EVEKDodUduError
/// `Component "<Name>": insufficient memory` and leaves the list as it was.
///
/// Positions are compared by the planar squared distance in degrees,
/// d² = (Latitude - Lat)² + (Longitude - Long)², without scaling longitude by latitude.
///
/// Class filters (ClassFlag of type int32): -1 means any class; a value below -1 or above 255
/// is treated as -1.
///
/// Repaints: every change of the landmarks, a visibility switch, the highlight or the threshold
/// calls the owner link's Repaint() before returning, as each operation below says.
///
/// Changes from inside OnLandMarkAction: while the handler is asked about a removal (lmaRemove),
/// every operation that changes the landmarks (adding, removing, SetLandMarkData, loading,
/// Assign) raises EVEKDodUduError `Component "<Name>": the landmark list cannot be changed while
/// OnLandMarkAction decides a removal`, and the removal that asked is left as it was (no
/// landmark is removed before the handler has answered for all candidates). Reading the list,
/// the highlight, the visibility switches and the threshold stay usable there. A handler asked
/// about an addition (lmaAdd) may change the list: the candidate is a copy and is appended after
/// the handler returns.
class VEK_DODUDU_CORE_EXPORT TLandMarkList {
 public:
  /// Step of the capacity, in landmarks.
  static constexpr std::int32_t CapacityStep = 1000;

  /// An empty list (capacity 1000) with every default: LandMarkDefault =
  /// InitialLandMarkDefault(), all 256 classes visible, threshold 20000, no highlight,
  /// highlight colours $FF0000 / $00FFFF, not transparent. Raises EVEKDodUduError
  /// "insufficient memory" (component message) when the storage cannot be allocated.
  TLandMarkList();
  TLandMarkList(const TLandMarkList&) = delete;
  TLandMarkList& operator=(const TLandMarkList&) = delete;

  /// The link to the owning control: its repaint and its Name for messages.
  TOwnerLink& OwnerLink() { return FLink; }
  /// The Sender handed to OnLandMarkAction (the owning control; nullptr when headless).
  void SetSender(TObject* Sender) { FSender = Sender; }

  // ---- state ----

  /// Number of landmarks.
  std::int32_t NumLandMarks() const { return static_cast<std::int32_t>(FLandMarks.size()); }
  /// The capacity in the sense above (a multiple of 1000, at least 1000).
  std::int32_t Capacity() const { return FCapacity; }
  /// The landmarks in number order (landmark i is element i - 1); valid until the next change.
  std::span<const TLandMark> LandMarks() const { return FLandMarks; }
  /// The landmarks' positions and classes in number order, kept in step with LandMarks(): what
  /// a scan over every landmark reads (17 bytes each instead of a whole record).
  std::span<const TLandMarkPosition> Positions() const { return FPositions; }
  std::span<const std::uint8_t> Classes() const { return FClasses; }
  /// The number of landmarks of visible classes strictly inside the quadrilateral of Corners, by
  /// the test of PositionInMap (the same arithmetic), over the compact positions and classes.
  /// The last answer is kept: asked again for the same corners while no position, class or
  /// visibility switch has changed, it is returned without a scan (a repaint of the same view).
  /// When a list of 4096 or more landmarks is counted for a second window while no position or
  /// class has changed (a view moving over still landmarks), a TLandMarkGrid is built and serves
  /// the counts until the next change; a list that changes between counts is scanned instead.
  std::int64_t CountVisibleInside(const TCornerArray& Corners) const;

  /// The record that supplies every field an AddLandMark overload does not take.
  const TLandMark& LandMarkDefault() const { return FDefaultLM; }
  /// Replaces LandMarkDefault (no repaint).
  void SetLandMarkDefault(const TLandMark& LandMark) { FDefaultLM = LandMark; }

  // ---- adding (each asks OnLandMarkAction with lmaAdd; a veto changes nothing) ----

  /// Adds a landmark at Lat, Long (degrees) with Altitude; every other field from
  /// LandMarkDefault. Repaints unless vetoed.
  void AddLandMark(double Lat, double Long, double Altitude);
  /// As above with Identifier (UTF-8, converted to Windows-1252 and cut to 15 bytes) and Time.
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time);
  /// As the first with the caption's Text (UTF-8, converted to Windows-1252 and cut to 80
  /// bytes), Size and FGColor.
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view CaptionText, std::int32_t CaptionSize,
                   TColor CaptionColor);
  /// The union of the two overloads above.
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time,
                   std::string_view CaptionText, std::int32_t CaptionSize, TColor CaptionColor);
  /// Position, class, identifier (as above), time, tag and the whole symbol from the arguments;
  /// only the caption from LandMarkDefault.
  void AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element, std::uint8_t ClassFlag,
                   std::string_view Identifier, TDateTime Time, std::int32_t Tag, TColor ColorFG, TColor ColorBG,
                   std::int32_t Size, bool Transparent, std::int32_t Direction, std::int32_t Length);

  // ---- removing (each asks OnLandMarkAction with lmaRemove per candidate) ----

  /// Removes landmark LmIndex: the last landmark moves into its slot. Returns LmIndex when it
  /// was removed, 0 when LmIndex is outside 1..count or the handler vetoed. On an empty list
  /// nothing happens (no event, no repaint). Otherwise the highlight is reset to 0 first and the
  /// control is repainted in every case.
  std::int32_t RemoveLandMark(std::int32_t LmIndex);
  /// Removes the landmark nearest to Lat, Long among those passing the class filter (the lowest
  /// number wins a tie; no search radius), moving the last landmark into its slot. Returns the
  /// number it had, or 0 when none passes the filter or the handler vetoed. Empty list, highlight
  /// and repaint as RemoveLandMark(LmIndex).
  std::int32_t RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag);
  /// Removes every landmark passing the class filter with d² < Radius² (strictly; Radius 0
  /// removes nothing) and returns how many were removed. Survivors keep their numbers except
  /// that the highest-numbered survivors fill the lowest freed slots, highest first (removing 2
  /// and 3 of 1..5 leaves 1, 5, 4). On an empty list: 0, no repaint; otherwise the highlight is
  /// reset to 0 and the control repainted.
  std::int32_t RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag, double Radius);
  /// As the radius form for the landmarks strictly inside Rect, read as Left = west longitude,
  /// Top = north latitude, Right = east longitude, Bottom = south latitude.
  std::int32_t RemoveLandMark(const TRectDouble& Rect, std::int32_t ClassFlag);
  /// Removes the last landmark (asking the handler) after resetting the highlight; repaints in
  /// every case, also on an empty list.
  void RemoveLastLandMark();
  /// Removes every landmark at once: no event, the highlight is left as it is; repaints.
  void RemoveAllLandMarks();
  /// Removes every landmark of class ClassFlag (no wildcard), asking the handler for each,
  /// compacting as the radius form; on an empty list nothing happens.
  void RemoveAllLandMarks(std::uint8_t ClassFlag);

  /// The number of the landmark nearest to Lat, Long among those passing the class filter (the
  /// lowest number wins a tie), 0 when none passes. No event, no repaint.
  std::int32_t FindLandMark(double Lat, double Long, std::int32_t ClassFlag) const;

  // ---- access ----

  /// A copy of landmark i. Raises EVEKDodUduError `Component "<Name>": landmark number <i> is
  /// outside 1..<count>` for other i.
  TLandMark GetLandMarkData(std::int32_t i) const;
  /// Alias of GetLandMarkData.
  TLandMark LandMarkData(std::int32_t i) const { return GetLandMarkData(i); }
  /// Replaces landmark i by a copy of LandMark and repaints; nothing happens for i outside
  /// 1..count. No event.
  void SetLandMarkData(std::int32_t i, const TLandMark& LandMark);

  /// Whether landmarks of class i are drawn (all true at creation).
  bool GetClassVisibility(std::uint8_t i) const { return FLMClassVisible[i]; }
  /// Alias of GetClassVisibility.
  bool LMClassVisible(std::uint8_t i) const { return FLMClassVisible[i]; }
  /// Switches the drawing of class i and repaints.
  void SetClassVisibility(std::uint8_t i, bool value);

  /// Number of the highlighted landmark, 0 = none. It may exceed the count after
  /// RemoveAllLandMarks() or a load (which leave it alone); the renderer draws it only when it
  /// lies in 1..count.
  std::int32_t HighLightLandMark() const { return FHighLM; }
  /// Sets the highlighted landmark; i < 0 or i > count becomes 0. Repaints when it changes.
  void SetHighLM(std::int32_t i);
  /// Sets how the highlighted landmark is drawn (colours in place of its own) and repaints.
  void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);
  /// Foreground colour of the highlighted landmark ($FF0000 at creation).
  TColor HighLMColFG() const { return FHighLMColFG; }
  /// Background colour of the highlighted landmark ($00FFFF at creation).
  TColor HighLMColBG() const { return FHighLMColBG; }
  /// Whether the highlighted landmark is drawn transparent (false at creation).
  bool HighLMTrans() const { return FHighLMTrans; }

  /// Above this many landmarks in the window the renderer draws a random sample of about this
  /// many (20000 at creation): when count c of visible classes in the window exceeds it, each
  /// landmark is drawn with probability threshold ÷ c, independently of the others. The choice
  /// is made by the renderer's own generator (fixed start, so a program repeats its pictures;
  /// BRandomSeed does not change it), one random gap to the next drawn landmark at a time.
  std::int32_t LMRandomDisplayThreshold() const { return FLMRandSampleLimit; }
  /// Sets the threshold: values of 1000 or less are ignored; a different larger value is stored
  /// and the control repainted.
  void SetRandSampleLimit(std::int32_t n);

  /// The OnLandMarkAction handler (may be empty).
  const TLandMarkActionEvent& OnLandMarkAction() const { return FOnLMAction; }
  /// Installs (or, with an empty function, removes) the OnLandMarkAction handler.
  void SetOnLandMarkAction(TLandMarkActionEvent Handler) { FOnLMAction = std::move(Handler); }

  /// Copies the landmarks of Source in order (capacity ((n - 1) div 1000) * 1000 + 1000 for n
  /// landmarks), LandMarkDefault, the class visibility switches, the threshold, the highlighted
  /// number and the highlight properties. Not copied: the handler, the owner link and the
  /// sender. No event, no repaint.
  void Assign(const TLandMarkList& Source);

  // ---- the landmark file ----

  /// Opens the text file FName, reads the block DataID with ReadLandMarksFromOpenXMLFile, closes
  /// the file, repaints and returns the reader's result. Returns false, changing nothing and
  /// without repainting, when the file cannot be opened. Read errors after opening raise
  /// std::filesystem::filesystem_error.
  bool LoadLandMarks(std::string_view FName, std::string_view DataID);

  /// Reads a landmark block from the current position of a text file open for reading.
  ///
  /// The block header is the first line (read line by line) that contains, in any ASCII letter
  /// case, "<gmlandmarks" and "verirorar" and, when DataID (UTF-8) is not empty, whose id (the
  /// text after the first `id="` up to the next double quote, blanks at both ends removed)
  /// equals DataID in any letter case. Without such a line the result is false and the list is
  /// unchanged. Otherwise all landmarks are discarded (count 0, capacity 1000) and every
  /// `landmark` tag read by the tag reader after the header line gives one landmark, until a
  /// `</dodudu>` tag or the end of the file (so the landmarks of later blocks are read too when
  /// no `</dodudu>` comes between). Attribute names are matched in any ASCII letter case (the
  /// first of two equal names counts); the attributes are those WriteLandMarksToOpenXMLFile
  /// writes: numbers with '.' or ',' as decimal separator (ScanFloat), integers with ScanInteger
  /// (class, caphal and capval keep the low 8 bits), colours with ScanHex, flags true when the
  /// value contains "true" in any case, the date as "yyyymmddHHMMSS", id cut to 15 and captext
  /// to 80 bytes, capfst as four characters '1' (set) or other (not set) for bold, italic,
  /// underline and strike-out; element by the names "cross", "square", "triangle", "circle",
  /// "arrowfrom", "arrowto", "crossbox" and "spade" in any case (any other gives lmCross),
  /// unless a non-empty `kind` attribute gives the kind by its ordinal (low 8 bits). A missing
  /// or malformed value gives 0, empty or false (the date 0 = 1899-12-30 00:00, the colours 0
  /// = black, the element lmCross). No event fires, the highlight is left as it is, no repaint.
  bool ReadLandMarksFromOpenXMLFile(TTextFile& F, std::string_view DataID);

  /// Writes the whole list as one block (with the XML declaration) to the file FileName,
  /// replacing it. Raises std::filesystem::filesystem_error when the file cannot be written.
  void SaveLandmarks(std::string_view FileName, std::string_view DataID) const;

  /// Writes the list as one landmark block to a text file open for writing: the declaration
  /// `<?xml version="1.0"?>` when Declaration is true, an empty line, a comment line, the header
  /// `<gmlandmarks sig="VERIRorar" vers="1.0" id="DataID">`, one `<landmark ... />` line per
  /// landmark with every attribute the reader knows, `</gmlandmarks>` and `</dodudu>` (which
  /// ends the reading of this block, so several blocks can share a file). Lines end in CR LF.
  ///
  /// What the reader gives back: numbers exactly (shortest round-trip decimals with '.'), colours
  /// as 8 hexadecimal digits, Time to the second as "yyyymmddHHMMSS". Texts have no escaping: a
  /// double quote in a text (id, caption, font name, DataID) is written as an apostrophe, and CR,
  /// LF and TAB as blanks (the reader would read them as blanks). `element` holds the kind's
  /// LMTypeNames name; kinds without a name in the reader's element table (lmPlus, lmUserDef
  /// and values above 9, which another reader takes for lmCross) get an extra attribute `kind`
  /// with their ordinal, which the reader prefers to `element`. Values that have no form
  /// in the file are written as the reader's default: a non-finite number as 0, a Time that is
  /// not finite or outside the years 1..9999 as an empty date (read back as 0).
  void WriteLandMarksToOpenXMLFile(TTextFile& F, bool Declaration, std::string_view DataID) const;

 private:
  // Raises when the list may not change now (inside an lmaRemove event).
  void CheckChangeAllowed() const;
  // Asks OnLandMarkAction; true when allowed.
  bool Ask(TLandMarkAction Action, const TLandMark& LandMark);
  // Appends a landmark with the capacity rule (no event, no repaint).
  void Append(const TLandMark& LandMark);
  // Appends an empty landmark with the capacity rule and returns it, to be filled in place.
  TLandMark& AppendEmpty();
  // Makes room for one more landmark by the capacity rule.
  void GrowForOneMore();
  // Adds a candidate: asks, appends and repaints.
  void AddCandidate(const TLandMark& Candidate);
  // The landmark default at a position.
  TLandMark DefaultAt(double Lat, double Long, double Altitude) const;
  // Sets the capacity (storage for at least n landmarks); raises "insufficient memory".
  void SetCapacity(std::int32_t n);
  // Discards every landmark: count 0, capacity 1000. The memory of a large list is given back
  // unless KeepMemory (a load, which is about to fill the list again, keeps it).
  void ClearStorage(bool KeepMemory = false);
  // Removes landmark i (1-based) by moving the last one into its slot.
  void RemoveByMovingLast(std::int32_t i);
  // Brings the position and class of the record in slot (0-based) into Positions/Classes.
  void SyncPlace(std::size_t slot);
  // Keeps the first n landmarks (n <= count).
  void Truncate(std::size_t n);
  // The shared body of the radius, rectangle and class removals.
  template <class Pred>
  std::int32_t RemoveMarked(Pred inArea);
  [[noreturn]] void RaiseInsufficientMemory() const;

  using TRecords = std::vector<TLandMark, TRecordAllocator<TLandMark>>;
  TRecords FLandMarks;                        // size = count
  std::vector<TLandMarkPosition> FPositions;  // size = count, FLandMarks' positions
  std::vector<std::uint8_t> FClasses;         // size = count, FLandMarks' classes
  // Counts every change of FPositions and FClasses; the last window count and the grid.
  std::uint64_t FPlacesRevision = 0;
  struct TWindowCount {
    TCornerArray Corners;
    std::array<bool, 256> Visible{};
    std::uint64_t Revision = 0;
    std::int64_t Inside = -1;  // -1: none yet
  };
  mutable TWindowCount FLastCount;
  mutable TLandMarkGrid FGrid;
  mutable std::uint64_t FGridRevision = 0;
  std::int32_t FCapacity = 0;
  TLandMark FDefaultLM;
  std::array<bool, 256> FLMClassVisible{};
  std::int32_t FLMRandSampleLimit = 20000;
  std::int32_t FHighLM = 0;
  TColor FHighLMColFG = 0xFF0000;
  TColor FHighLMColBG = 0x00FFFF;
  bool FHighLMTrans = false;
  TLandMarkActionEvent FOnLMAction;
  TOwnerLink FLink;
  TObject* FSender = nullptr;
  bool FRemovalAsking = false;  // inside OnLandMarkAction for an lmaRemove
};

}  // namespace vek
