// The stored records byte for byte, and the small record and text functions.

#include <gtest/gtest.h>
#include <vek/geodb/coordinate_text.h>
#include <vek/geodb/record_codec.h>
#include <vek/geodb/records.h>
#include <vek/support/errors.h>

#include <cmath>
#include <cstring>

namespace vek {
namespace {

// Reads four bytes as a little-endian int32, so bytes 04 03 02 01 give 0x01020304. The top byte is
// widened to unsigned before the shift by 24, so a byte of 0x80 or more does not shift into int's
// sign bit.
std::int32_t I32At(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Each field gets a distinct value so that a misplaced field shows. ItemId 0x01020304 puts 0x04 at
// byte 0 and 0x01 at byte 3.
TEST(GeoDBRecords, ItemRecordIsLittleEndianAtTheDocumentedOffsets) {
  TgdbData d;
  d.ItemId = 0x01020304;
  d.Name.Assign("Wien");
  d.Altitude = 1.5f;  // 0x3FC00000
  d.ClassFlag = 9;
  d.Tag = -2;
  d.BlobOffset = 260;
  d.Date = 2.0;  // 0x4000000000000000
  d.StateFlag = 0x7F;
  d.LatLow = 1.0f;
  d.LatHigh = 2.0f;
  d.LongLow = -1.0f;
  d.LongHigh = 0.5f;
  d.ItemKind = TgdbItem::gitRoad;
  d.NumPoints = 3;
  d.Closed = true;
  std::uint8_t b[120];
  EncodeGdbData(d, b);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(b[4], 4);  // length byte of the name
  EXPECT_EQ(std::memcmp(b + 5, "Wien", 4), 0);
  EXPECT_EQ(I32At(b + 64), 0x3FC00000);
  EXPECT_EQ(b[68], 9);
  EXPECT_EQ(I32At(b + 72), -2);
  EXPECT_EQ(I32At(b + 76), 260);
  // Date is a double filling bytes 80 to 87. For 2.0 the low word is zero and the high word is
  // 0x40000000.
  EXPECT_EQ(I32At(b + 80), 0);
  EXPECT_EQ(I32At(b + 84), 0x40000000);
  EXPECT_EQ(I32At(b + 88), 0x7F);
  EXPECT_EQ(I32At(b + 92), 0x3F800000);
  EXPECT_EQ(I32At(b + 100), static_cast<std::int32_t>(0xBF800000));
  EXPECT_EQ(b[108], 5);
  EXPECT_EQ(I32At(b + 112), 3);
  EXPECT_EQ(b[116], 1);

  // Padding and unused bytes travel unchanged through decoding and encoding.
  b[70] = 0xAA;
  b[110] = 0xBB;
  b[119] = 0xCC;
  std::uint8_t again[120];
  // Bytes 70, 110 and 119 lie outside every field checked above. Decoding and then re-encoding
  // must reproduce all 120 bytes, these markers included.
  EncodeGdbData(DecodeGdbData(b), again);
  EXPECT_EQ(std::memcmp(b, again, 120), 0);
}

TEST(GeoDBRecords, HeaderMetaInfoAndIndexEntries) {
  TgdbSystemData h;
  h.HighestID = 7;
  h.Description.Assign("Alps");
  h.Revision = 3;
  h.Reserved[183] = 0x5A;
  std::uint8_t b[260];
  EncodeSystemData(h, b);
  // The header is 260 bytes long. DBVersion at offset 4 reads 4 although the test never sets it,
  // and Reserved[183] lands on the last byte, 259.
  EXPECT_EQ(I32At(b), 7);
  EXPECT_EQ(I32At(b + 4), 4);  // DBVersion of a new header
  EXPECT_EQ(b[8], 4);
  EXPECT_EQ(std::memcmp(b + 9, "Alps", 4), 0);
  EXPECT_EQ(I32At(b + 72), 3);
  EXPECT_EQ(b[259], 0x5A);
  EXPECT_EQ(DecodeSystemData(b).Description.ToString(), "Alps");

  TMetaInfo m;
  m.Keywords.Assign("k");
  m.Caption.Assign("c");
  m.FilePath.Assign("f");
  m.Descriptor.Assign("d");
  m.Comment.Assign("x");
  std::uint8_t mb[1024];
  EncodeMetaInfo(m, mb);
  // The 1024-byte meta block holds length-prefixed strings at fixed offsets, so each one-character
  // string shows as a length byte of 1 followed by its character.
  for (const auto& [offset, ch] :
       std::vector<std::pair<int, char>>{{0, 'k'}, {256, 'c'}, {384, 'f'}, {512, 'd'}, {768, 'x'}}) {
    EXPECT_EQ(mb[offset], 1) << offset;
    EXPECT_EQ(mb[offset + 1], ch) << offset;
  }
  EXPECT_EQ(DecodeMetaInfo(mb).Comment.ToString(), "x");

  std::uint8_t e[8];
  // An index entry is 8 bytes: a float, then an int32. Negative zero has only the sign bit set, so
  // its fourth byte is 0x80, and the index 5 starts at byte 4.
  EncodeIxLL({-0.0f, 5}, e);
  EXPECT_EQ(e[3], 0x80);
  EXPECT_EQ(e[4], 5);
  EXPECT_EQ(DecodeIxItemID(e).index, 5);
}

TEST(GeoDBRecords, ItemNames) {
  EXPECT_EQ(GDB_ITEMNAMES[static_cast<int>(TgdbItem::gitBorder)], "Border");
  EXPECT_EQ(GDB_ITEMNAMES[static_cast<int>(TgdbItem::gitBLOB)], "BLOB");
  EXPECT_EQ(GDB_ITEMNAMES[static_cast<int>(TgdbItem::gitUndefined)], "Undefined");
  EXPECT_EQ(ItemKindName(static_cast<TgdbItem>(200)), "?");
}

TEST(GeoDBRecords, ClearFunctionsKeepWhatTheyDoNotReset) {
  TgdbData d;
  d.ItemId = 5;
  d.Name.Assign("Graz");
  d.NumPoints = 77;
  d.Pad69[0] = 0xEE;
  d.LatHigh = 3;
  d.ItemKind = TgdbItem::gitLake;
  d.Closed = true;
  // ClearGdbData does several things at once. It resets identity, bounds, kind and flags, and
  // blanks all 59 name characters to spaces. It also sets BlobOffset to -1 and the date to the
  // current time, but leaves NumPoints and the padding as they were.
  ClearGdbData(d);
  EXPECT_EQ(d.Name.Length(), 0u);
  EXPECT_EQ(std::string(d.Name.Data, 59), std::string(59, ' '));
  EXPECT_EQ(d.ItemId, 0);
  EXPECT_EQ(d.BlobOffset, -1);
  EXPECT_EQ(d.ItemKind, TgdbItem::gitUndefined);
  EXPECT_FALSE(d.Closed);
  EXPECT_EQ(d.LatHigh, 0);
  EXPECT_GT(d.Date, 40000);  // now
  EXPECT_EQ(d.NumPoints, 77);
  EXPECT_EQ(d.Pad69[0], 0xEE);

  TMetaInfo m;
  m.Caption.Assign("Title");
  ClearMetaInfo(m);
  EXPECT_TRUE(m.Caption.Empty());
  // ClearMetaInfo only zeroes the length, so the old first character stays in the buffer.
  EXPECT_EQ(m.Caption.Data[0], 'T');

  d.LatLow = 48.25f;
  d.LongLow = 16.5f;
  EXPECT_EQ(ExtractLocation(d), (TSCoords{48.25f, 16.5f}));
}

TEST(GeoDBRecords, CoordinatesAsTextClampAndNameTheHemisphere) {
  struct Case {
    double value;
    bool latitude;
    std::string text;
  };
  // Out-of-range values clamp to 90 or 180. Negative values print as their magnitude with S or W,
  // and zero counts as N or E.
  for (const Case& c : std::vector<Case>{{-95, true, "90.000° S"},
                                         {48.2, true, "48.200° N"},
                                         {0, true, "0.000° N"},
                                         {200, false, "180.000° E"},
                                         {-16.37, false, "16.370° W"},
                                         {0, false, "0.000° E"}}) {
    const std::string got = c.latitude ? GeoLatitude(c.value, TDegreeFormat::dfDecimal, 3)
                                       : GeoLongitude(c.value, TDegreeFormat::dfDecimal, 3);
    EXPECT_EQ(got, c.text) << c.value;
  }
  // dfDegMin turns the fraction into minutes, so the 0.5° of -33.5 becomes 30.0'.
  EXPECT_EQ(GeoLatitude(-33.5, TDegreeFormat::dfDegMin, 1), "33°30.0' S");
  EXPECT_THROW(GeoLatitude(std::nan(""), TDegreeFormat::dfDecimal, 1), EVEKError);
}

}  // namespace
}  // namespace vek
