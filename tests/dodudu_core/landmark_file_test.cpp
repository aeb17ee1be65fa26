/*
 * Tests the reading and writing of landmark files. LoadLandMarks picks a gmlandmarks block by id
 * from a file on disk and replaces the list's landmarks with what it reads, and SaveLandmarks
 * writes one block. The open-file pair WriteLandMarksToOpenXMLFile and
 * ReadLandMarksFromOpenXMLFile moves several blocks through one TTextFile. Each test writes its
 * input into its own TempDir, so no test sees another's files. The expectations fix the exact
 * attribute parsing, the exact writer layout, which texts survive a round trip, and what a failing
 * load leaves in the list.
 */
#include <gtest/gtest.h>

#include <vek/dodudu/landmark_list.h>
#include <vek/support/date_time.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace vek {
namespace {

using testing::TempDir;
using Tags = std::vector<std::int32_t>;

// Collects the Tag of each landmark in number order; the tests give every landmark a distinct Tag,
// so this vector shows both which landmarks were read and in what order.
Tags TagsOf(const TLandMarkList& list) {
  Tags tags;
  for (const TLandMark& lm : list.LandMarks()) tags.push_back(lm.Tag);
  return tags;
}

// Two blocks; the landmarks of "south" are followed by more landmarks before </dodudu>.
const char* const kTwoBlocks =
    "<?xml version=\"1.0\"?>\r\n"
    "<!-- landmarks -->\r\n"
    "<gmlandmarks sig=\"VERIRorar\" vers=\"1.0\" id=\"north\"><landmark usertag=\"99\" />\r\n"
    "<landmark lat=\"1\" long=\"1\" usertag=\"1\" />\r\n"
    "</gmlandmarks>\r\n"
    "<GMLandmarks sig=\"VERIRorar\" vers=\"1.0\" id=\" south \">\r\n"
    "<landmark usertag=\"2\" />\r\n"
    "</gmlandmarks>\r\n"
    "<landmark usertag=\"3\"\r\n"
    "  lat=\"3\"/>\r\n"
    "</dodudu>\r\n"
    "<landmark usertag=\"4\" />\r\n";

// The id match ignores case and the spaces around the value ("SOUTH" finds " south ", and the tag
// GMLandmarks is accepted), but "sou" finds nothing; an empty id takes the first block. Once a
// block is found, reading goes on past its </gmlandmarks> up to </dodudu>, which is why "north"
// also yields 2 and 3 and Tag 4 never appears. Tag 99, on the block's opening line, is not read,
// while Tag 3, split over two lines, is.
TEST(LandMarkFile, BlockSelectionByIdAndReadingOnToTheEnd) {
  TempDir dir;
  const std::string name = dir.WriteFile("marks.xml", kTwoBlocks);
  struct Case {
    const char* id;
    bool found;
    Tags tags;
  };
  for (const Case& c : {Case{"SOUTH", true, {2, 3}}, Case{"", true, {1, 2, 3}}, Case{"north", true, {1, 2, 3}},
                        Case{"east", false, {42}}, Case{"sou", false, {42}}}) {
    TLandMarkList list;
    int repaints = 0;
    list.OwnerLink().SetRepaint([&] { ++repaints; });
    // The landmark with Tag 42 is what a failed search must leave in place; a found block replaces
    // it.
    list.AddLandMark(0, 0, 0, TLandMarkElement::lmCross, 0, "", 0, 42, 0, 0, 0, false, 0, 0);
    // The highlight is set before the load and the repaint count is cleared after it, so only the
    // load's own repaint is counted.
    list.SetHighLM(1);
    repaints = 0;
    EXPECT_EQ(list.LoadLandMarks(name, c.id), c.found) << c.id;
    EXPECT_EQ(TagsOf(list), c.tags) << c.id;
    // Every load that opens the file repaints exactly once, whether or not the id was found.
    EXPECT_EQ(repaints, 1) << c.id;
    EXPECT_EQ(list.HighLightLandMark(), 1) << c.id;  // a load leaves the highlight alone
  }
  TLandMarkList list;
  int repaints = 0;
  list.OwnerLink().SetRepaint([&] { ++repaints; });
  // A file that cannot be opened gives false before any repaint.
  EXPECT_FALSE(list.LoadLandMarks(dir.Path("missing.xml"), ""));
  EXPECT_EQ(repaints, 0);
}

// A found block with no landmark lines returns true and leaves the list empty instead of keeping
// the old landmark.
TEST(LandMarkFile, LoadingAnEmptyBlockReplacesTheLandmarks) {
  TempDir dir;
  const std::string name = dir.WriteFile("e.xml", "<gmlandmarks sig=\"VERIRorar\" id=\"x\">\n</gmlandmarks>\n");
  TLandMarkList list;
  list.AddLandMark(1, 2, 3);
  EXPECT_TRUE(list.LoadLandMarks(name, "X"));
  EXPECT_EQ(list.NumLandMarks(), 0);
}

// Reads one landmark tag with the given attributes.
TLandMark ReadOne(const std::string& attributes) {
  TempDir dir;
  const std::string name =
      dir.WriteFile("one.xml", "<gmlandmarks sig=\"VERIRorar\">\n<landmark " + attributes + " />\n");
  TLandMarkList list;
  EXPECT_TRUE(list.LoadLandMarks(name, ""));
  EXPECT_EQ(list.NumLandMarks(), 1);
  // GetLandMarkData raises an error outside 1..count, so it is only called when landmark 1 exists;
  // otherwise a value-initialized record makes the caller's comparisons fail.
  return list.NumLandMarks() == 1 ? list.GetLandMarkData(1) : TLandMark{};
}

// Every field an attribute could set keeps the value of a default-constructed TLandMark, except
// the kind, which becomes the cross.
TEST(LandMarkFile, MissingAttributesGiveZeroEmptyFalseAndCross) {
  TLandMark expected;
  expected.SymbolProps.Kind = TLandMarkElement::lmCross;
  EXPECT_EQ(ReadOne(""), expected);
}

TEST(LandMarkFile, AttributeValues) {
  // A decimal comma is read like a point.
  EXPECT_EQ(ReadOne("lat=\"47,5\"").Latitude, 47.5);
  // Attribute names ignore case, numbers may carry an exponent, and the unreadable alti does not
  // stop long from being read.
  EXPECT_EQ(ReadOne("LAT=\"47.5\" long=\"-1.5e1\" alti=\"x\"").Longitude, -15);
  EXPECT_EQ(ReadOne("class=\"259\"").ClassFlag, 3);  // low 8 bits
  // date holds exactly fourteen digits, year to second; with thirteen the time stays 0.
  EXPECT_EQ(ReadOne("date=\"20240131235959\"").Time, EncodeDateTime(2024, 1, 31, 23, 59, 59, 0));
  EXPECT_EQ(ReadOne("date=\"2024013123595\"").Time, 0);
  // Colours are hex digits with no prefix; the capbgcol on the same tag does not disturb colorfg.
  EXPECT_EQ(ReadOne("colorfg=\"00FF8000\" capbgcol=\"abc\"").SymbolProps.FGColor, 0x00FF8000u);
  // Fewer than eight hex digits are accepted: "abc" gives 0xABC.
  EXPECT_EQ(ReadOne("capbgcol=\"abc\"").Caption.BGColor, 0xABCu);
  // The identifier keeps its first 15 bytes; the last 3 of the 18 are dropped.
  EXPECT_EQ(ReadOne("id=\"0123456789abcdefgh\"").Identifier.Bytes(), "0123456789abcde");
  // The file holds one byte per character: byte E9 comes back as é in the UTF-8 string, for
  // captext and capfnm alike.
  EXPECT_EQ(ReadOne("captext=\"Caf\xE9\"").Caption.Text.ToString(), "Café");
  EXPECT_EQ(ReadOne("capfnm=\"Caf\xE9 Sans\"").Caption.FontName, "Café Sans");
  // Like class, 258 ends up as taCenter, the alignment the writer writes as 2; the capval beside
  // it does not interfere.
  EXPECT_EQ(ReadOne("caphal=\"258\" capval=\"1\"").Caption.HAlignment, TAlignment::taCenter);

  struct Element {
    const char* value;
    TLandMarkElement kind;
  };
  // Element names ignore case; "plus", "User-Defined" and the empty name all fall back to the
  // cross, although LMTypeNames[0] is "Plus", so these names alone choose no kind.
  for (const Element& e :
       {Element{"Square", TLandMarkElement::lmSquare}, Element{"plus", TLandMarkElement::lmCross},
        Element{"CROSSBOX", TLandMarkElement::lmCrossBox}, Element{"arrowFrom", TLandMarkElement::lmArrowFrom},
        Element{"ArrowTo", TLandMarkElement::lmArrowTo}, Element{"Spade", TLandMarkElement::lmSpade},
        Element{"triangle", TLandMarkElement::lmTriangle}, Element{"Circle", TLandMarkElement::lmCircle},
        Element{"User-Defined", TLandMarkElement::lmCross}, Element{"", TLandMarkElement::lmCross}})
    EXPECT_EQ(ReadOne(std::string("element=\"") + e.value + "\"").SymbolProps.Kind, e.kind) << e.value;
  // `kind` counts only where `element` names no kind, and only as a whole number 0..255.
  for (const Element& e :
       {Element{"element=\"Square\" kind=\"5\"", TLandMarkElement::lmSquare},
        Element{"kind=\"5\" element=\"Spade\"", TLandMarkElement::lmSpade},
        Element{"element=\"Plus\" kind=\"0\"", TLandMarkElement::lmPlus},
        Element{"element=\"User-Defined\" kind=\"9\"", TLandMarkElement::lmUserDef},
        Element{"kind=\"200\"", static_cast<TLandMarkElement>(200)},
        Element{"element=\"Plus\" kind=\"x\"", TLandMarkElement::lmCross},
        Element{"kind=\"5x\"", TLandMarkElement::lmCross}, Element{"kind=\"-1\"", TLandMarkElement::lmCross},
        Element{"kind=\"256\"", TLandMarkElement::lmCross}, Element{"kind=\"\"", TLandMarkElement::lmCross}})
    EXPECT_EQ(ReadOne(e.value).SymbolProps.Kind, e.kind) << e.value;

  struct Flag {
    const char* value;
    bool transparent;
  };
  // TRUE in any case and also "untrue" read as true, while "1" and "yes" read as false, so the
  // flag is not read as a number or a yes/no word; transp and captransp follow the same rule.
  for (const Flag& t : {Flag{"TRUE", true}, Flag{"untrue", true}, Flag{"1", false}, Flag{"yes", false}}) {
    const TLandMark lm = ReadOne(std::string("transp=\"") + t.value + "\" captransp=\"" + t.value + "\"");
    EXPECT_EQ(lm.SymbolProps.Transparent, t.transparent) << t.value;
    EXPECT_EQ(lm.Caption.Transparent, t.transparent) << t.value;
  }

  struct Styles {
    const char* value;
    std::uint8_t bits;
  };
  // Character i of capfst sets style bit i when it is '1': "0101" gives bits 1 and 3, 0b1010. Any
  // other character leaves its bit clear, and characters past the fourth are ignored, so "11111"
  // gives 0b1111.
  for (const Styles& s : {Styles{"0101", 0b1010}, Styles{"1", 0b0001}, Styles{"11111", 0b1111}, Styles{"x1", 0b0010}})
    EXPECT_EQ(ReadOne(std::string("capfst=\"") + s.value + "\"").Caption.FontStyles.Bits, s.bits) << s.value;
}

// Writers that do not escape quotes leave unpaired ones; such a value costs its own landmark's
// attributes from there on, never the landmarks that follow.
TEST(LandMarkFile, AnUnpairedQuoteCostsNoOtherLandmark) {
  // In the first two cases the captext value ends at the quote after a, leaving b" as stray text;
  // the second adds a comment after the tag. In the third, lat's value runs on to the quote before
  // 7.
  for (const char* bad :
       {"<landmark lat=\"1\" captext=\"a\"b\" usertag=\"7\" />",
        "<landmark lat=\"1\" captext=\"a\"b\" usertag=\"7\" /> <!-- -->", "<landmark lat=\"1 usertag=\"7\" />"}) {
    TempDir dir;
    const std::string name = dir.WriteFile("q.xml", std::string("<gmlandmarks sig=\"VERIRorar\">\r\n") + bad +
                                                        "\r\n<landmark lat=\"2\" long=\"3\" />\r\n"
                                                        "<landmark lat=\"4\" />\r\n</gmlandmarks>\r\n");
    TLandMarkList list;
    // All three landmarks are read and the second and third keep their own values, so the damage
    // stays inside the first tag.
    ASSERT_TRUE(list.LoadLandMarks(name, "")) << bad;
    ASSERT_EQ(list.NumLandMarks(), 3) << bad;
    EXPECT_EQ(list.GetLandMarkData(2).Latitude, 2) << bad;
    EXPECT_EQ(list.GetLandMarkData(2).Longitude, 3) << bad;
    EXPECT_EQ(list.GetLandMarkData(3).Latitude, 4) << bad;
  }
  EXPECT_EQ(ReadOne("lat=\"1\" captext=\"a\"b\" usertag=\"7\"").Latitude, 1);  // attributes before it stay
}

// 1001 landmarks pass the starting capacity of 1000 by one, so the load grows it by one step to
// 2000; the last has Tag 1000 because the tags count from 0.
TEST(LandMarkFile, TheThousandAndFirstLandmarkRaisesTheCapacity) {
  std::string text = "<gmlandmarks sig=\"VERIRorar\">\n";
  for (int i = 0; i < 1001; ++i) text += "<landmark usertag=\"" + std::to_string(i) + "\"/>\n";
  TempDir dir;
  TLandMarkList list;
  ASSERT_TRUE(list.LoadLandMarks(dir.WriteFile("many.xml", text), ""));
  EXPECT_EQ(list.NumLandMarks(), 1001);
  EXPECT_EQ(list.Capacity(), 2000);
  EXPECT_EQ(list.GetLandMarkData(1001).Tag, 1000);
}

// LandMarkDefault supplies the attributes the test does not set (colours, size, length, caption
// font and placement), so changing the default changes this expected text too.
TEST(LandMarkFile, WriterLayout) {
  TLandMarkList list;
  TLandMark lm = list.LandMarkDefault();
  lm.Latitude = 47.5;
  lm.Longitude = -16.25;
  lm.Altitude = 100;
  lm.ClassFlag = 3;
  lm.Tag = -7;
  lm.SymbolProps.Kind = TLandMarkElement::lmSquare;
  lm.Identifier.Assign("Wien");
  lm.Time = EncodeDateTime(2024, 1, 31, 23, 59, 59, 0);
  lm.Caption.Text.Assign("Café");
  lm.Caption.FontStyles.Set(TFontStyle::fsBold, true);
  lm.Caption.FontStyles.Set(TFontStyle::fsStrikeOut, true);
  list.AddLandMark(0, 0, 0);
  list.SetLandMarkData(1, lm);
  TempDir dir;
  // The double quote in the id comes out as an apostrophe inside id="...".
  list.SaveLandmarks(dir.Path("out.xml"), "set\"1");
  // Declaration, empty line and comment come first; then one line opens the block and one line
  // holds each landmark, every line ending in CR LF, followed by </gmlandmarks> and </dodudu>.
  // Numbers take their shortest form (47.5, 100), colours eight upper-case hex digits, é one byte,
  // and capfst "1001" has bold in the first place and strike-out in the fourth.
  EXPECT_EQ(TempDir::ReadFile(dir.Path("out.xml")),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TDodUdu Landmarks / VEK Component Suite -->\r\n"
            "<gmlandmarks sig=\"VERIRorar\" vers=\"1.0\" id=\"set'1\">\r\n"
            "<landmark lat=\"47.5\" long=\"-16.25\" alti=\"100\" class=\"3\" usertag=\"-7\" element=\"Square\" "
            "colorfg=\"00FF0000\" colorbg=\"00FFFFFF\" size=\"7\" transp=\"FALSE\" dir=\"0\" leng=\"10\" id=\"Wien\" "
            "date=\"20240131235959\" captext=\"Caf\xE9\" capsize=\"8\" capfnm=\"MS Sans Serif\" capfgcol=\"00000000\" "
            "capbgcol=\"00FFFFFF\" captransp=\"TRUE\" capdir=\"0\" capdx=\"0\" capdy=\"8\" caphal=\"2\" capval=\"0\" "
            "capfst=\"1001\" />\r\n"
            "</gmlandmarks>\r\n"
            "</dodudu>\r\n");
}

// Landmarks whose every field differs from the defaults and from each other.
std::vector<TLandMark> VariedLandMarks() {
  std::vector<TLandMark> out;
  // Thirteen landmarks reach edge cases: k = 0 a tiny altitude, k = 1 the smallest int32 Tag, k =
  // 3 an 80-character caption, the longest AddLandMark keeps, k = 4 an empty font name, k = 12
  // kind 200, which has no name.
  for (int k = 0; k < 13; ++k) {
    TLandMark lm;
    // Seventeen significant digits: the read-back is compared with ==, so the written text must
    // give back the very same double.
    lm.Latitude = -89.123456789012345 + k * 13.7;
    lm.Longitude = 179.99999999999997 - k * 31.1;
    lm.Altitude = k == 0 ? 1e-300 : k * -1234.5678;
    lm.ClassFlag = static_cast<std::uint8_t>(255 - k);
    lm.Tag = k == 1 ? std::numeric_limits<std::int32_t>::min() : k * 1000003;
    // k + 1 is the size, the two colours follow, then transparency, direction and length.
    lm.SymbolProps = {static_cast<TLandMarkElement>(k == 12 ? 200 : k % 10),
                      k + 1,
                      0xFFFFFFFFu - static_cast<TColor>(k),
                      static_cast<TColor>(k * 0x010203),
                      k % 2 == 0,
                      -k * 30,
                      k * 7};
    // ä takes two bytes in UTF-8; Assign stores the identifier one byte per character.
    lm.Identifier.Assign("Pt-" + std::to_string(k) + "-ä");
    // Years run from 1000 to 9400, within the fourteen-digit date, and day 1 + 2k is at most 25,
    // so every date exists.
    lm.Time = EncodeDateTime(1000 + k * 700, 1 + k % 12, 1 + k * 2, k, k * 4, 59 - k, 0);
    // The caption holds <, =, ' and &, which writer and reader must pass through unchanged.
    lm.Caption.Text.Assign(k == 3 ? std::string(80, 'x') : "Caption " + std::to_string(k) + " <b> = '&'");
    lm.Caption.Size = 6 + k;
    lm.Caption.FontName = k == 4 ? "" : "Font " + std::string(static_cast<std::size_t>(k) * 10, 'f');
    lm.Caption.FontStyles.Bits = static_cast<std::uint8_t>(k % 16);
    lm.Caption.FGColor = static_cast<TColor>(0x00808080 + k);
    lm.Caption.BGColor = static_cast<TColor>(0x00010101 * k);
    lm.Caption.Transparent = k % 3 == 0;
    lm.Caption.dx = -k;
    lm.Caption.dy = k * 2;
    lm.Caption.Direction = 360 - k;
    lm.Caption.HAlignment = static_cast<TAlignment>(k % 3);
    lm.Caption.VAlignment = static_cast<TVerticalAlignment>((k + 1) % 3);
    out.push_back(lm);
  }
  return out;
}

// Loading with id "round trip" finds the block saved as "Round Trip", and every field compares
// equal.
TEST(LandMarkFile, RoundTripOfEveryField) {
  TLandMarkList list;
  for (const TLandMark& lm : VariedLandMarks()) {
    list.AddLandMark(0, 0, 0);
    list.SetLandMarkData(list.NumLandMarks(), lm);
  }
  TempDir dir;
  list.SaveLandmarks(dir.Path("rt.xml"), "Round Trip");
  TLandMarkList back;
  ASSERT_TRUE(back.LoadLandMarks(dir.Path("rt.xml"), "round trip"));
  ASSERT_EQ(back.NumLandMarks(), list.NumLandMarks());
  for (std::int32_t i = 1; i <= list.NumLandMarks(); ++i)
    EXPECT_EQ(back.GetLandMarkData(i), list.GetLandMarkData(i)) << i;
  // Kinds 0 (lmPlus) and 9 (lmUserDef) come back too, which the reader, as tested above, gives
  // only with a kind beside the element name.
  EXPECT_EQ(back.GetLandMarkData(1).SymbolProps.Kind, TLandMarkElement::lmPlus);
  EXPECT_EQ(back.GetLandMarkData(10).SymbolProps.Kind, TLandMarkElement::lmUserDef);
}

// Texts are altered on writing so that quoted values still end where they should. Double quotes
// become apostrophes, CR, LF and tab each become one space (three in "say 'hi'   now"), and a
// character outside code page 1252 becomes '?'. dy, written after the texts, still reads back, so
// no text cut a later attribute short. NaN and a time past the year 9999 both read back as 0.
TEST(LandMarkFile, TextsTheFormatCannotHoldAreWrittenSoTheyReadBackWhole) {
  TLandMarkList list;
  TLandMark lm = list.LandMarkDefault();
  lm.Identifier.Assign("a\"b");
  lm.Caption.Text.Assign("say \"hi\"\r\n\tnow");
  lm.Caption.FontName = "Font \"X\" → Y";  // the arrow has no place in code page 1252
  lm.Caption.dy = 5;                       // an attribute after the texts
  lm.Latitude = std::numeric_limits<double>::quiet_NaN();
  lm.Longitude = 2;
  lm.Time = 1e9;  // beyond the year 9999
  list.AddLandMark(0, 0, 0);
  list.SetLandMarkData(1, lm);
  TempDir dir;
  list.SaveLandmarks(dir.Path("t.xml"), "");
  TLandMarkList back;
  ASSERT_TRUE(back.LoadLandMarks(dir.Path("t.xml"), ""));
  const TLandMark r = back.GetLandMarkData(1);
  EXPECT_EQ(r.Identifier.ToString(), "a'b");
  EXPECT_EQ(r.Caption.Text.ToString(), "say 'hi'   now");
  EXPECT_EQ(r.Caption.FontName, "Font 'X' ? Y");
  EXPECT_EQ(r.Caption.dy, 5);
  EXPECT_EQ(r.Latitude, 0);
  EXPECT_EQ(r.Longitude, 2);
  EXPECT_EQ(r.Time, 0);
}

TEST(LandMarkFile, SeveralBlocksInOneFileReadBackSeparately) {
  TempDir dir;
  const std::string name = dir.Path("blocks.xml");
  {
    TLandMarkList a, b;
    a.AddLandMark(1, 1, 0, "a1", 0);
    a.AddLandMark(2, 2, 0, "a2", 0);
    b.AddLandMark(3, 3, 0, "b1", 0);
    TTextFile f;
    f.Rewrite(name);
    // The first call is given true and the second false; Rewrite opens the file once and Close
    // follows both blocks.
    a.WriteLandMarksToOpenXMLFile(f, true, "A");
    b.WriteLandMarksToOpenXMLFile(f, false, "B");
    f.Close();
  }
  TLandMarkList list;
  // Loading by id "a" gets only A's two landmarks: reading stops where block A ends, before B.
  ASSERT_TRUE(list.LoadLandMarks(name, "a"));
  EXPECT_EQ(list.NumLandMarks(), 2);
  // From one open file: block A, then block B from where A ended.
  TTextFile f;
  // Each ReadLandMarksFromOpenXMLFile call goes on from where the previous one stopped, and with
  // an empty id it takes the next block.
  ASSERT_TRUE(f.OpenRead(name));
  ASSERT_TRUE(list.ReadLandMarksFromOpenXMLFile(f, ""));
  EXPECT_EQ(list.NumLandMarks(), 2);
  ASSERT_TRUE(list.ReadLandMarksFromOpenXMLFile(f, ""));
  ASSERT_EQ(list.NumLandMarks(), 1);
  EXPECT_EQ(list.GetLandMarkData(1).Identifier.ToString(), "b1");
  // With no block left the call returns false and the list keeps B's landmark.
  EXPECT_FALSE(list.ReadLandMarksFromOpenXMLFile(f, ""));
  EXPECT_EQ(list.NumLandMarks(), 1);
}

}  // namespace
}  // namespace vek
