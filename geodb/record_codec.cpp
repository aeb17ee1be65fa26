/*
 * Writes and reads each stored record field by field at fixed byte offsets, building every integer
 * from single bytes so that neither the host's byte order nor the buffer's alignment matters.
 * Floats and doubles travel as bit patterns through the 32-bit helpers, and a double is two 32-bit
 * halves, low half first. Strings and padding are copied byte for byte, including the bytes past a
 * string's length.
 */
#include <vek/geodb/record_codec.h>

#include <bit>
#include <cstring>

namespace vek {
namespace {

// Least significant byte first: 0x11223344 is stored as 44 33 22 11.
void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Each byte is widened to uint32_t before it is shifted, so p[3] << 24 is not computed in signed
// int; the bytes 44 33 22 11 give 0x11223344.
std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Signed values go through their unsigned form, so -1 is stored as FF FF FF FF and reads back as
// -1.
void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }
// bit_cast moves the float's bits unchanged: 1.0f is 0x3F800000 and is stored as 00 00 80 3F, and
// NaN payloads and -0.0 survive a round trip.
void PutF32(std::uint8_t* p, float v) { PutU32(p, std::bit_cast<std::uint32_t>(v)); }
float GetF32(const std::uint8_t* p) { return std::bit_cast<float>(GetU32(p)); }

// The low 32 bits go first and the high 32 bits follow, which gives the double's 8-byte
// little-endian order.
void PutF64(std::uint8_t* p, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  PutU32(p, static_cast<std::uint32_t>(u));
  PutU32(p + 4, static_cast<std::uint32_t>(u >> 32));
}

// The high half is widened to 64 bits before the shift by 32, so it cannot be lost in 32-bit
// arithmetic.
double GetF64(const std::uint8_t* p) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(GetU32(p)) | static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
}

// A string[N] is its length byte and N data bytes, exactly as held in the struct.
template <std::size_t N>
void PutShort(std::uint8_t* p, const ShortString<N>& s) {
  // The length byte is written as it is held, and all N data bytes follow, including those past
  // the length, so stored filler such as the spaces after a name is kept.
  p[0] = s.Len;
  std::memcpy(p + 1, s.Data, N);
}

template <std::size_t N>
void GetShort(const std::uint8_t* p, ShortString<N>& s) {
  // The length is taken as stored, without comparing it to N.
  s.Len = p[0];
  std::memcpy(s.Data, p + 1, N);
}

}  // namespace

// Description takes 61 bytes (one length byte and 60 data bytes) at 8..68, so its pad starts at 69
// and Revision at 72.
void EncodeSystemData(const TgdbSystemData& rec, std::uint8_t* out) {
  PutI32(out, rec.HighestID);
  PutI32(out + 4, rec.DBVersion);
  PutShort(out + 8, rec.Description);
  std::memcpy(out + 69, rec.DescriptionPad, sizeof rec.DescriptionPad);
  PutI32(out + 72, rec.Revision);
  std::memcpy(out + 76, rec.Reserved, sizeof rec.Reserved);
}

// Every one of the 260 bytes overwrites a field of the default record, so a default such as
// DBVersion 4 never survives a decode.
TgdbSystemData DecodeSystemData(const std::uint8_t* in) {
  TgdbSystemData rec;
  rec.HighestID = GetI32(in);
  rec.DBVersion = GetI32(in + 4);
  GetShort(in + 8, rec.Description);
  std::memcpy(rec.DescriptionPad, in + 69, sizeof rec.DescriptionPad);
  rec.Revision = GetI32(in + 72);
  std::memcpy(rec.Reserved, in + 76, sizeof rec.Reserved);
  return rec;
}

void EncodeGdbData(const TgdbData& rec, std::uint8_t* out) {
  PutI32(out, rec.ItemId);
  // The length byte and 59 name bytes fill 4..63, and Altitude follows at 64.
  PutShort(out + 4, rec.Name);
  PutF32(out + 64, rec.Altitude);
  out[68] = rec.ClassFlag;
  std::memcpy(out + 69, rec.Pad69, 3);
  PutI32(out + 72, rec.Tag);
  PutI32(out + 76, rec.BlobOffset);
  PutF64(out + 80, rec.Date);
  PutI32(out + 88, rec.StateFlag);
  PutF32(out + 92, rec.LatLow);
  PutF32(out + 96, rec.LatHigh);
  PutF32(out + 100, rec.LongLow);
  PutF32(out + 104, rec.LongHigh);
  out[108] = static_cast<std::uint8_t>(rec.ItemKind);
  std::memcpy(out + 109, rec.Pad109, 3);
  // NumPoints and Size share offset 112 through the union, so this one write stores whichever of
  // the two the kind uses.
  PutI32(out + 112, rec.NumPoints);
  out[116] = rec.Closed ? 1 : 0;
  std::memcpy(out + 117, rec.Pad117, 3);
}

TgdbData DecodeGdbData(const std::uint8_t* in) {
  TgdbData rec;
  rec.ItemId = GetI32(in);
  GetShort(in + 4, rec.Name);
  rec.Altitude = GetF32(in + 64);
  rec.ClassFlag = in[68];
  std::memcpy(rec.Pad69, in + 69, 3);
  rec.Tag = GetI32(in + 72);
  rec.BlobOffset = GetI32(in + 76);
  rec.Date = GetF64(in + 80);
  rec.StateFlag = GetI32(in + 88);
  rec.LatLow = GetF32(in + 92);
  rec.LatHigh = GetF32(in + 96);
  rec.LongLow = GetF32(in + 100);
  rec.LongHigh = GetF32(in + 104);
  // The byte is cast without a range check, so an ordinal of 9 or more reaches the caller;
  // IsKnownItemKind tells such values apart.
  rec.ItemKind = static_cast<TgdbItem>(in[108]);
  std::memcpy(rec.Pad109, in + 109, 3);
  rec.NumPoints = GetI32(in + 112);
  rec.Closed = in[116] != 0;  // any non-zero byte reads as true; it is written back as 1
  std::memcpy(rec.Pad117, in + 117, 3);
  return rec;
}

// The strings lie back to back: 256 bytes for each string[255] and 128 bytes for each string[127],
// giving offsets 0, 256, 384, 512 and 768 and exactly 1024 bytes with no padding.
void EncodeMetaInfo(const TMetaInfo& rec, std::uint8_t* out) {
  PutShort(out, rec.Keywords);
  PutShort(out + 256, rec.Caption);
  PutShort(out + 384, rec.FilePath);
  PutShort(out + 512, rec.Descriptor);
  PutShort(out + 768, rec.Comment);
}

TMetaInfo DecodeMetaInfo(const std::uint8_t* in) {
  TMetaInfo rec;
  GetShort(in, rec.Keywords);
  GetShort(in + 256, rec.Caption);
  GetShort(in + 384, rec.FilePath);
  GetShort(in + 512, rec.Descriptor);
  GetShort(in + 768, rec.Comment);
  return rec;
}

void EncodeSCoords(const TSCoords& rec, std::uint8_t* out) {
  PutF32(out, rec.Latit);
  PutF32(out + 4, rec.Longit);
}

// The brace order follows the struct: latitude from bytes 0..3, longitude from bytes 4..7.
TSCoords DecodeSCoords(const std::uint8_t* in) { return {GetF32(in), GetF32(in + 4)}; }

void EncodeIxItemID(const TIxItemIDRec& rec, std::uint8_t* out) {
  PutI32(out, rec.ItemID);
  PutI32(out + 4, rec.index);
}

// ItemID comes first, then the 0-based record number.
TIxItemIDRec DecodeIxItemID(const std::uint8_t* in) { return {GetI32(in), GetI32(in + 4)}; }

void EncodeIxLL(const TIxLLRec& rec, std::uint8_t* out) {
  PutF32(out, rec.LLValue);
  PutI32(out + 4, rec.index);
}

TIxLLRec DecodeIxLL(const std::uint8_t* in) { return {GetF32(in), GetI32(in + 4)}; }

}  // namespace vek
