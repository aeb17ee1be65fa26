/*
 * Checks the symbol repository, a 1-based array of symbols that can be resized, backed up and
 * restored, copied between repositories, and stored to or loaded from an XML file of lmsymbols
 * blocks. Reads out of range give DefaultSymbolRecord and writes out of range do nothing. The file
 * tests pin the exact bytes written, how a block is picked by its id, what unknown or absent
 * attribute values load as, and how quotes in names are kept from spoiling the attributes that
 * follow.
 */
#include <gtest/gtest.h>

#include <vek/dodudu/symbol_repository.h>
#include <vek/support/errors.h>

#include <string>

#include "../support/temp_dir.h"

namespace vek {
namespace {

using testing::TempDir;

// Fields follow from the category so that the symbols differ: size is 5 + category and
// transparency holds for odd categories. Category 1 gives size 6 and TRUE; category -2 gives size
// 3 and FALSE, since -2 % 2 is 0.
TSymbol MakeSymbol(TLandMarkElement kind, const std::string& name, std::int32_t category) {
  TSymbol s;
  s.Properties = {kind, 5 + category, 0x00FF8000, 0x00000001, category % 2 == 1, -45, 12};
  s.Name.Assign(name);
  s.Category = category;
  return s;
}

TEST(SymbolRepository, EntriesCountAndOutOfRangeAccess) {
  TSymbolRepository repo;
  EXPECT_EQ(repo.NumEntries(), 0);
  EXPECT_EQ(repo.GetValues(1), DefaultSymbolRecord());
  repo.SetNEntries(5);
  EXPECT_EQ(repo.NumEntries(), 5);
  for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(repo.Symbols(i), TSymbol{}) << i;  // all-zero entries
  EXPECT_EQ(repo.GetValues(6), DefaultSymbolRecord());
  EXPECT_EQ(repo.GetValues(0), DefaultSymbolRecord());
  // A negative count is ignored and the five entries stay.
  repo.SetNEntries(-1);
  EXPECT_EQ(repo.NumEntries(), 5);

  const TSymbol a = MakeSymbol(TLandMarkElement::lmSpade, "a", 1);
  repo.SetValues(6, a);  // out of range: nothing
  repo.SetValues(2, a);
  EXPECT_EQ(repo.GetValues(2), a);
  repo.SetNEntries(1);
  repo.SetNEntries(2);
  EXPECT_EQ(repo.GetValues(2), TSymbol{});  // the array was cut to one entry

  repo.SetNEntries(5);
  // Clear keeps the count and resets every entry to DefaultSymbolRecord.
  repo.Clear();
  EXPECT_EQ(repo.NumEntries(), 5);
  for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(repo.GetValues(i), DefaultSymbolRecord()) << i;
}

TEST(SymbolRepository, BackupAndRestore) {
  TSymbolRepository repo;
  repo.SetNEntries(3);
  for (std::int32_t i = 1; i <= 3; ++i) repo.SetValues(i, MakeSymbol(TLandMarkElement::lmCircle, "s", i));
  repo.Backup();
  EXPECT_EQ(repo.NumBackupEntries(), 3);
  // Restore brings back the backed-up count and entries even after the live array was emptied.
  repo.SetNEntries(0);
  repo.Restore();
  ASSERT_EQ(repo.NumEntries(), 3);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(repo.GetValues(i).Category, i);
}

TEST(SymbolRepository, AssignCopiesEntriesAndBackupWithoutSharing) {
  TSymbolRepository source;
  source.SetNEntries(2);
  source.SetValues(1, MakeSymbol(TLandMarkElement::lmArrowTo, "one", 1));
  source.Backup();
  source.SetNEntries(3);
  source.SetValues(3, MakeSymbol(TLandMarkElement::lmCross, "three", 3));

  TSymbolRepository dest;
  // Assign copies the live entries (3) and also the backup taken before the third entry was added
  // (2).
  dest.Assign(&source);
  EXPECT_EQ(dest.NumEntries(), 3);
  EXPECT_EQ(dest.NumBackupEntries(), 2);
  EXPECT_EQ(dest.GetValues(3).Name.ToString(), "three");
  source.SetValues(1, TSymbol{});  // the two never share their arrays
  EXPECT_EQ(dest.GetValues(1).Name.ToString(), "one");
  dest.Restore();
  EXPECT_EQ(dest.NumEntries(), 2);

  TSymbolRepository viaAssignTo;
  source.AssignTo(&viaAssignTo);
  EXPECT_EQ(viaAssignTo.NumEntries(), 3);

  // A plain TComponent is not a symbol repository, so both directions throw EVEKError.
  TComponent other;
  EXPECT_THROW(dest.Assign(&other), EVEKError);
  EXPECT_THROW(source.AssignTo(&other), EVEKError);
}

TEST(SymbolRepository, StoreAndLoadRoundTrip) {
  TSymbolRepository repo;
  repo.SetNEntries(3);
  repo.SetValues(1, MakeSymbol(TLandMarkElement::lmPlus, "Plus ä", 1));
  repo.SetValues(2, MakeSymbol(TLandMarkElement::lmUserDef, std::string(40, 'n'), -2));
  repo.SetValues(3, MakeSymbol(TLandMarkElement::lmArrowFrom, "", 3));
  TempDir dir;
  repo.StoreOnFile(dir.Path("sym.xml"), "set1");
  // The expected file uses CRLF line ends, colours as eight hex digits and booleans as TRUE or
  // FALSE. It stores ä as the single byte 0xE4, and the 40-character name is kept whole.
  EXPECT_EQ(TempDir::ReadFile(dir.Path("sym.xml")),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TDodUdu Landmark Repository / VEK Component Suite -->\r\n"
            "<lmsymbols sig=\"VERIRorar\" vers=\"1.0\" id=\"set1\">\r\n"
            "<symbol element=\"Plus\" name=\"Plus \xE4\" category=\"1\" colorfg=\"00FF8000\" colorbg=\"00000001\" "
            "size=\"6\" transp=\"TRUE\" dir=\"-45\" leng=\"12\" />\r\n"
            "<symbol element=\"User-Defined\" name=\"" +
                std::string(40, 'n') +
                "\" category=\"-2\" colorfg=\"00FF8000\" colorbg=\"00000001\" size=\"3\" transp=\"FALSE\" "
                "dir=\"-45\" leng=\"12\" />\r\n"
                "<symbol element=\"ArrowFrom\" name=\"\" category=\"3\" colorfg=\"00FF8000\" colorbg=\"00000001\" "
                "size=\"8\" transp=\"TRUE\" dir=\"-45\" leng=\"12\" />\r\n"
                "</lmsymbols>\r\n");

  TSymbolRepository back;
  // The block id is matched without regard to case, so set1 is found as SET1.
  ASSERT_TRUE(back.LoadFromFile(dir.Path("sym.xml"), "SET1"));
  ASSERT_EQ(back.NumEntries(), 3);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(back.GetValues(i), repo.GetValues(i)) << i;
}

TEST(SymbolRepository, BlockSelectionDefaultsAndReplacement) {
  TempDir dir;
  const std::string name = dir.WriteFile("s.xml",
                                         "<lmsymbols sig=\"VERIRorar\" id=\"first\">\n"
                                         "<symbol element=\"crossbox\" name=\"a\" />\n"
                                         "<symbol name=\"b\" element=\"Hexagon\" transp=\"untrue\" />\n"
                                         "</lmsymbols>\n</dodudu>\n"
                                         "<LMSYMBOLS sig=\"verirorar\" id=\" empty \">\n"
                                         "</lmsymbols>\n");
  TSymbolRepository repo;
  // An empty id loads the first block. Tag names, the sig value and element names match regardless
  // of case, and the stray closing tag between the blocks is passed over.
  ASSERT_TRUE(repo.LoadFromFile(name, ""));
  ASSERT_EQ(repo.NumEntries(), 2);
  EXPECT_EQ(repo.GetValues(1).Properties.Kind, TLandMarkElement::lmCrossBox);
  // The unknown element Hexagon loads as lmCross and the text untrue reads as true. Absent
  // attributes leave their fields zero.
  TSymbol b;
  b.Properties.Kind = TLandMarkElement::lmCross;  // an unknown name
  b.Properties.Transparent = true;
  b.Name.Assign("b");
  EXPECT_EQ(repo.GetValues(2), b);

  EXPECT_FALSE(repo.LoadFromFile(name, "none"));  // no such block: unchanged
  EXPECT_EQ(repo.NumEntries(), 2);
  EXPECT_FALSE(repo.LoadFromFile(dir.Path("missing.xml"), ""));
  EXPECT_EQ(repo.NumEntries(), 2);
  // The id " empty " is found as EMPTY, so the blanks around it do not count.
  ASSERT_TRUE(repo.LoadFromFile(name, "EMPTY"));  // a block without symbols empties the repository
  EXPECT_EQ(repo.NumEntries(), 0);
  // Loading keeps the array's first 1000 positions: a larger count shows what they held.
  repo.SetNEntries(2);
  EXPECT_EQ(repo.GetValues(2), b);
}

// A double quote in a name would end the value early and lose the attributes after it.
TEST(SymbolRepository, QuoteInANameIsStoredAsAnApostrophe) {
  TSymbolRepository repo;
  repo.SetNEntries(1);
  TSymbol s = MakeSymbol(TLandMarkElement::lmSquare, "the \"big\" one", 7);
  repo.SetValues(1, s);
  TempDir dir;
  repo.StoreOnFile(dir.Path("q.xml"), "");
  TSymbolRepository back;
  ASSERT_TRUE(back.LoadFromFile(dir.Path("q.xml"), ""));
  // Each double quote comes back as an apostrophe; every other field survives the round trip.
  s.Name.Assign("the 'big' one");
  EXPECT_EQ(back.GetValues(1), s);
}

// Writers that do not escape quotes leave unpaired ones; such a value costs its own symbol's
// attributes from there on, never the symbols that follow.
TEST(SymbolRepository, AnUnpairedQuoteCostsNoOtherSymbol) {
  // The first line has a stray quote inside a closed value, the second a value left open; both
  // must still load Square as symbol 1.
  for (const char* bad : {"<symbol element=\"Square\" name=\"a\"b\" category=\"1\" />",
                          "<symbol element=\"Square\" name=\"ab category=\"1\" />"}) {
    TempDir dir;
    const std::string name =
        dir.WriteFile("q.xml", std::string("<lmsymbols sig=\"VERIRorar\">\r\n") + bad +
                                   "\r\n<symbol element=\"Spade\" category=\"2\" />\r\n"
                                   "<symbol element=\"Circle\" category=\"3\" />\r\n</lmsymbols>\r\n");
    TSymbolRepository repo;
    ASSERT_TRUE(repo.LoadFromFile(name, "")) << bad;
    ASSERT_EQ(repo.NumEntries(), 3) << bad;
    EXPECT_EQ(repo.GetValues(1).Properties.Kind, TLandMarkElement::lmSquare) << bad;
    EXPECT_EQ(repo.GetValues(2).Category, 2) << bad;
    EXPECT_EQ(repo.GetValues(2).Properties.Kind, TLandMarkElement::lmSpade) << bad;
    EXPECT_EQ(repo.GetValues(3).Category, 3) << bad;
  }
}

// With 2500 entries the round trip crosses 1000, and entries 1001 and 2500 show the array grew
// past that point.
TEST(SymbolRepository, ManySymbols) {
  TSymbolRepository repo;
  repo.SetNEntries(2500);
  for (std::int32_t i = 1; i <= 2500; ++i) repo.SetValues(i, MakeSymbol(TLandMarkElement::lmTriangle, "x", i));
  TempDir dir;
  repo.StoreOnFile(dir.Path("m.xml"), "m");
  TSymbolRepository back;
  ASSERT_TRUE(back.LoadFromFile(dir.Path("m.xml"), "m"));
  ASSERT_EQ(back.NumEntries(), 2500);
  EXPECT_EQ(back.GetValues(2500).Category, 2500);
  EXPECT_EQ(back.GetValues(1001).Category, 1001);
}

}  // namespace
}  // namespace vek
