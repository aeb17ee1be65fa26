/*
 * Tests ReadNextTagInTextFile and ReadNextTagInStream. Each scans XML-like input for the next tag
 * whose name is in a table and returns its index, its attribute text and the content that follows
 * it up to the next tag. Each call continues from where the last one stopped. A return equal to
 * the highest index passed marks the end, with both outputs emptied. The input table must give the
 * same tags in both forms; other tests cover the index limit, the final position, mixing line
 * reads with tag reads, and large input.
 */
#include <gtest/gtest.h>

#include <vek/support/tag_reader.h>

#include "temp_dir.h"

#include <array>
#include <string>
#include <vector>

namespace vek {
namespace {

// The shared tag table of the calibration, landmark and symbol files.
const std::array<std::string, 16> kTags = {
    "dodudu",   "/dodudu",   "calline",    "corners", "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
    "calquads", "lmsymbols", "/lmsymbols", "symbol",  "utmzone",    "utmsouth",    "ellipsoid",    "invalidtag"};
// The index of "invalidtag", the last entry, passed as the highest index. The readers return it at
// the end of input, and a tag with that name stops reading the same way.
constexpr int kEnd = 15;

// One tag as returned. The defaulted == and the << below let EXPECT_EQ compare and print whole
// vectors of them.
struct Tag {
  int index;
  std::string attributes, content;
  friend bool operator==(const Tag&, const Tag&) = default;
};

std::ostream& operator<<(std::ostream& os, const Tag& t) {
  return os << "{" << t.index << ", [" << t.attributes << "], [" << t.content << "]}";
}

// Every tag up to the end, through the text-file form.
std::vector<Tag> TagsOfFile(const std::string& bytes) {
  testing::TempDir dir;
  const std::string path = dir.WriteFile("in.xml", bytes);
  TTextFile f;
  EXPECT_TRUE(f.OpenRead(path));
  std::vector<Tag> tags;
  // t is reused for every call, so the final end-of-input call must be what empties its attributes
  // and content.
  Tag t;
  while ((t.index = ReadNextTagInTextFile(f, kTags, kEnd, t.attributes, t.content)) != kEnd) tags.push_back(t);
  EXPECT_TRUE(t.attributes.empty());
  EXPECT_TRUE(t.content.empty());
  return tags;
}

// The same through the stream form.
std::vector<Tag> TagsOfStream(const std::string& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // The reader starts at the current position, so the stream is rewound after it is filled.
  s.SetPosition(0);
  std::vector<Tag> tags;
  Tag t;
  while ((t.index = ReadNextTagInStream(s, kTags, kEnd, t.attributes, t.content)) != kEnd) tags.push_back(t);
  EXPECT_TRUE(t.attributes.empty());
  EXPECT_TRUE(t.content.empty());
  return tags;
}

using Tags = std::vector<Tag>;

// Content runs to the next '<' and keeps its line ends. Tags not in the table, such as "/utmzone"
// or "foo", are skipped together with their content. Attributes are everything after the name up
// to '>', with a self-closing '/' kept. Leading blanks are removed and trailing blanks kept. CR,
// LF and TAB become blanks, so "\r\n\t" turns into three blanks.
TEST(TagReader, TableOfAwkwardInputsGivesTheSameInBothForms) {
  // A comment ends at the first "-->" after "<!--", and the opening dashes do not count, so
  // "<!-->" does not close itself. Tags inside a comment are ignored. "<?" declarations and
  // "<!DOCTYPE" are skipped.
  struct Case {
    const char* what;
    std::string input;
    Tags expected;
  };
  // A '>' inside double quotes does not end the tag. If a quote is still open at the end of a
  // line, the tag ends at that line's last '>' and the rest of the line is dropped. For example,
  // a="x>3<dodu gives attributes a="x and content starting at the CR LF. When the quotes close on
  // the same line, the tag may go on over the next line.
  const std::vector<Case> cases = {
      {"empty input", "", {}},
      {"text only", "no tags here\r\n", {}},
      {"simple", "<dodudu id=\"a\">x</dodudu>", {{0, "id=\"a\"", "x"}, {1, "", ""}}},
      {"content keeps line ends, unknown end tag skipped", "<utmzone>33\r\n</utmzone>\r\n", {{12, "", "33\r\n"}}},
      {"empty element", "<landmark lat=\"1\" long=\"2\" />\r\n", {{7, "lat=\"1\" long=\"2\" /", "\r\n"}}},
      {"empty element without blank", "<landmark/>", {{7, "/", ""}}},
      {"tag across lines",
       "<calline type=\"parallel\"\r\n\tvalue=\"1\"\r\nnpoints=\"3\">\r\n[1,2] \r\n</calline>",
       {{2, "type=\"parallel\"   value=\"1\"  npoints=\"3\"", "\r\n[1,2] \r\n"}}},
      {"comment containing tags", "<!-- <dodudu> a > b --><corners>c</corners>", {{3, "", "c"}}},
      {"comment containing ->", "<!-- a -> <dodudu> b --><corners>c</corners>", {{3, "", "c"}}},
      {"comment with dashes", "<!-- x -- y ---><resolution>1.5</resolution>", {{4, "", "1.5"}}},
      {"shortest comment", "<!----><utmzone>7", {{12, "", "7"}}},
      {"not closed by its own dashes", "<!--><utmzone>7--><utmsouth>TRUE", {{13, "", "TRUE"}}},
      {"xml declaration", "<?xml version=\"1.0\"?>\r\n\r\n<dodudu>", {{0, "", ""}}},
      {"doctype", "<!DOCTYPE dodudu><dodudu>", {{0, "", ""}}},
      {"quoted > in attributes", "<dodudu caption=\"a>b\" map=\"m\">c", {{0, "caption=\"a>b\" map=\"m\"", "c"}}},
      {"CR LF TAB in quotes become blanks", "<dodudu caption=\"a\r\n\tb\">", {{0, "caption=\"a   b\"", ""}}},
      {"unpaired quote: the tag ends at its line's last '>'",
       "<utmzone a=\"x\"y\" />\r\n<utmsouth>T",
       {{12, "a=\"x\"y\" /", "\r\n"}, {13, "", "T"}}},
      {"unclosed quote", "<utmzone a=\"5 b=\"2\"/> \r\n<utmsouth>T", {{12, "a=\"5 b=\"2\"/", "\r\n"}, {13, "", "T"}}},
      {"the rest of such a line is dropped",
       "<utmzone a=\"x>3<dodu\r\n<utmsouth>T",
       {{12, "a=\"x", "\r\n"}, {13, "", "T"}}},
      {"quoted '>' and a line break in the same value", "<utmzone a=\"x>y\r\nz\">c", {{12, "a=\"x", "\r\nz\">c"}}},
      {"quoted '>', then the tag goes on over the next line",
       "<utmzone a=\"x>y\" \r\nb=\"1\">c",
       {{12, "a=\"x>y\"   b=\"1\"", "c"}}},
      {"end inside a tag", "<utmzone>5<dodudu caption=\"x\"", {{12, "", "5"}}},
      {"end inside quotes", "<utmzone>5<dodudu caption=\"x>", {{12, "", "5"}}},
      {"end inside a comment", "<utmzone>5<!-- <dodudu>", {{12, "", "5"}}},
      {"unknown tags skipped with content", "<foo>skip</foo><utmzone a=1>7<bar>no", {{12, "a=1", "7"}}},
      {"letter case of names",
       "<DoDuDu>x</DODUDU><ELLIPSOID>gelWGS84</Ellipsoid>",
       {{0, "", "x"}, {1, "", ""}, {14, "", "gelWGS84"}}},
      {"slash ends the name only after its first character", "</gmlandmarks><symbol/x>", {{6, "", ""}, {11, "/x", ""}}},
      {"leading blanks of attributes removed, trailing kept", "<symbol   a=\"1\"  >", {{11, "a=\"1\"  ", ""}}},
      {"blank after < gives an empty name", "< dodudu>x<utmzone>", {{12, "", ""}}},
      {"< inside a tag is ordinary", "<utmzone a<b>c", {{12, "a<b", "c"}}},
      {"single quotes are ordinary", "<utmzone a='>'>c", {{12, "a='", "'>c"}}},
      {"the end index as a tag stops like the end", "<utmzone>1<invalidtag><utmzone>2", {{12, "", "1"}}},
      {"code page 1252 bytes pass unchanged", "<symbol name=\"\xE4\x80\">\xFF", {{11, "name=\"\xE4\x80\"", "\xFF"}}},
      {"NUL bytes", std::string("<utmzone>\0<utmsouth>", 20), {{12, "", std::string("\0", 1)}, {13, "", ""}}},
  };
  // Names are matched whatever their letter case. A '/' ends a name only after its first
  // character, so "symbol/x" is symbol with attributes "/x". A blank after '<' gives an empty
  // name, which matches nothing. Single quotes and a '<' inside a tag are ordinary characters.
  // High bytes and NUL bytes pass through unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(TagsOfFile(c.input), c.expected) << c.what;
    EXPECT_EQ(TagsOfStream(c.input), c.expected) << c.what;
  }
}

TEST(TagReader, HighestIndexLimitsTheTableAndIsClamped) {
  TMemoryStream s;
  const std::string in = "<symbol>a<utmzone>b<calline>c";
  s.WriteBuffer(in.data(), static_cast<std::int64_t>(in.size()));
  s.SetPosition(0);
  std::string attrs, content;
  // A highest index of 3 limits the search to table indices 0..3.
  EXPECT_EQ(ReadNextTagInStream(s, kTags, 3, attrs, content), 2);  // symbol and utmzone are beyond 3
  EXPECT_EQ(content, "c");
  EXPECT_EQ(ReadNextTagInStream(s, kTags, 3, attrs, content), 3);  // end
  s.SetPosition(0);
  // 99 is clamped to the table's last index, so from the start symbol (11) is found again.
  EXPECT_EQ(ReadNextTagInStream(s, kTags, 99, attrs, content), 11);  // clamped search
  // An empty table with a highest index of -1 can match nothing. The reader runs to the end and
  // returns -1, which leaves the position at Size.
  EXPECT_EQ(ReadNextTagInStream(s, std::span<const std::string>(), -1, attrs, content), -1);
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(TagReader, EndOfInputLeavesTheInputAtItsEnd) {
  // Every input, including ones that end inside a tag, inside quotes or inside a comment, must
  // leave the text file at Eof and the stream at its end. The end result must also empty outputs
  // that held "old".
  for (const std::string in : {"", "text", "<utmzone>1<foo>2", "<utmzone>1<dodudu a=\"", "<!-- x"}) {
    testing::TempDir dir;
    TTextFile f;
    ASSERT_TRUE(f.OpenRead(dir.WriteFile("t.xml", in)));
    TMemoryStream s;
    s.WriteBuffer(in.data(), static_cast<std::int64_t>(in.size()));
    s.SetPosition(0);
    std::string attrs = "old", content = "old";
    int r = 0;
    while ((r = ReadNextTagInTextFile(f, kTags, kEnd, attrs, content)) != kEnd) {
    }
    EXPECT_TRUE(f.Eof()) << in;
    EXPECT_EQ(attrs, "");
    EXPECT_EQ(content, "");
    attrs = content = "old";
    while ((r = ReadNextTagInStream(s, kTags, kEnd, attrs, content)) != kEnd) {
    }
    EXPECT_EQ(s.Position(), s.Size()) << in;
    EXPECT_EQ(attrs, "");
    EXPECT_EQ(content, "");
  }
}

// A tag read consumes content only up to the next '<', so a following ReadLn gets the next tag's
// whole line. After the header line the first tag found is landmark (7). ReadLn then takes the
// second landmark line, and the next tag is /gmlandmarks (6) with only the line end as content.
TEST(TagReader, LineReadingAfterATagSeesTheNextTag) {
  const std::string in =
      "<gmlandmarks sig=\"VERIRorar\" id=\"n\">\r\n<landmark lat=\"1\"/>\r\n<landmark "
      "lat=\"2\"/>\r\n</gmlandmarks>\r\n";
  testing::TempDir dir;
  TTextFile f;
  ASSERT_TRUE(f.OpenRead(dir.WriteFile("lm.xml", in)));
  std::string line, attrs, content;
  ASSERT_TRUE(f.ReadLn(line));  // the header line, read by lines
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, kEnd, attrs, content), 7);
  EXPECT_EQ(attrs, "lat=\"1\"/");
  ASSERT_TRUE(f.ReadLn(line));
  EXPECT_EQ(line, "<landmark lat=\"2\"/>");
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, kEnd, attrs, content), 6);
  EXPECT_EQ(content, "\r\n");
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, kEnd, attrs, content), kEnd);

  TMemoryStream s;
  s.WriteBuffer(in.data(), static_cast<std::int64_t>(in.size()));
  s.SetPosition(0);
  // In the stream form each call leaves the position at the '<' of the tag after the one returned.
  EXPECT_EQ(ReadNextTagInStream(s, kTags, kEnd, attrs, content), 5);
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(in.find("<landmark")));
  EXPECT_EQ(ReadNextTagInStream(s, kTags, kEnd, attrs, content), 7);
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(in.rfind("<landmark")));
}

TEST(TagReader, LargeInputsInTheStreamFormOverAFile) {
  // Long content and a long tag cross the read-ahead chunks; a file stream is read too.
  std::string in = "<dodudu caption=\"" + std::string(100000, 'c') + "\">";
  in += std::string(200000, 'x') + "<calquads npoints=\"1\">[1,2,3,4] </calquads>";
  for (int i = 0; i < 2000; ++i) in += "<landmark lat=\"" + std::to_string(i) + "\"/>\r\n";
  testing::TempDir dir;
  const std::string path = dir.WriteFile("big.xml", in);
  const Tags fromFile = TagsOfFile(in);
  // 2002 tags: dodudu, calquads and the 2000 landmarks. /calquads is not in the table and is
  // skipped.
  ASSERT_EQ(fromFile.size(), 2002u);
  // Nine characters for caption=", 100000 c's, and the closing quote.
  EXPECT_EQ(fromFile[0].attributes.size(), 100000u + 10);
  EXPECT_EQ(fromFile[0].content.size(), 200000u);
  EXPECT_EQ(fromFile[1].content, "[1,2,3,4] ");
  EXPECT_EQ(fromFile[2001].attributes, "lat=\"1999\"/");
  EXPECT_EQ(TagsOfStream(in), fromFile);
  // Reading through a TFileStream over the same file must give the same tags as the memory stream.
  TFileStream fs(path, TFileMode::fmOpenRead);
  Tags viaFileStream;
  Tag t;
  while ((t.index = ReadNextTagInStream(fs, kTags, kEnd, t.attributes, t.content)) != kEnd) viaFileStream.push_back(t);
  EXPECT_EQ(viaFileStream, fromFile);
}

}  // namespace
}  // namespace vek
