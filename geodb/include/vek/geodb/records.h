#pragma once
// The records of the geographic database files and the small functions on them.
//
// A database is seven files sharing one base name:
//   base.vekgds   item file: one TgdbData (120 bytes) per item, no header
//   base.vekgdd   data file: TgdbSystemData (260 bytes), then the payloads of the items
//   base.vekgi0   item-ID index: TIxItemIDRec entries sorted by ItemID
//   base.vekgi1..4  bounding-box indexes: TIxLLRec entries sorted by LatLow, LatHigh, LongLow, LongHigh
// All numbers are little-endian; string[N] fields are ShortString<N> in Windows-1252. The structs
// below have exactly the sizes and offsets of the stored records; record_codec.h reads and writes
// them byte for byte.

#include <vek/geodb/export.h>
#include <vek/support/short_string.h>
#include <vek/support/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vek {

/// Kind of a database item (one byte, the ordinals are stored).
enum class TgdbItem : std::uint8_t {
  gitBorder = 0,
  gitTown = 1,
  gitCity = 2,
  gitLake = 3,
  gitRiver = 4,
  gitRoad = 5,
  gitRoute = 6,
  gitBLOB = 7,
  gitUndefined = 8,
};

/// Number of item kinds (valid ordinals are 0 .. gdbItemCount - 1).
inline constexpr int gdbItemCount = 9;

/// Display names of the item kinds, indexed by the ordinal of TgdbItem.
inline constexpr std::array<std::string_view, gdbItemCount> GDB_ITEMNAMES = {
    "Border", "Town", "City", "Lake", "River", "Road", "Route", "BLOB", "Undefined"};

/// True for the kinds whose payload is a list of points (border, city, lake, river, road, route).
constexpr bool IsPolygonKind(TgdbItem kind) {
  switch (kind) {
    case TgdbItem::gitBorder:
    case TgdbItem::gitCity:
    case TgdbItem::gitLake:
    case TgdbItem::gitRiver:
    case TgdbItem::gitRoad:
    case TgdbItem::gitRoute:
      return true;
    default:
      return false;
  }
}

/// True when the byte is the ordinal of a TgdbItem (a damaged file may hold others).
constexpr bool IsKnownItemKind(TgdbItem kind) { return static_cast<std::uint8_t>(kind) < gdbItemCount; }

/// The display name of a kind; "?" for an ordinal that names no kind.
constexpr std::string_view ItemKindName(TgdbItem kind) {
  return IsKnownItemKind(kind) ? GDB_ITEMNAMES[static_cast<std::size_t>(kind)] : std::string_view("?");
}

/// Name of an item: string[59].
using TgdbName = ShortString<59>;

/// A position as two Singles: degrees, latitude positive north, longitude positive east (8 bytes).
struct TSCoords {
  float Latit = 0;
  float Longit = 0;
  friend bool operator==(const TSCoords&, const TSCoords&) = default;
};

/// The points of a polygon item, in order.
using TgdbPolygon = std::vector<TSCoords>;

/// A position with height, three Doubles (24 bytes); for callers' use, stored in no file.
struct TPositionData {
  double Latit = 0;
  double Longit = 0;
  double Height = 0;
};

/// The header of a database: bytes 0..259 of the data file.
struct TgdbSystemData {
  std::int32_t HighestID = 0;           ///< highest item ID handed out; the next item gets HighestID + 1
  std::int32_t DBVersion = 4;           ///< format version (4 for every database created here; never checked)
  ShortString<60> Description;          ///< free text, at most 60 characters
  std::uint8_t DescriptionPad[3] = {};  ///< unused bytes after the description field
  std::int32_t Revision = 0;            ///< revision number set by the user
  std::uint8_t Reserved[184] = {};      ///< unused; zero in a new database, carried along otherwise
};

/// One item record: a record of the item file and the in-memory summary of an item (120 bytes).
struct TgdbData {
  std::int32_t ItemId = 0;                     ///< unique item ID, from 1 up
  TgdbName Name;                               ///< item name; the stored name bytes after the text are spaces
  float Altitude = 0;                          ///< altitude given by the caller
  std::uint8_t ClassFlag = 0;                  ///< class number given by the caller
  std::uint8_t Pad69[3] = {};                  ///< padding (any content)
  std::int32_t Tag = 0;                        ///< user tag given by the caller
  std::int32_t BlobOffset = -1;                ///< byte offset of the payload in the data file; -1: none
  TDateTime Date = 0;                          ///< item date
  std::int32_t StateFlag = 0;                  ///< state word of the caller, never interpreted
  float LatLow = 0;                            ///< southern edge of the bounding box, degrees
  float LatHigh = 0;                           ///< northern edge, degrees
  float LongLow = 0;                           ///< western edge, degrees
  float LongHigh = 0;                          ///< eastern edge, degrees
  TgdbItem ItemKind = TgdbItem::gitUndefined;  ///< kind of item
  std::uint8_t Pad109[3] = {};                 ///< padding (any content)
  union {
    std::int32_t NumPoints = 0;  ///< polygon kinds: number of points
    std::int32_t Size;           ///< gitBLOB: size of the BLOB content in bytes
  };
  bool Closed = false;          ///< polygon kinds: the points form a closed outline
  std::uint8_t Pad117[3] = {};  ///< padding (any content)
};

/// The meta information stored in front of every BLOB's content (1024 bytes).
struct TMetaInfo {
  ShortString<255> Keywords;
  ShortString<127> Caption;
  ShortString<127> FilePath;  ///< the path of the file the BLOB was read from
  ShortString<255> Descriptor;
  ShortString<255> Comment;
};

/// Names of the five fields of TMetaInfo, in their order.
enum class TMetaItem : std::uint8_t { miKwd = 0, miCaption = 1, miFilePath = 2, miDescriptor = 3, miComment = 4 };

/// An entry of the item-ID index (8 bytes): the ID and the 0-based record number of the item.
struct TIxItemIDRec {
  std::int32_t ItemID = 0;
  std::int32_t index = 0;
  friend bool operator==(const TIxItemIDRec&, const TIxItemIDRec&) = default;
};

/// An entry of a bounding-box index (8 bytes): one edge of the item's box and its record number.
struct TIxLLRec {
  float LLValue = 0;
  std::int32_t index = 0;
  friend bool operator==(const TIxLLRec&, const TIxLLRec&) = default;
};

// The stored layouts.
static_assert(sizeof(TSCoords) == 8 && offsetof(TSCoords, Longit) == 4);
static_assert(sizeof(TPositionData) == 24);
static_assert(sizeof(TgdbSystemData) == 260);
static_assert(offsetof(TgdbSystemData, DBVersion) == 4 && offsetof(TgdbSystemData, Description) == 8 &&
              offsetof(TgdbSystemData, Revision) == 72 && offsetof(TgdbSystemData, Reserved) == 76);
static_assert(sizeof(TgdbData) == 120);
static_assert(offsetof(TgdbData, Name) == 4 && offsetof(TgdbData, Altitude) == 64 &&
              offsetof(TgdbData, ClassFlag) == 68 && offsetof(TgdbData, Tag) == 72 &&
              offsetof(TgdbData, BlobOffset) == 76 && offsetof(TgdbData, Date) == 80 &&
              offsetof(TgdbData, StateFlag) == 88 && offsetof(TgdbData, LatLow) == 92 &&
              offsetof(TgdbData, LatHigh) == 96 && offsetof(TgdbData, LongLow) == 100 &&
              offsetof(TgdbData, LongHigh) == 104 && offsetof(TgdbData, ItemKind) == 108 &&
              offsetof(TgdbData, NumPoints) == 112 && offsetof(TgdbData, Size) == 112 &&
              offsetof(TgdbData, Closed) == 116);
static_assert(sizeof(TMetaInfo) == 1024);
static_assert(offsetof(TMetaInfo, Caption) == 256 && offsetof(TMetaInfo, FilePath) == 384 &&
              offsetof(TMetaInfo, Descriptor) == 512 && offsetof(TMetaInfo, Comment) == 768);
static_assert(sizeof(TIxItemIDRec) == 8 && offsetof(TIxItemIDRec, index) == 4);
static_assert(sizeof(TIxLLRec) == 8 && offsetof(TIxLLRec, index) == 4);
static_assert(std::is_standard_layout_v<TgdbData> && std::is_standard_layout_v<TgdbSystemData> &&
              std::is_standard_layout_v<TMetaInfo>);

/// Bytes of the stored records.
inline constexpr std::int64_t gdbSystemDataSize = 260;
inline constexpr std::int64_t gdbDataSize = 120;
inline constexpr std::int64_t gdbMetaInfoSize = 1024;
inline constexpr std::int64_t gdbIndexEntrySize = 8;
inline constexpr std::int64_t gdbPointSize = 8;

/// Resets a record: the 59 name bytes to spaces and the name length to 0; BlobOffset -1; ItemId,
/// ClassFlag, Tag 0; ItemKind gitUndefined; Closed false; Date the current local date and time;
/// StateFlag, the four box edges and Altitude 0. NumPoints/Size and the padding are left as they were.
VEK_GEODB_EXPORT void ClearGdbData(TgdbData& Data);

/// Sets the length of each of the five strings to 0; their other bytes are left as they were.
VEK_GEODB_EXPORT void ClearMetaInfo(TMetaInfo& MetaInfo);

/// The position of a town, or the south-west corner of any other item: (LatLow, LongLow).
VEK_GEODB_EXPORT TSCoords ExtractLocation(const TgdbData& Data);

}  // namespace vek
