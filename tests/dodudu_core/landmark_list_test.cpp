/*
 * Tests TLandMarkList in memory: its defaults, the AddLandMark overloads, capacity steps, the
 * removals and the order in which they compact the list. It also covers the action handler, which
 * may veto or, during a removal, must not change the list, the repaints sent through OwnerLink,
 * and Assign. Last come the compact Positions and Classes arrays and the visible count that must
 * follow every change. ListFixture wires a counting repaint and a name source into one list, and
 * its Add gives every landmark its number as Tag, so Tags() shows where each one ended up after a
 * removal.
 */
#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/landmark_list.h>
#include <vek/support/component.h>
#include <vek/support/errors.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// A list with a counted repaint, a name for messages and a record of what the handler was asked.
struct ListFixture {
  TLandMarkList list;
  // Counts every repaint the list asks for; tests clear it before the step they check.
  int repaints = 0;
  std::vector<std::pair<TLandMarkAction, std::int32_t>> asked;  // action, landmark's Tag

  ListFixture() {
    list.OwnerLink().SetRepaint([this] { ++repaints; });
    // Supplies the name Map1, which the out-of-range error message quotes.
    list.OwnerLink().SetNameSource([] { return std::string("Map1"); });
  }
  // Adds landmarks at (lat, long) with Tag = their number and the given classes (default 0).
  void Add(const std::vector<std::pair<double, double>>& positions, const std::vector<std::uint8_t>& classes = {}) {
    // Tag is the count before the add plus one, so it equals the landmark's number only while no
    // add is vetoed; size 7, length 10, both colours 0.
    for (std::size_t i = 0; i < positions.size(); ++i)
      list.AddLandMark(positions[i].first, positions[i].second, 0, TLandMarkElement::lmCross,
                       i < classes.size() ? classes[i] : 0, "", 0, static_cast<std::int32_t>(list.NumLandMarks() + 1),
                       0, 0, 7, false, 0, 10);
  }
  // Records every question; vetoes the landmarks whose Tag is in `veto`.
  void Watch(std::vector<std::int32_t> veto = {}) {
    // Replaces any earlier handler; veto is copied into the lambda, and allowed is cleared only
    // for those Tags.
    list.SetOnLandMarkAction([this, veto](TObject*, bool& allowed, TLandMarkAction action, const TLandMark& lm) {
      asked.emplace_back(action, lm.Tag);
      for (std::int32_t t : veto)
        if (lm.Tag == t) allowed = false;
    });
  }
  // The Tags of the landmarks in number order.
  std::vector<std::int32_t> Tags() const {
    std::vector<std::int32_t> tags;
    for (const TLandMark& lm : list.LandMarks()) tags.push_back(lm.Tag);
    return tags;
  }
};

using Tags = std::vector<std::int32_t>;

TEST(LandMarkRecords, DefaultsAndNames) {
  const TLandMarkList list;
  const TLandMark& d = list.LandMarkDefault();
  EXPECT_EQ(d.Latitude, 0);
  EXPECT_EQ(d.ClassFlag, 0);
  // The braces follow TSymbolProperties' order: kind, size, foreground, background, transparent,
  // direction, length.
  EXPECT_EQ(d.SymbolProps, (TSymbolProperties{TLandMarkElement::lmCross, 7, 0xFF0000, 0xFFFFFF, false, 0, 10}));
  EXPECT_TRUE(d.Caption.Text.Empty());
  EXPECT_EQ(d.Caption.Size, 8);
  EXPECT_EQ(d.Caption.FontName, "MS Sans Serif");
  EXPECT_TRUE(d.Caption.FontStyles.Empty());
  EXPECT_EQ(d.Caption.FGColor, 0u);
  EXPECT_EQ(d.Caption.BGColor, 0xFFFFFFu);
  EXPECT_TRUE(d.Caption.Transparent);
  EXPECT_EQ(d.Caption.dx, 0);
  EXPECT_EQ(d.Caption.dy, 8);
  EXPECT_EQ(d.Caption.HAlignment, TAlignment::taCenter);
  EXPECT_EQ(static_cast<int>(d.Caption.VAlignment), 0);
  EXPECT_TRUE(d.Identifier.Empty());
  EXPECT_EQ(d.Time, 0);
  for (int c = 0; c < 256; ++c) EXPECT_TRUE(list.LMClassVisible(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(list.LMRandomDisplayThreshold(), 20000);
  EXPECT_EQ(list.HighLightLandMark(), 0);
  EXPECT_EQ(list.HighLMColFG(), 0xFF0000u);
  EXPECT_EQ(list.HighLMColBG(), 0x00FFFFu);
  EXPECT_FALSE(list.HighLMTrans());
  EXPECT_EQ(list.NumLandMarks(), 0);
  EXPECT_EQ(list.Capacity(), 1000);

  const TSymbol s = DefaultSymbolRecord();
  EXPECT_EQ(s.Properties, (TSymbolProperties{TLandMarkElement::lmCross, 8, 0, 0x0000FF, false, 90, 40}));
  EXPECT_TRUE(s.Name.Empty());
  EXPECT_EQ(s.Category, 0);
  EXPECT_EQ(LMTypeNames[0], "Plus");
  EXPECT_EQ(LMTypeNames[9], "User-Defined");
  // A kind without a name is shown as its number.
  EXPECT_EQ(LMTypeName(static_cast<TLandMarkElement>(200)), "200");
}

// The default is changed first, so every field an overload does not take shows up as the default's
// value.
TEST(LandMarkList, EachAddOverloadTakesItsFieldsAndTheRestFromTheDefault) {
  ListFixture f;
  TLandMark d = f.list.LandMarkDefault();
  d.ClassFlag = 5;
  d.Tag = 9;
  d.Identifier.Assign("default-id");
  d.Time = 1.5;
  d.Caption.Text.Assign("default caption");
  d.Caption.dx = 3;
  f.list.SetLandMarkDefault(d);

  f.list.AddLandMark(1, 2, 3);
  // The UTF-8 identifier is stored one byte per character and cut to 15 bytes: Z, ü, rich, the
  // space and 01234567 make 15, so 89 are dropped.
  f.list.AddLandMark(1, 2, 3, "Zürich 0123456789", 45000.25);
  // A caption longer than 80 characters is cut to 80.
  f.list.AddLandMark(1, 2, 3, std::string(90, 'c'), 11, 0x123456);
  f.list.AddLandMark(1, 2, 3, "id4", 7.0, "caption4", 12, 0xABCDEF);
  // After the position come kind, class, identifier, time, Tag, foreground, background, size,
  // transparent, direction and length; the caption still comes from the default.
  f.list.AddLandMark(1, 2, 3, TLandMarkElement::lmArrowTo, 200, "id5", 8.0, -4, 0x11, 0x22, 6, true, 45, 30);
  ASSERT_EQ(f.list.NumLandMarks(), 5);
  // Each accepted add repaints once.
  EXPECT_EQ(f.repaints, 5);

  TLandMark e = d;
  e.Latitude = 1;
  e.Longitude = 2;
  e.Altitude = 3;
  EXPECT_EQ(f.list.GetLandMarkData(1), e);

  TLandMark e2 = e;
  e2.Identifier.AssignBytes("Z\xFCrich 01234567");  // converted to one byte per character, cut to 15
  e2.Time = 45000.25;
  EXPECT_EQ(f.list.GetLandMarkData(2), e2);

  TLandMark e3 = e;
  e3.Caption.Text.Assign(std::string(80, 'c'));
  e3.Caption.Size = 11;
  e3.Caption.FGColor = 0x123456;
  EXPECT_EQ(f.list.GetLandMarkData(3), e3);

  TLandMark e4 = e3;
  e4.Identifier.Assign("id4");
  e4.Time = 7;
  e4.Caption.Text.Assign("caption4");
  e4.Caption.Size = 12;
  e4.Caption.FGColor = 0xABCDEF;
  EXPECT_EQ(f.list.LandMarkData(4), e4);

  TLandMark e5 = e;
  e5.ClassFlag = 200;
  e5.Identifier.Assign("id5");
  e5.Time = 8;
  e5.Tag = -4;
  e5.SymbolProps = {TLandMarkElement::lmArrowTo, 6, 0x11, 0x22, true, 45, 30};
  EXPECT_EQ(f.list.GetLandMarkData(5), e5);
}

// Capacity starts at 1000 and grows by 1000 whenever an add exceeds it: the 1001st landmark gives
// 2000, the 2001st 3000.
TEST(LandMarkList, CapacityGrowsInStepsOfAThousandAndFallsBackWhenEmpty) {
  ListFixture f;
  for (int i = 0; i < 1000; ++i) f.list.AddLandMark(0, 0, 0);
  EXPECT_EQ(f.list.Capacity(), 1000);
  f.list.AddLandMark(0, 0, 0);
  EXPECT_EQ(f.list.Capacity(), 2000);
  for (int i = 0; i < 1000; ++i) f.list.AddLandMark(0, 0, 0);
  EXPECT_EQ(f.list.NumLandMarks(), 2001);
  EXPECT_EQ(f.list.Capacity(), 3000);
  // Removing down to 1 keeps the capacity; removing the last one resets it.
  EXPECT_EQ(f.list.RemoveLandMark(0, 0, -1, 1.0), 2001);
  EXPECT_EQ(f.list.Capacity(), 1000);
  f.Add({{0, 0}, {5, 5}});
  f.list.RemoveLandMark(0, 0, -1, 1.0);
  EXPECT_EQ(f.list.Capacity(), 1000);
  f.list.RemoveLastLandMark();
  EXPECT_EQ(f.list.NumLandMarks(), 0);
  EXPECT_EQ(f.list.Capacity(), 1000);
}

// The handler allows only latitudes below 10, so the add at 50 is dropped without a repaint.
TEST(LandMarkList, AddVetoChangesNothingAndDoesNotRepaint) {
  ListFixture f;
  f.list.SetOnLandMarkAction([](TObject*, bool& allowed, TLandMarkAction action, const TLandMark& lm) {
    EXPECT_EQ(action, TLandMarkAction::lmaAdd);
    allowed = lm.Latitude < 10;
  });
  f.list.AddLandMark(5, 0, 0);
  f.list.AddLandMark(50, 0, 0);
  EXPECT_EQ(f.list.NumLandMarks(), 1);
  EXPECT_EQ(f.repaints, 1);
}

// Landmarks 2 and 3 lie within radius 1 of (10, 10), at distances 0 and 0.5. The handler is asked
// about them in number order; survivors 5 and 4 then fill slots 2 and 3, the highest survivor into
// the lowest free slot. The highlight on 4 is reset, and the whole removal repaints once.
TEST(LandMarkList, RadiusRemovalCompactsHighestSurvivorsIntoLowestSlots) {
  ListFixture f;
  f.Add({{0, 0}, {10, 10}, {10, 10.5}, {0, 3}, {0, 4}});
  f.list.SetHighLM(4);
  f.repaints = 0;
  f.Watch();
  EXPECT_EQ(f.list.RemoveLandMark(10, 10, -1, 1.0), 2);
  EXPECT_EQ(f.Tags(), (Tags{1, 5, 4}));
  EXPECT_EQ(f.asked, (std::vector<std::pair<TLandMarkAction, std::int32_t>>{{TLandMarkAction::lmaRemove, 2},
                                                                            {TLandMarkAction::lmaRemove, 3}}));
  EXPECT_EQ(f.list.HighLightLandMark(), 0);
  EXPECT_EQ(f.repaints, 1);
}

TEST(LandMarkList, CompactionOrderForSeveralPatterns) {
  struct Case {
    std::vector<std::uint8_t> classes;  // landmarks of class 1 are removed
    Tags expected;
  };
  // With classes {0, 1, 0, 1, 0, 1, 0}, slots 2, 4 and 6 are freed, survivor 7 fills slot 2 and
  // survivor 5 slot 4, giving {1, 7, 3, 5}; a freed slot past the new count is simply dropped, as
  // with {0, 0, 0, 0, 1}.
  const Case cases[] = {
      {{0, 1, 1, 0, 0}, {1, 5, 4}},
      {{1, 0, 0, 0, 0}, {5, 2, 3, 4}},
      {{0, 0, 0, 0, 1}, {1, 2, 3, 4}},
      {{1, 0, 1, 0, 1}, {4, 2}},
      {{1, 1, 0, 0, 0, 0}, {6, 5, 3, 4}},
      {{0, 1, 0, 1, 0, 1, 0}, {1, 7, 3, 5}},
      {{0, 0, 0}, {1, 2, 3}},
      {{1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    ListFixture f;
    f.Add(std::vector<std::pair<double, double>>(c.classes.size(), {0, 0}), c.classes);
    // The class is given as std::uint8_t, the type of ClassFlag.
    f.list.RemoveAllLandMarks(std::uint8_t{1});
    EXPECT_EQ(f.Tags(), c.expected);
  }
}

// Circles and rectangles alike use a strict test, so a landmark exactly on the boundary stays.
TEST(LandMarkList, AreaTestsAreStrictAndClassFiltersHonourTheWildcard) {
  ListFixture f;
  f.Add({{0, 0}, {3, 4}, {0, 0}}, {1, 1, 2});
  EXPECT_EQ(f.list.RemoveLandMark(0, 0, -1, 0.0), 0);  // d² < 0 never holds
  EXPECT_EQ(f.list.RemoveLandMark(0, 0, -1, 5.0), 2);  // (3, 4) lies exactly at distance 5
  EXPECT_EQ(f.Tags(), (Tags{2}));

  ListFixture g;
  // Rectangle west 0, north 10, east 10, south 0: borders are outside.
  g.Add({{5, 5}, {10, 5}, {5, 0}, {0, 5}, {5, 10}, {5, 5}}, {1, 1, 1, 1, 1, 2});
  // Only Tag 1 is of class 1 and strictly inside, since the others lie on a border; the last
  // landmark, Tag 6, moves into slot 1.
  EXPECT_EQ(g.list.RemoveLandMark(TRectDouble{0, 10, 10, 0}, 1), 1);
  EXPECT_EQ(g.Tags(), (Tags{6, 2, 3, 4, 5}));
  // Tag 6 at (5, 5) is removed, and Tag 5, now last, moves into its slot.
  EXPECT_EQ(g.list.RemoveLandMark(TRectDouble{0, 10, 10, 0}, 300), 1);  // 300 acts as -1
  // -7 matches no landmark, so nothing goes.
  EXPECT_EQ(g.list.RemoveLandMark(TRectDouble{0, 10, 10, 0}, -7), 0);
  EXPECT_EQ(g.Tags(), (Tags{5, 2, 3, 4}));
}

// FindLandMark returns the number of the nearest landmark of the class, with -1 or 300 meaning any
// class, and 0 for an empty list or a class no landmark has.
TEST(LandMarkList, FindLandMarkTakesTheLowestNumberOnATieAndFiltersByClass) {
  ListFixture f;
  EXPECT_EQ(f.list.FindLandMark(0, 0, -1), 0);
  f.Add({{1, 0}, {0, 1}, {0, 0.5}}, {3, 4, 5});
  EXPECT_EQ(f.list.FindLandMark(0, 0.1, 4), 2);
  // (0, 0.5) is 0.6 away and (1, 0) about 1.005.
  EXPECT_EQ(f.list.FindLandMark(0, -0.1, 300), 3);
  EXPECT_EQ(f.list.FindLandMark(-0.5, 0.5, 3), 1);
  EXPECT_EQ(f.list.FindLandMark(0, 0, 7), 0);
  f.Add({{-1, 0}}, {3});
  EXPECT_EQ(f.list.FindLandMark(0, 0, 3), 1);  // 1 and 4 are equally near
  EXPECT_EQ(f.repaints, 4);                    // only the additions repainted
}

// The number overload returns the number it removed, or 0. On a non-empty list it repaints even
// when vetoed or out of range, but it asks the handler only about a landmark that exists.
TEST(LandMarkList, RemoveByNumberAndNearest) {
  ListFixture f;
  EXPECT_EQ(f.list.RemoveLandMark(1), 0);  // empty: no event, no repaint
  EXPECT_EQ(f.repaints, 0);
  f.Add({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  f.Watch({2});
  f.list.SetHighLM(3);
  f.repaints = 0;
  EXPECT_EQ(f.list.RemoveLandMark(2), 0);  // vetoed: nothing removed, yet the highlight is reset
  EXPECT_EQ(f.list.HighLightLandMark(), 0);
  EXPECT_EQ(f.list.RemoveLandMark(1), 1);  // the last landmark moves into slot 1
  EXPECT_EQ(f.Tags(), (Tags{4, 2, 3}));
  EXPECT_EQ(f.list.RemoveLandMark(9), 0);
  // One repaint each for the vetoed, the successful and the out-of-range call.
  EXPECT_EQ(f.repaints, 3);
  // The nearest landmark to (2.1, 2.1) is Tag 3 in slot 3, and the call returns that slot.
  EXPECT_EQ(f.list.RemoveLandMark(2.1, 2.1, -1), 3);
  EXPECT_EQ(f.Tags(), (Tags{4, 2}));
  EXPECT_EQ(f.list.RemoveLandMark(1.1, 1.1, 300), 0);  // nearest is Tag 2, vetoed
  EXPECT_EQ(f.list.RemoveLandMark(1.1, 1.1, 7), 0);    // no landmark of class 7
  EXPECT_EQ(f.Tags(), (Tags{4, 2}));
  // The handler was asked about Tags 2, 1, 3 and the vetoed 2 again; the out-of-range number and
  // the class with no landmarks asked nothing.
  EXPECT_EQ(f.asked.size(), 4u);
}

TEST(LandMarkList, RemoveLastAndRemoveAll) {
  ListFixture f;
  f.list.RemoveLastLandMark();  // repaints even when empty
  EXPECT_EQ(f.repaints, 1);
  f.Add({{0, 0}, {1, 1}, {2, 2}}, {1, 2, 1});
  f.Watch({3});
  f.list.SetHighLM(1);
  f.repaints = 0;
  f.list.RemoveLastLandMark();  // vetoed: nothing removed, yet the highlight is reset and it repaints
  EXPECT_EQ(f.Tags(), (Tags{1, 2, 3}));
  EXPECT_EQ(f.asked, (std::vector<std::pair<TLandMarkAction, std::int32_t>>{{TLandMarkAction::lmaRemove, 3}}));
  EXPECT_EQ(f.list.HighLightLandMark(), 0);
  EXPECT_EQ(f.repaints, 1);
  f.Watch();
  f.list.RemoveLastLandMark();
  EXPECT_EQ(f.Tags(), (Tags{1, 2}));
  f.list.SetHighLM(2);
  f.asked.clear();
  f.list.RemoveAllLandMarks();  // no event; the highlight stays
  EXPECT_EQ(f.list.NumLandMarks(), 0);
  EXPECT_TRUE(f.asked.empty());
  EXPECT_EQ(f.list.HighLightLandMark(), 2);

  f.Add({{0, 0}, {1, 1}, {2, 2}}, {1, 255, 1});
  f.list.RemoveAllLandMarks(std::uint8_t{255});  // 255 is a class, not a wildcard
  EXPECT_EQ(f.Tags(), (Tags{1, 3}));
}

TEST(LandMarkList, SettersRepaintAsTheyShould) {
  ListFixture f;
  f.Add({{0, 0}, {1, 1}});
  f.repaints = 0;
  f.list.SetHighLM(3);  // beyond the count: 0, unchanged, no repaint
  EXPECT_EQ(f.list.HighLightLandMark(), 0);
  // A negative number is ignored as well.
  f.list.SetHighLM(-1);
  EXPECT_EQ(f.repaints, 0);
  // Only a change repaints: the second SetHighLM(2) does nothing.
  f.list.SetHighLM(2);
  f.list.SetHighLM(2);
  EXPECT_EQ(f.repaints, 1);
  // A limit of 1000 is refused and the threshold keeps its default; 1001 is taken.
  f.list.SetRandSampleLimit(1000);
  EXPECT_EQ(f.list.LMRandomDisplayThreshold(), 20000);
  f.list.SetRandSampleLimit(1001);
  EXPECT_EQ(f.list.LMRandomDisplayThreshold(), 1001);
  f.list.SetRandSampleLimit(1001);
  EXPECT_EQ(f.repaints, 2);
  f.list.SetClassVisibility(7, false);
  EXPECT_FALSE(f.list.GetClassVisibility(7));
  // Class visibility and highlight properties repaint once each, bringing the count to 4.
  f.list.SetHighLightProperties(1, 2, true);
  EXPECT_EQ(f.list.HighLMColBG(), 2u);
  EXPECT_EQ(f.repaints, 4);
  TLandMark lm = f.list.GetLandMarkData(1);
  lm.Tag = 77;
  f.list.SetLandMarkData(3, lm);  // out of range: nothing
  EXPECT_EQ(f.repaints, 4);
  f.list.SetLandMarkData(1, lm);
  EXPECT_EQ(f.Tags(), (Tags{77, 2}));
  EXPECT_EQ(f.repaints, 5);
}

TEST(LandMarkList, GetLandMarkDataOutsideTheListIsAnError) {
  ListFixture f;
  f.Add({{0, 0}});
  // Numbers 0, 2 and -5 all lie outside 1..1; the message names the component through the
  // fixture's name source and quotes the bad number and the valid range.
  for (std::int32_t i : {0, 2, -5}) {
    try {
      f.list.GetLandMarkData(i);
      FAIL() << i;
    } catch (const EVEKDodUduError& e) {
      EXPECT_EQ(std::string(e.what()), "Component \"Map1\": landmark number " + std::to_string(i) + " is outside 1..1");
    }
  }
}

// A handler that changes the list while a removal walks it would make the walk index slots that
// moved or no longer exist: such changes are refused, and the removal leaves the list as it was.
TEST(LandMarkList, HandlerCannotChangeTheListDuringARemoval) {
  using Removal = std::function<void(TLandMarkList&)>;
  // All 24 pairings of the six removals and four changes are tried, each on a fresh fixture with
  // three landmarks.
  const std::vector<std::pair<std::string, Removal>> removals = {
      {"radius", [](TLandMarkList& l) { l.RemoveLandMark(0, 0, -1, 100.0); }},
      {"rect",
       [](TLandMarkList& l) {
         l.RemoveLandMark(TRectDouble{-100, 100, 100, -100}, -1);
       }},
      {"class", [](TLandMarkList& l) { l.RemoveAllLandMarks(std::uint8_t{0}); }},
      {"index", [](TLandMarkList& l) { l.RemoveLandMark(2); }},
      {"nearest", [](TLandMarkList& l) { l.RemoveLandMark(1, 1, -1); }},
      {"last", [](TLandMarkList& l) { l.RemoveLastLandMark(); }},
  };
  const std::vector<std::pair<std::string, Removal>> changes = {
      {"remove", [](TLandMarkList& l) { l.RemoveLandMark(1); }},
      {"remove all", [](TLandMarkList& l) { l.RemoveAllLandMarks(); }},
      {"add", [](TLandMarkList& l) { l.AddLandMark(0, 0, 0); }},
      {"set", [](TLandMarkList& l) { l.SetLandMarkData(1, l.LandMarkDefault()); }},
  };
  for (const auto& removal : removals) {
    for (const auto& change : changes) {
      const std::string what = removal.first + " / " + change.first;
      ListFixture f;
      f.Add({{0, 0}, {1, 1}, {2, 2}});
      // The handler ignores allowed; its only effect is the change made from inside the question.
      f.list.SetOnLandMarkAction([&](TObject*, bool&, TLandMarkAction, const TLandMark&) { change.second(f.list); });
      EXPECT_THROW(removal.second(f.list), EVEKDodUduError) << what;
      EXPECT_EQ(f.Tags(), (Tags{1, 2, 3})) << what;
      // The list works normally afterwards.
      f.list.SetOnLandMarkAction(nullptr);
      EXPECT_EQ(f.list.RemoveLandMark(1), 1) << what;
    }
  }
}

// The add's question removes Tag 1 at (0, 0), Tag 2 moves into slot 1, and the new landmark, with
// the default's Tag 0, is appended as number 2.
TEST(LandMarkList, HandlerMayChangeTheListWhenAskedAboutAnAddition) {
  ListFixture f;
  f.Add({{0, 0}, {1, 1}});
  // Replace a landmark at the same place: remove the old one, then let the new one in.
  f.list.SetOnLandMarkAction([&](TObject*, bool&, TLandMarkAction action, const TLandMark& lm) {
    if (action == TLandMarkAction::lmaAdd) {
      const std::int32_t old = f.list.FindLandMark(lm.Latitude, lm.Longitude, -1);
      if (old > 0 && f.list.GetLandMarkData(old).Latitude == lm.Latitude) f.list.RemoveLandMark(old);
    }
  });
  f.list.AddLandMark(0, 0, 0);
  ASSERT_EQ(f.list.NumLandMarks(), 2);
  EXPECT_EQ(f.list.GetLandMarkData(1).Tag, 2);
  EXPECT_EQ(f.list.GetLandMarkData(2).Tag, 0);
}

// The handler gets the object passed to SetSender. Clearing the handler from inside it stops
// neither the running call nor the add it was asked about, and the second add runs with no
// handler.
TEST(LandMarkList, SenderAndHandlerReplacingItself) {
  ListFixture f;
  TObject sender;
  f.list.SetSender(&sender);
  int calls = 0;
  f.list.SetOnLandMarkAction([&](TObject* s, bool&, TLandMarkAction, const TLandMark&) {
    EXPECT_EQ(s, &sender);
    ++calls;
    f.list.SetOnLandMarkAction(nullptr);  // destroys the running handler's stored copy
  });
  f.list.AddLandMark(0, 0, 0);
  f.list.AddLandMark(0, 0, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.list.NumLandMarks(), 2);
}

// Assign copies 1500 landmarks, needing two steps of 1000, and every setting, without repainting
// the target; from an empty list it resets count and capacity.
TEST(LandMarkList, AssignCopiesLandmarksAndSettings) {
  ListFixture f;
  for (int i = 0; i < 1500; ++i) f.list.AddLandMark(i, 0, 0);
  f.list.SetClassVisibility(3, false);
  f.list.SetRandSampleLimit(5000);
  f.list.SetHighLM(7);
  f.list.SetHighLightProperties(1, 2, true);
  TLandMark d = f.list.LandMarkDefault();
  d.Tag = 42;
  f.list.SetLandMarkDefault(d);

  ListFixture g;
  g.list.Assign(f.list);
  EXPECT_EQ(g.repaints, 0);
  ASSERT_EQ(g.list.NumLandMarks(), 1500);
  EXPECT_EQ(g.list.Capacity(), 2000);
  EXPECT_EQ(g.list.GetLandMarkData(1500).Latitude, 1499);
  EXPECT_FALSE(g.list.LMClassVisible(3));
  EXPECT_EQ(g.list.LMRandomDisplayThreshold(), 5000);
  EXPECT_EQ(g.list.HighLightLandMark(), 7);
  EXPECT_TRUE(g.list.HighLMTrans());
  EXPECT_EQ(g.list.LandMarkDefault().Tag, 42);

  ListFixture empty;
  g.list.Assign(empty.list);
  EXPECT_EQ(g.list.NumLandMarks(), 0);
  EXPECT_EQ(g.list.Capacity(), 1000);
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// The compact positions and classes match the records.
void ExpectInStep(const TLandMarkList& list) {
  // Sizes are asserted first, so the index loop never runs past a shorter array.
  ASSERT_EQ(list.Positions().size(), list.LandMarks().size());
  ASSERT_EQ(list.Classes().size(), list.LandMarks().size());
  for (std::size_t i = 0; i < list.LandMarks().size(); ++i) {
    const TLandMark& lm = list.LandMarks()[i];
    EXPECT_EQ(list.Positions()[i].Latitude, lm.Latitude) << i;
    EXPECT_EQ(list.Positions()[i].Longitude, lm.Longitude) << i;
    EXPECT_EQ(list.Classes()[i], lm.ClassFlag) << i;
  }
}

TEST(LandMarkList, CompactPositionsAndClassesFollowEveryChange) {
  ListFixture f;
  std::vector<std::pair<double, double>> positions;
  std::vector<std::uint8_t> classes;
  for (int i = 0; i < 2500; ++i) {  // past two capacity steps
    positions.emplace_back(i * 0.01, -i * 0.02);
    classes.push_back(static_cast<std::uint8_t>(i % 7));
  }
  f.Add(positions, classes);
  ExpectInStep(f.list);
  f.list.RemoveLandMark(3);  // the last moves into slot 3
  ExpectInStep(f.list);
  // Centred on the landmark at (1, -2); one j numbers away lies 0.0224·|j| off, so |j| ≤ 22 fall
  // inside radius 0.5 and 45 landmarks go.
  f.list.RemoveLandMark(1.0, -2.0, -1, 0.5);  // a radius removal compacts from the end
  ExpectInStep(f.list);
  TLandMark moved = f.list.GetLandMarkData(10);
  moved.Latitude = 80;
  // Latitude and class both change, so both arrays must take the new values in slot 10.
  moved.ClassFlag = 200;
  f.list.SetLandMarkData(10, moved);
  ExpectInStep(f.list);
  f.list.RemoveAllLandMarks(std::uint8_t{4});
  f.list.RemoveLastLandMark();
  ExpectInStep(f.list);
  TLandMarkList copy;
  copy.Assign(f.list);
  ExpectInStep(copy);
  // The path uses gtest's temporary directory.
  const std::string file = ::testing::TempDir() + "/compact_positions.xml";
  f.list.SaveLandmarks(file, "A");
  TLandMarkList loaded;
  ASSERT_TRUE(loaded.LoadLandMarks(file, "A"));
  EXPECT_EQ(loaded.NumLandMarks(), f.list.NumLandMarks());
  ExpectInStep(loaded);
  f.list.RemoveAllLandMarks();
  ExpectInStep(f.list);
}

TEST(LandMarkList, CountVisibleInsideAgreesWithPositionInMap) {
  // A skewed quadrilateral (top-left, bottom-left, bottom-right, top-right) and points on a grid
  // that runs through its corners and edges, in three classes of which one is hidden; enough of
  // them that counts for a second window go through the list's cell grid.
  TCornerArray corners;
  corners[std::size_t{0}] = {50.0, 10.0};
  corners[std::size_t{1}] = {49.0, 10.25};
  corners[std::size_t{2}] = {49.125, 11.5};
  corners[std::size_t{3}] = {50.25, 11.0};
  ListFixture f;
  std::vector<std::pair<double, double>> positions;
  std::vector<std::uint8_t> classes;
  for (int i = 0; i <= 80; ++i)
    for (int j = 0; j <= 80; ++j) {
      positions.emplace_back(48.9 + i * 0.01875, 9.9 + j * 0.02125);
      classes.push_back(static_cast<std::uint8_t>((i + j) % 3));
    }
  positions.emplace_back(std::numeric_limits<double>::quiet_NaN(), 10.5);
  classes.push_back(0);
  f.Add(positions, classes);
  f.list.SetClassVisibility(2, false);
  std::int64_t expected = 0;
  for (std::size_t k = 0; k < positions.size(); ++k)
    expected += classes[k] != 2 && PositionInMap(positions[k].first, positions[k].second, corners);
  // More than 1200 of the 6562 landmarks must be inside, so a count that always returned 0 would
  // fail.
  EXPECT_GT(expected, 1200);
  EXPECT_EQ(f.list.CountVisibleInside(corners), expected);
  EXPECT_EQ(f.list.CountVisibleInside(TCornerArray{}), 0);  // no window: nothing inside
  // The kept count follows every change: a visibility switch, a moved landmark, a removal.
  EXPECT_EQ(f.list.CountVisibleInside(corners), expected);
  f.list.SetClassVisibility(2, true);
  std::int64_t all = 0;
  for (const auto& [lat, lon] : positions) all += PositionInMap(lat, lon, corners);
  // With class 2 visible again, every landmark inside counts.
  EXPECT_EQ(f.list.CountVisibleInside(corners), all);
  TLandMark lm = f.list.GetLandMarkData(1);  // (48.9, 9.9): outside
  ASSERT_FALSE(PositionInMap(lm.Latitude, lm.Longitude, corners));
  lm.Latitude = 49.5;
  lm.Longitude = 10.5;
  f.list.SetLandMarkData(1, lm);
  // Moving landmark 1 from outside to inside adds exactly one.
  EXPECT_EQ(f.list.CountVisibleInside(corners), all + 1);
  EXPECT_EQ(f.list.CountVisibleInside(TCornerArray{}), 0);  // a grid over the moved landmark
  EXPECT_EQ(f.list.CountVisibleInside(corners), all + 1);
  f.list.RemoveLandMark(1);
  // Removing it moves the last landmark into slot 1, and the count returns to the total before the
  // move.
  EXPECT_EQ(f.list.CountVisibleInside(corners), all);
}

}  // namespace
}  // namespace vek
