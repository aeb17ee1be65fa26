/*
 * Checks item records, header and the five indexes read from a database's files against the
 * invariants of the format, and optionally repairs them. Examine runs in a fixed order: header
 * size, a partial last record, repeated last records, damaged records, HighestID, and then each
 * index. Each finding becomes a text line, and each repair sets a flag in TExamination.
 * DamagedRecords judges each record alone with RecordFault, then marks repeated IDs among the
 * valid ones. IndexProblem compares each index with the items, and a rebuild uses BuildItemIdIndex
 * or BuildLLIndex. Damaged records are only reported here and stay in the items.
 */
#include "database_examination.h"

#include <vek/geodb/record_codec.h>

#include <algorithm>
#include <bit>

namespace vek::gdb {
namespace {

// Record-level findings beyond this many are counted, not listed.
constexpr std::size_t kMaxListedRecordFindings = 20;

std::string Num(std::int64_t v) { return std::to_string(v); }

// Compares the records in the form EncodeGdbData writes, so they match only when their file bytes
// would be identical.
bool SameBytes(const TgdbData& a, const TgdbData& b) {
  std::uint8_t ea[gdbDataSize], eb[gdbDataSize];
  EncodeGdbData(a, ea);
  EncodeGdbData(b, eb);
  return std::equal(std::begin(ea), std::end(ea), std::begin(eb));
}

// Bitwise, so a NaN key matches a NaN edge, which == would reject, while +0 and −0 count as
// different.
bool SameKey(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The first disagreement of an index with the items, or "" when it is consistent: its length,
// every record number once, each key equal to its record's field, the keys in order.
template <typename Entry, typename KeyMatches, typename InOrder>
std::string IndexProblem(const std::vector<Entry>& ix, std::int64_t trailingBytes, std::size_t n, KeyMatches keyMatches,
                         InOrder inOrder) {
  // The length is checked first, so the loop below reads no entry or record past n; trailing bytes
  // mean a partial entry.
  if (ix.size() != n) return Num(static_cast<std::int64_t>(ix.size())) + " entries for " + Num(n) + " items";
  if (trailingBytes != 0) return Num(trailingBytes) + " bytes after the last whole entry";
  std::vector<std::uint8_t> seen(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t r = ix[i].index;
    // The range is checked before seen and before keyMatches, which indexes items by this number.
    if (r < 0 || static_cast<std::size_t>(r) >= n)
      return "entry " + Num(i + 1) + " refers to record " + Num(r) + ", which does not exist";
    // The post-increment tests the old count, so the first sighting passes and the second is
    // reported; with n entries each seen once, the index is a permutation of the records.
    if (seen[static_cast<std::size_t>(r)]++) return "record " + Num(r) + " appears twice";
    if (!keyMatches(ix[i])) return "the key of entry " + Num(i + 1) + " differs from its record";
    // Only neighbours are compared, with a non-strict order, so equal keys pass in any record
    // order.
    if (i > 0 && !inOrder(ix[i - 1], ix[i])) return "entries " + Num(i) + " and " + Num(i + 1) + " are out of order";
  }
  return "";
}

}  // namespace

// Ties in ID are ordered by record number, so the result depends only on the items.
std::vector<TIxItemIDRec> BuildItemIdIndex(const std::vector<TgdbData>& items) {
  std::vector<TIxItemIDRec> ix(items.size());
  for (std::size_t r = 0; r < items.size(); ++r) ix[r] = {items[r].ItemId, static_cast<std::int32_t>(r)};
  std::sort(ix.begin(), ix.end(), IdEntryLess);
  return ix;
}

// ixNo picks the box edge by way of EdgeOf; LLEntryLess sorts NaN edges last, and equal keys by
// record number.
std::vector<TIxLLRec> BuildLLIndex(const std::vector<TgdbData>& items, int ixNo) {
  std::vector<TIxLLRec> ix(items.size());
  for (std::size_t r = 0; r < items.size(); ++r) ix[r] = {EdgeOf(items[r], ixNo), static_cast<std::int32_t>(r)};
  std::sort(ix.begin(), ix.end(), LLEntryLess);
  return ix;
}

// The product is formed in 64 bits so that a large NumPoints cannot overflow; a negative count or
// Size gives −1, which callers treat as not fitting.
std::int64_t PayloadBytes(const TgdbData& d) {
  if (IsPolygonKind(d.ItemKind)) return d.NumPoints < 0 ? -1 : std::int64_t{d.NumPoints} * gdbPointSize;
  if (d.ItemKind == TgdbItem::gitBLOB) return d.Size < 0 ? -1 : gdbMetaInfoSize + d.Size;
  return 0;
}

bool PayloadInside(const TgdbData& d, std::int64_t dataFileSize) {
  // Offset −1 means no payload, which is accepted for every kind except a BLOB.
  if (d.BlobOffset == -1) return d.ItemKind != TgdbItem::gitBLOB;
  // An offset inside the header area is rejected whatever the size.
  if (d.BlobOffset < gdbSystemDataSize) return false;
  const std::int64_t bytes = PayloadBytes(d);
  return bytes >= 0 && std::int64_t{d.BlobOffset} + bytes <= dataFileSize;
}

// The checks run in this order and the first one that fails is returned, so a record with several
// faults reports only one.
TRecordFault RecordFault(const TgdbData& d, std::int64_t dataFileSize) {
  if (!IsKnownItemKind(d.ItemKind)) return TRecordFault::unknownKind;
  if (d.ItemId <= 0) return TRecordFault::idNotPositive;
  if (d.Name.Len > sizeof d.Name.Data) return TRecordFault::nameTooLong;
  for (float edge : {d.LatLow, d.LatHigh, d.LongLow, d.LongHigh})
    if (!std::isfinite(edge)) return TRecordFault::edgeNotFinite;
  // Only towns, and polygon kinds that have points, must have low ≤ high; other kinds may hold any
  // finite box.
  const bool boxFromPoints = d.ItemKind == TgdbItem::gitTown || (IsPolygonKind(d.ItemKind) && d.NumPoints > 0);
  if (boxFromPoints && (d.LatLow > d.LatHigh || d.LongLow > d.LongHigh)) return TRecordFault::boxInverted;
  if (!PayloadInside(d, dataFileSize)) return TRecordFault::payloadOutside;
  return TRecordFault::none;
}

namespace {

std::string FaultText(TRecordFault fault, const TgdbData& d, std::int64_t dataFileSize) {
  switch (fault) {
    case TRecordFault::none:
    // The duplicate text needs the owning record, which this function does not get, so DamageText
    // uses DuplicateIdText for it.
    case TRecordFault::duplicateId:  // needs the owner: DuplicateIdText
      return "";
    case TRecordFault::unknownKind:
      return "unknown item kind " + Num(static_cast<int>(d.ItemKind));
    case TRecordFault::idNotPositive:
      return "item ID " + Num(d.ItemId) + " is not positive";
    case TRecordFault::nameTooLong:
      return "name length " + Num(d.Name.Len) + " is above 59";
    case TRecordFault::edgeNotFinite:
      return "its box has an edge that is not a finite number";
    case TRecordFault::boxInverted:
      return "its box is inverted";
    case TRecordFault::payloadOutside:
      break;
  }
  return "its data (offset " + Num(d.BlobOffset) + ", " + Num(PayloadBytes(d)) +
         " bytes) lies outside the data file (" + Num(dataFileSize) + " bytes)";
}

}  // namespace

std::string RecordProblem(const TgdbData& d, std::int64_t dataFileSize) {
  return FaultText(RecordFault(d, dataFileSize), d, dataFileSize);
}

std::string DuplicateIdText(std::int32_t id, std::size_t owner) {
  // owner + 1 matches the 1-based entry numbers used in all findings.
  return "item ID " + Num(id) + " also belongs to entry " + Num(static_cast<std::int64_t>(owner) + 1);
}

std::vector<TDamagedRecord> DamagedRecords(const std::vector<TgdbData>& items, std::int64_t dataFileSize) {
  std::vector<TRecordFault> faults(items.size());
  std::vector<std::size_t> owners(items.size());
  for (std::size_t r = 0; r < items.size(); ++r) faults[r] = RecordFault(items[r], dataFileSize);
  // Among valid records with the same ID the first keeps it.
  std::vector<TIxItemIDRec> byId;
  for (std::size_t r = 0; r < items.size(); ++r)
    if (faults[r] == TRecordFault::none) byId.push_back({items[r].ItemId, static_cast<std::int32_t>(r)});
  std::sort(byId.begin(), byId.end(), IdEntryLess);
  // first marks the start of each run of equal IDs. Example: valid records 2, 5 and 7 with ID 10
  // sort as (10,2),(10,5),(10,7); records 5 and 7 become duplicateId, with owner 2.
  for (std::size_t i = 1, first = 0; i < byId.size(); ++i) {
    if (byId[i].ItemID != byId[first].ItemID) {
      first = i;
      continue;
    }
    const auto r = static_cast<std::size_t>(byId[i].index);
    faults[r] = TRecordFault::duplicateId;
    owners[r] = static_cast<std::size_t>(byId[first].index);
  }
  std::vector<TDamagedRecord> damaged;
  for (std::size_t r = 0; r < items.size(); ++r)
    if (faults[r] != TRecordFault::none) damaged.push_back({r, faults[r], owners[r]});
  return damaged;
}

std::string DamageText(const TDamagedRecord& damaged, const std::vector<TgdbData>& items, std::int64_t dataFileSize) {
  // damaged.record must index the same items that DamagedRecords was given.
  const TgdbData& d = items[damaged.record];
  return damaged.fault == TRecordFault::duplicateId ? DuplicateIdText(d.ItemId, damaged.idOwner)
                                                    : FaultText(damaged.fault, d, dataFileSize);
}

std::int64_t ReferencedDataEnd(const std::vector<TgdbData>& items) {
  std::int64_t end = gdbSystemDataSize;
  for (const TgdbData& d : items) {
    const std::int64_t bytes = PayloadBytes(d);
    const bool hasPayload = IsPolygonKind(d.ItemKind) || d.ItemKind == TgdbItem::gitBLOB;
    // Offset −1, offsets inside the header and negative counts are skipped; the end is not limited
    // by the current file size.
    if (hasPayload && d.BlobOffset >= gdbSystemDataSize && bytes >= 0)
      end = std::max(end, std::int64_t{d.BlobOffset} + bytes);
  }
  return end;
}

TExamination Examine(TContents& c, TRepair mode) {
  TExamination ex;
  const bool repair = mode != TRepair::none;
  // The repair text is added only when repairing and when one is given; nullptr marks a finding
  // that is only reported. Example: "…; rebuilt in memory only".
  auto note = [&](std::string text, const char* repairText) {
    if (repair && repairText) {
      text.append("; ").append(repairText);
      if (mode == TRepair::inMemory) text.append(" in memory only");
    }
    ex.findings.push_back(std::move(text));
  };
  std::vector<TgdbData>& items = c.items;

  if (c.headerBytes < gdbSystemDataSize) {
    note("data file: the header is incomplete (" + Num(c.headerBytes) + " of 260 bytes)", "completed");
    // Only the flag is set here; the header contents are not changed by this function.
    ex.headerCompleted = repair;
  }
  if (c.itemTrailingBytes != 0) {
    note("item file: " + Num(c.itemTrailingBytes) + " bytes after the last whole record (an add that never finished)",
         "rolled back");
    if (repair) {
      // Only the count is reset; items is not changed by this step.
      c.itemTrailingBytes = 0;
      ex.incompleteRecordCut = true;
    }
  }

  // A deletion writes the last record over the deleted one, then cuts the last record off; a
  // crash in between leaves the last record twice. (Repeated copies at the end go the same way:
  // they are byte for byte the same record.)
  for (bool repeated = true; repeated && items.size() >= 2;) {
    // Without a repair, repeated stays false, so the copy is reported once; with a repair, the
    // last record is popped and the search repeats until the last record is unique or fewer than
    // two remain.
    repeated = false;
    const TgdbData& last = items.back();
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
      // The ID comparison is a cheap filter before both records are encoded.
      if (items[k].ItemId != last.ItemId || !SameBytes(items[k], last)) continue;
      note("item file: the last record repeats entry " + Num(k + 1) + " (an interrupted deletion)", "finished");
      if (repair) {
        items.pop_back();
        ex.interruptedDeletionFinished = true;
        repeated = true;
      }
      break;
    }
  }

  // Taken after the deletion repair, so the indexes are checked against the shortened items.
  const std::size_t n = items.size();
  const std::vector<TDamagedRecord> damaged = DamagedRecords(items, c.dataFileSize);
  // At most 20 records are listed. Example: 25 damaged records give 20 lines, then "5 more damaged
  // entries", then "25 entries cannot be valid".
  for (std::size_t i = 0; i < damaged.size() && i < kMaxListedRecordFindings; ++i)
    note("entry " + Num(damaged[i].record + 1) + ": " + DamageText(damaged[i], items, c.dataFileSize), nullptr);
  if (damaged.size() > kMaxListedRecordFindings)
    note(Num(static_cast<std::int64_t>(damaged.size() - kMaxListedRecordFindings)) + " more damaged entries", nullptr);
  if (!damaged.empty())
    note(Num(static_cast<std::int64_t>(damaged.size())) + " entries cannot be valid (check --repair sets them aside)",
         nullptr);

  // HighestID: raised by the IDs of valid records only (a record of junk must not use up IDs).
  std::int32_t highestValid = 0;
  // Duplicate-ID records pass RecordFault here, but their ID equals their owner's, so they cannot
  // change the maximum.
  for (const TgdbData& d : items)
    if (RecordFault(d, c.dataFileSize) == TRecordFault::none) highestValid = std::max(highestValid, d.ItemId);
  // HighestID is only ever raised, never lowered.
  if (highestValid > c.header.HighestID) {
    note("header: HighestID " + Num(c.header.HighestID) + " is below the highest stored item ID " + Num(highestValid),
         "raised");
    if (repair) {
      c.header.HighestID = highestValid;
      ex.highestIdRaised = true;
    }
  }

  // The indexes.
  const std::string problem0 = IndexProblem(
      c.ix0, c.ixTrailingBytes[0], n, [&](const TIxItemIDRec& e) { return e.ItemID == items[e.index].ItemId; },
      [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID <= b.ItemID; });
  // Index 0 accepts equal neighbouring IDs because its order test is ≤; keyMatches reads
  // items[e.index] only after IndexProblem has checked the range.
  if (!problem0.empty()) {
    note("index 0 (item ID): " + problem0, "rebuilt");
    if (repair) {
      c.ix0 = BuildItemIdIndex(items);
      ex.indexRebuilt[0] = true;
    }
  }
  for (int k = 1; k <= 4; ++k) {
    std::vector<TIxLLRec>& ix = c.ixLL[static_cast<std::size_t>(k - 1)];
    // Index k lives in ixLL[k − 1] with its trailing bytes in ixTrailingBytes[k]; the order test
    // !LLKeyLess(b, a) is a ≤ b with NaN last, so NaN after NaN passes.
    const std::string problem = IndexProblem(
        ix, c.ixTrailingBytes[static_cast<std::size_t>(k)], n,
        [&](const TIxLLRec& e) { return SameKey(e.LLValue, EdgeOf(items[e.index], k)); },
        [](const TIxLLRec& a, const TIxLLRec& b) { return !LLKeyLess(b.LLValue, a.LLValue); });
    if (problem.empty()) continue;
    note("index " + Num(k) + " (" + std::string(kIndexNames[static_cast<std::size_t>(k)]) + "): " + problem, "rebuilt");
    if (repair) {
      // The rebuild covers all current items, damaged records included.
      ix = BuildLLIndex(items, k);
      ex.indexRebuilt[static_cast<std::size_t>(k)] = true;
    }
  }

  return ex;
}

}  // namespace vek::gdb
