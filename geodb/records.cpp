/*
 * Resets item and meta records in place and gives an item's location from its bounding box. Only
 * the listed fields are changed; padding, the point count and string bytes past the length keep
 * what they held.
 */
#include <vek/geodb/records.h>
#include <vek/support/date_time.h>

#include <cstring>

namespace vek {

void ClearGdbData(TgdbData& Data) {
  // The spaces come first, so a cleared record encodes its name as 59 spaces.
  std::memset(Data.Name.Data, ' ', sizeof Data.Name.Data);
  Data.Name.Len = 0;
  Data.BlobOffset = -1;
  Data.ItemId = 0;
  Data.ClassFlag = 0;
  Data.Tag = 0;
  Data.ItemKind = TgdbItem::gitUndefined;
  Data.Closed = false;
  Data.Date = Now();
  Data.StateFlag = 0;
  Data.LatLow = 0;
  Data.LatHigh = 0;
  Data.LongLow = 0;
  Data.LongHigh = 0;
  Data.Altitude = 0;
}

void ClearMetaInfo(TMetaInfo& MetaInfo) {
  MetaInfo.Keywords.Len = 0;
  MetaInfo.Caption.Len = 0;
  MetaInfo.FilePath.Len = 0;
  MetaInfo.Descriptor.Len = 0;
  MetaInfo.Comment.Len = 0;
}

TSCoords ExtractLocation(const TgdbData& Data) { return {Data.LatLow, Data.LongLow}; }

}  // namespace vek
