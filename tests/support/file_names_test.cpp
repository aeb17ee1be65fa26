/*
 * Checks file-name helpers that treat both '\\' and '/' as separators. They split a name into
 * folder, file and extension, and reduce a string to characters allowed in short file names. They
 * also resolve names: each component is matched against what exists on disk regardless of letter
 * case, and results come back with '/' separators. The fixture builds a temporary tree with
 * Maps/Europe/Vienna.JPG, Maps/Europe/vienna.xml, maps.txt and the empty folder Maps/empty.
 */
#include <gtest/gtest.h>

#include <vek/support/file_names.h>

#include "temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek {
namespace {

TEST(FileNames, SplittingWithBothSeparators) {
  struct Case {
    std::string name, path, file, ext, noExt;
  };
  for (const Case& c : {
           // The folder part keeps its trailing separator. The extension begins at the last '.' of
           // the final component only, so "a.d/readme" has none. A leading '.' makes the whole
           // name its extension.
           Case{"C:\\maps\\a.b.jpg", "C:\\maps\\", "a.b.jpg", ".jpg", "C:\\maps\\a.b"},
           Case{"maps/x.JPG", "maps/", "x.JPG", ".JPG", "maps/x"},
           Case{"a\\b/c.txt", "a\\b/", "c.txt", ".txt", "a\\b/c"},
           Case{"a.d/readme", "a.d/", "readme", "", "a.d/readme"},
           Case{"a.d\\readme", "a.d\\", "readme", "", "a.d\\readme"},
           Case{"name", "", "name", "", "name"},
           Case{"name.", "", "name.", ".", "name"},
           Case{".hidden", "", ".hidden", ".hidden", ""},
           Case{"dir/.hidden", "dir/", ".hidden", ".hidden", "dir/"},
           Case{"dir/", "dir/", "", "", "dir/"},
           Case{"\\", "\\", "", "", "\\"},
           Case{"", "", "", "", ""},
           Case{"/abs/db.vekgds", "/abs/", "db.vekgds", ".vekgds", "/abs/db"},
       }) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(StripPath(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(StripExtension(c.name), c.noExt) << c.name;
  }
  // The usual way to swap an extension.
  EXPECT_EQ(StripExtension(StripPath("c:\\maps\\Vienna.bmp")) + ".jpg", "Vienna.jpg");
  EXPECT_EQ(ToSlashes("a\\b/c\\"), "a/b/c/");
}

TEST(FileNames, ReduceToShortFileNameCharacters) {
  EXPECT_EQ(ReduceStringToFN83CompliantChars("photo 1.jpg"), "photo1.jpg");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("a!#$%&'()-@^_{}~z"), "a!#$%&'()-@^_{}~z");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("x\"*+,/:;<=>?[\\]|` \t\r\ny"), "xy");
  // Each byte of a non-ASCII character is dropped, which leaves only "Gr" and "9".
  EXPECT_EQ(ReduceStringToFN83CompliantChars("Gr\u00FC\u00DF \u20AC9"), "Gr9");
  // Separators are removed but dots stay.
  EXPECT_EQ(ReduceStringToFN83CompliantChars("..\\..\\etc/passwd"), "....etcpasswd");
  // An embedded NUL byte is dropped too.
  EXPECT_EQ(ReduceStringToFN83CompliantChars(std::string("a\0b", 3)), "ab");
  EXPECT_EQ(ReduceStringToFN83CompliantChars(""), "");
}

class ResolveFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir.WriteFile("Maps/Europe/Vienna.JPG", "v");
    Dir.WriteFile("Maps/Europe/vienna.xml", "x");
    Dir.WriteFile("maps.txt", "t");
    std::filesystem::create_directories(Dir.Path("Maps/empty"));
  }
  testing::TempDir Dir;
};

TEST_F(ResolveFileNameTest, ExactNameIsKept) {
  EXPECT_EQ(ResolveFileName(Dir.Path("Maps/Europe/Vienna.JPG")), Dir.Path("Maps/Europe/Vienna.JPG"));
  // An exact match is kept as spelled, but backslashes become '/'.
  EXPECT_EQ(ResolveFileName(Dir.Path("Maps\\Europe\\vienna.xml")), Dir.Path("Maps/Europe/vienna.xml"));
  EXPECT_EQ(ResolveFileName(""), "");
}

TEST_F(ResolveFileNameTest, EachComponentIsMatchedWithoutLetterCase) {
  const std::string root = Dir.Path();
  EXPECT_EQ(ResolveFileName(root + "\\maps\\europe\\vienna.jpg"), root + "/Maps/Europe/Vienna.JPG");
  EXPECT_EQ(ResolveFileName(root + "/MAPS/EUROPE/VIENNA.XML"), root + "/Maps/Europe/vienna.xml");
  EXPECT_EQ(ResolveFileName(root + "/MAPS.TXT"), root + "/maps.txt");
  // "." and ".." components stay literal while the names around them are resolved.
  EXPECT_EQ(ResolveFileName(root + "/maps/./europe/../EMPTY"), root + "/Maps/./Europe/../empty");
  EXPECT_TRUE(FileExistsResolved(root + "\\MAPS\\EUROPE\\VIENNA.JPG"));
  EXPECT_FALSE(FileExistsResolved(root + "\\MAPS\\EUROPE\\PARIS.JPG"));
}

TEST_F(ResolveFileNameTest, MissingNamesKeepTheirSpelling) {
  const std::string root = Dir.Path();
  // The folder exists: the missing last component is appended as given (to create it there).
  EXPECT_EQ(ResolveFileName(root + "\\MAPS\\New.xml"), root + "/Maps/New.xml");
  // A folder is missing: the whole name as given, with '/' separators.
  EXPECT_EQ(ResolveFileName(root + "\\Nowhere\\europe\\x.jpg"), root + "/Nowhere/europe/x.jpg");
  // A file is not a folder.
  EXPECT_EQ(ResolveFileName(root + "/MAPS.TXT/x"), root + "/MAPS.TXT/x");
}

TEST_F(ResolveFileNameTest, AmbiguousNamesPickTheFirstInByteOrder) {
  // Two entries now match case-insensitively, and byte order puts 'V' before 'v'.
  Dir.WriteFile("Maps/Europe/VIENNA.xml", "y");  // now "VIENNA.xml" and "vienna.xml"
  EXPECT_EQ(ResolveFileName(Dir.Path() + "/maps/europe/Vienna.Xml"), Dir.Path() + "/Maps/Europe/VIENNA.xml");
}

TEST_F(ResolveFileNameTest, SeveralNamesAtOnceResolveAsEachAlone) {
  Dir.WriteFile("Maps/Europe/VIENNA.xml", "y");
  const std::string root = Dir.Path();
  std::vector<std::string> names = {root + "/Maps/Europe/Vienna.JPG",  root + "/Maps/Europe/vienna.jpg",
                                    root + "\\Maps\\Europe\\VIENNA.XML", root + "/Maps/Europe/new.xml",
                                    root + "/maps/europe/vienna.jpg",  root + "/Nowhere/x.jpg",
                                    root + "/MAPS.TXT",                root + "/Maps/",
                                    root + "/Maps/Europe/.",           ""};
  std::vector<std::string> expected;
  for (const std::string& n : names) expected.push_back(ResolveFileName(n));
  // Starts stale so the test can see that the listing is overwritten.
  std::optional<std::vector<std::string>> listing = std::vector<std::string>{"stale"};
  // Resolves in place and must match resolving each name alone. The listing is filled only when
  // every name lies in one folder, and is reset otherwise.
  ResolveFileNames(names, &listing);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names[1], root + "/Maps/Europe/Vienna.JPG");  // the table holds matches without letter case
  EXPECT_EQ(names[2], root + "/Maps/Europe/VIENNA.xml");
  EXPECT_FALSE(listing);  // several folders
  // Names in one folder: its listing comes along, the names in byte order.
  names = {root + "/Maps/Europe/new.xml", root + "/Maps/Europe/vienna.JPG"};
  ResolveFileNames(names, &listing);
  EXPECT_EQ(names[1], root + "/Maps/Europe/Vienna.JPG");
  ASSERT_TRUE(listing);
  // Sorted by bytes: 'I' < 'i' and 'V' < 'v'.
  EXPECT_EQ(*listing, (std::vector<std::string>{"VIENNA.xml", "Vienna.JPG", "vienna.xml"}));
  names = {root + "/Nowhere/x.jpg"};  // a folder that cannot be listed
  ResolveFileNames(names, &listing);
  EXPECT_FALSE(listing);
}

TEST_F(ResolveFileNameTest, RelativeNames) {
  const auto old = std::filesystem::current_path();
  // Relative names are resolved against the current directory and stay relative.
  std::filesystem::current_path(Dir.Path());
  EXPECT_EQ(ResolveFileName("maps\\europe\\vienna.jpg"), "Maps/Europe/Vienna.JPG");
  EXPECT_EQ(ResolveFileName("MAPS/"), "Maps/");
  EXPECT_EQ(ResolveFileName("nothing.txt"), "nothing.txt");
  std::vector<std::string> names = {"MAPS.TXT", "nothing.txt", "maps\\EUROPE\\vienna.jpg"};
  ResolveFileNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"maps.txt", "nothing.txt", "Maps/Europe/Vienna.JPG"}));
  // Restores the directory so that later tests see the original one.
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace vek
