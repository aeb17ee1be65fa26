#pragma once
// Byte-exact little-endian reading and writing of the database records (records.h), independent
// of the host's byte order and of the alignment of the buffers. Every Encode writes exactly the
// record's stored size into out; every Decode reads exactly that many bytes from in. Padding and
// unused bytes are carried as they are in the structs, so a decoded record encodes to the same bytes
// (except a Boolean byte other than 0 and 1, which reads as true and is written as 1).

#include <vek/geodb/export.h>
#include <vek/geodb/records.h>

#include <cstdint>

namespace vek {

/// 260 bytes.
VEK_GEODB_EXPORT void EncodeSystemData(const TgdbSystemData& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TgdbSystemData DecodeSystemData(const std::uint8_t* in);

/// 120 bytes.
VEK_GEODB_EXPORT void EncodeGdbData(const TgdbData& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TgdbData DecodeGdbData(const std::uint8_t* in);

/// 1024 bytes.
VEK_GEODB_EXPORT void EncodeMetaInfo(const TMetaInfo& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TMetaInfo DecodeMetaInfo(const std::uint8_t* in);

/// 8 bytes each.
VEK_GEODB_EXPORT void EncodeSCoords(const TSCoords& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TSCoords DecodeSCoords(const std::uint8_t* in);
VEK_GEODB_EXPORT void EncodeIxItemID(const TIxItemIDRec& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TIxItemIDRec DecodeIxItemID(const std::uint8_t* in);
VEK_GEODB_EXPORT void EncodeIxLL(const TIxLLRec& rec, std::uint8_t* out);
VEK_GEODB_EXPORT TIxLLRec DecodeIxLL(const std::uint8_t* in);

}  // namespace vek
