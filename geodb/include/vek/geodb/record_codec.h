#pragma once
// Byte-exact little-endian reading and writing of the database records (records.h), independent
// of the host's byte order and of the alignment of the buffers. Every Encode writes exactly the
// record's stored size into out; every Decode reads exactly that many bytes from in. Padding and
// unused bytes are carried as they are in the structs, so a decoded record encodes to the same bytes
// (except a Boolean byte other than 0 and 1, which reads as true and is written as 1).

#include <vek/geodb/records.h>

#include <cstdint>

namespace vek {

/// 260 bytes.
void EncodeSystemData(const TgdbSystemData& rec, std::uint8_t* out);
TgdbSystemData DecodeSystemData(const std::uint8_t* in);

/// 120 bytes.
void EncodeGdbData(const TgdbData& rec, std::uint8_t* out);
TgdbData DecodeGdbData(const std::uint8_t* in);

/// 1024 bytes.
void EncodeMetaInfo(const TMetaInfo& rec, std::uint8_t* out);
TMetaInfo DecodeMetaInfo(const std::uint8_t* in);

/// 8 bytes each.
void EncodeSCoords(const TSCoords& rec, std::uint8_t* out);
TSCoords DecodeSCoords(const std::uint8_t* in);
void EncodeIxItemID(const TIxItemIDRec& rec, std::uint8_t* out);
TIxItemIDRec DecodeIxItemID(const std::uint8_t* in);
void EncodeIxLL(const TIxLLRec& rec, std::uint8_t* out);
TIxLLRec DecodeIxLL(const std::uint8_t* in);

}  // namespace vek
