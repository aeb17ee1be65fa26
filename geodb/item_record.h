#pragma once
// Inside the database component: building the record of an item from the arguments of an add.

#include <vek/geodb/records.h>

namespace vek::gdb {

/// The name as stored: the 59 name bytes filled with spaces, then the name's bytes over them.
TgdbName PaddedName(const TgdbName& name);

/// A record from the arguments of an add (ItemId 0, BlobOffset -1, no count yet).
TgdbData BasicRecord(const TgdbName& Name, TgdbItem ItemKind, bool ClosedLine, std::uint8_t ClassNumber, TDateTime Date,
                     std::int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                     std::int32_t UserTag);

}  // namespace vek::gdb
