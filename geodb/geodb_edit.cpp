// Changing stored items in place: deleting an entry and rewriting its descriptive fields.

#include <vek/geodb/geodb.h>
#include <vek/geodb/record_codec.h>

#include <bit>

#include "database_files.h"
#include "item_record.h"

namespace vek {
namespace {

// Compares the bit patterns of the four bounds, so any change of bits counts as moved, even
// between values that compare equal as numbers.
bool SameBox(const TgdbData& a, const TgdbData& b) {
  return std::bit_cast<std::uint32_t>(a.LatLow) == std::bit_cast<std::uint32_t>(b.LatLow) &&
         std::bit_cast<std::uint32_t>(a.LatHigh) == std::bit_cast<std::uint32_t>(b.LatHigh) &&
         std::bit_cast<std::uint32_t>(a.LongLow) == std::bit_cast<std::uint32_t>(b.LongLow) &&
         std::bit_cast<std::uint32_t>(a.LongHigh) == std::bit_cast<std::uint32_t>(b.LongHigh);
}

}  // namespace

// DbEntry is 1-based. Out-of-range entries, and a database without an item file, are ignored.
void TGeoDB::DeleteData(std::int32_t DbEntry) {
  if (FNameGDS.empty() || DbEntry < 1 || DbEntry > NumEntries()) return;
  TAccess access(*this, "DeleteData", true, &DbEntry);
  const std::int32_t m = NumEntries();
  const auto r = static_cast<std::size_t>(DbEntry - 1);
  // The last record moves into the gap, then the file is cut after its new last record, through
  // the journal: a crash in between is finished by the next open.
  try {
    // With m = 5 and DbEntry 2, record 1 gets the last record's data and the file is cut to 4
    // records. With DbEntry 5, the record is -1 and only the cut happens.
    ChangeItemFile({DbEntry == m ? -1 : static_cast<std::int32_t>(r), m - 1, FSumData.back()});
  } catch (...) {
    // Drops the held streams, so the next operation opens the files again.
    ReleaseHeldFiles();
    throw;
  }
  // Mirrors the file change in memory. When DbEntry is m, r is the last slot, so this is a
  // self-assignment followed by the removal.
  FSumData[r] = FSumData.back();
  FSumData.pop_back();
  RemoveIndexEntries(DbEntry);
  RenumberIndexEntries(m - 1, DbEntry - 1);
  SaveIndexesUnlessLazy();
}

void TGeoDB::UpdateBasicData(std::int32_t DbEntry, const TgdbData& GdbData) {
  if (FNameGDS.empty() || DbEntry < 1 || DbEntry > NumEntries()) return;
  TAccess access(*this, "UpdateBasicData", true, &DbEntry);
  const auto r = static_cast<std::size_t>(DbEntry - 1);
  TgdbData rec = FSumData[r];
  rec.Name = gdb::PaddedName(GdbData.Name);
  rec.Altitude = GdbData.Altitude;
  rec.ClassFlag = GdbData.ClassFlag;
  rec.Tag = GdbData.Tag;
  rec.Date = GdbData.Date;
  rec.StateFlag = GdbData.StateFlag;
  // A BLOB takes all four bounds. A town takes a point from the low bounds. Other kinds keep their
  // stored box.
  if (rec.ItemKind == TgdbItem::gitBLOB) {
    rec.LatLow = GdbData.LatLow;
    rec.LatHigh = GdbData.LatHigh;
    rec.LongLow = GdbData.LongLow;
    rec.LongHigh = GdbData.LongHigh;
  } else if (rec.ItemKind == TgdbItem::gitTown) {
    rec.LatLow = rec.LatHigh = GdbData.LatLow;
    rec.LongLow = rec.LongHigh = GdbData.LongLow;
  }
  // Checked before anything is written, so the file is never touched when the check fails.
  CheckFinite("UpdateBasicData", rec, {});
  try {
    // The item count is unchanged, so only the one record is rewritten.
    ChangeItemFile({static_cast<std::int32_t>(r), NumEntries(), rec});
  } catch (...) {
    ReleaseHeldFiles();
    throw;
  }
  // Compared before FSumData is overwritten. The indexes change only when the box moved.
  const bool moved = !SameBox(rec, FSumData[r]);
  FSumData[r] = rec;
  if (moved) {
    RemoveIndexEntries(DbEntry);
    AppendToIndexes(DbEntry, rec);
    SaveIndexesUnlessLazy();
  }
}

}  // namespace vek
