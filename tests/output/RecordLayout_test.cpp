// The lines of a record file and their item kinds: the layout of the
// areas by their groups, titles, page breaks, descriptions and paragraphs,
// the personal details and the signature lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "output/RecordHome.h"

namespace pel {
namespace {

using testing::Entry;
using testing::Item;
using testing::RecordHome;

using Lines = std::vector<std::string>;

// Every line as "kind:text".
Lines Shown(const std::vector<std::pair<ItemKind, std::string>>& lines) {
  // The number in front is the enum value of the kind, so the expected texts in these tests also
  // pin those values: renumbering the kinds breaks them even if the layout stays the same.
  Lines shown;
  for (const auto& [kind, text] : lines) shown.push_back(std::to_string(static_cast<int>(kind)) + ":" + text);
  return shown;
}

// Builds the record of slot 1, Jo Bell, and keeps the lines that BuildRecordFile reports through
// its last argument. The returned bytes are dropped, so these tests see lines before they are
// encoded.
Lines Layout(RecordHome& h, OutputFormat format = OutputFormat::Ascii) {
  std::vector<std::pair<ItemKind, std::string>> lines;
  BuildRecordFile(h.program, 1, format, &lines);
  return Shown(lines);
}

// The lines after the attendance line, up to the blanks before the
// teacher's signature.
Lines AreaLinesOf(const Lines& all) {
  // Searching with rfind at position 0 matches a prefix alone, so "9:" finds the attendance line
  // and not a text that merely contains those characters.
  size_t from = 0;
  while (from < all.size() && all[from].rfind("9:", 0) != 0) ++from;
  size_t to = from;
  while (to < all.size() && all[to].rfind("7:", 0) != 0) ++to;
  // Starts one past the attendance line and stops short of the three blanks before the signature.
  // Both lines must exist with at least three lines between them, or the range is invalid. A
  // matters heading and text would end up in the result too, so tests that slice the areas leave
  // the matters empty.
  return Lines(all.begin() + static_cast<long>(from) + 1, all.begin() + static_cast<long>(to) - 3);
}

Lines AreaLines(RecordHome& h, OutputFormat format = OutputFormat::Ascii) { return AreaLinesOf(Layout(h, format)); }

struct LayoutCase {
  const char* what;
  std::vector<int> areas;                                      // areas with phrase A
  std::vector<std::pair<Setting, std::string>> settings = {};  // changed from the defaults
  Lines expected;
};

// The blanks before an area title tell how the area was reached. The first filled area of a
// pending group gets two of kind 12, a later one two of kind 11: with areas 2, 3 and 9, area 3
// gets 11 and area 9, which opens the foundation group, gets 12 again. A shown group title comes
// before the two 12s and has two 11s of its own, unless a page break replaces them. A page break
// without a title puts the form feed into the area title and drops the blanks.
TEST(RecordLayout, AreaGroupsTitlesAndPageBreaks) {
  const LayoutCase cases[] = {
      {"default groups: the core group is still pending at area 2",
       {2, 3, 9},
       {},
       {"12:", "12:", "4: READING", "12:", "6:Work in 2.", "11:", "11:", "4: WRITING", "12:", "6:Work in 3.", "12:",
        "12:", "4: ART", "12:", "6:Work in 9."}},
      {"foundation title after a page break",
       {2, 9},
       {{Setting::ShowFoundationAreasTitle, "Yes"}, {Setting::FoundationAreasPageBreak, "Yes"}},
       {"12:", "12:", "4: READING", "12:", "6:Work in 2.", "14:\fFoundation Subjects", "12:", "12:", "4: ART", "12:",
        "6:Work in 9."}},
      {"foundation title without a page break",
       {2, 9},
       {{Setting::ShowFoundationAreasTitle, "Yes"}},
       {"12:", "12:", "4: READING", "12:", "6:Work in 2.", "11:", "11:", "14:Foundation Subjects", "12:", "12:",
        "4: ART", "12:", "6:Work in 9."}},
      {"a page break without a title starts the area title",
       {2, 9},
       {{Setting::FoundationAreasPageBreak, "Yes"}},
       {"12:", "12:", "4: READING", "12:", "6:Work in 2.", "4:\f ART", "12:", "6:Work in 9."}},
      {"an empty start area passes the group on to the next filled area",
       {10},
       {{Setting::ShowFoundationAreasTitle, "Yes"}, {Setting::FoundationAreasPageBreak, "Yes"}},
       {"14:\fFoundation Subjects", "12:", "12:", "4: GEOGRAPHY", "12:", "6:Work in 10."}},
      {"an empty title is not shown",
       {1},
       {{Setting::ShowCoreAreasTitle, "Yes"}, {Setting::CoreAreasTitle, ""}},
       {"12:", "12:", "4: SPEAKING AND LISTENING", "12:", "6:Work in 1."}},
      {"a group without a start area is never pending",
       {9, 10},
       {{Setting::FoundationAreasStart, ""}, {Setting::ShowFoundationAreasTitle, "Yes"}},
       {"12:", "12:", "4: ART", "12:", "6:Work in 9.", "11:", "11:", "4: GEOGRAPHY", "12:", "6:Work in 10."}},
      {"each group shows its own title",
       {1, 15},
       {{Setting::ShowCoreAreasTitle, "Yes"}, {Setting::ShowOtherAreasTitle, "Yes"},
        {Setting::OtherAreasPageBreak, "Yes"}},
       {"11:", "11:", "14:Core Subjects", "12:", "12:", "4: SPEAKING AND LISTENING", "12:", "6:Work in 1.",
        "14:\fAdditional Information", "12:", "12:", "4: RELIGIOUS EDUCATION", "12:", "6:Work in 15."}},
  };
  for (const LayoutCase& c : cases) {
    // A new home for each case, so that the settings changed by one case do not leak into the
    // next.
    RecordHome h;
    h.entries(c.areas);
    for (const auto& [setting, value] : c.settings) h.program.settings[setting] = value;
    EXPECT_EQ(AreaLines(h), c.expected) << c.what;
  }
}

// Covers how an entry is cut into paragraphs, which areas are left out, and how the last filled
// area differs in Rich Text.
TEST(RecordLayout, ParagraphsDescriptionsAndTheLastArea) {
  RecordHome h;
  // Writes area 1's phrase file again, replacing the single phrase A that the constructor put
  // there.
  h.phrases(1, {{'A', "First."}, {'B', "Second."}, {'C', "Third."}});
  h.phrases(5, {{'A', "Counts well."}});
  h.program.record.entry(1) = Entry({Item('A'), kParagraphItem, Item('B'), kParagraphItem, Item('C')});
  // The paragraph item at the end has no phrase after it and must not leave an empty paragraph:
  // the expected lines of area 5 stop at "Counts well.".
  h.program.record.entry(5) = Entry({Item('A'), kParagraphItem});
  // An entry whose phrases are all empty has no text and no title.
  h.program.record.entry(3) = Entry({Item('Z')});
  h.descriptions({{1, "Talk and listen."}, {2, "Not shown: no entry."}});

  // Areas 1 and 5 are both core areas, so the second one is set off by two blanks of kind 11. A
  // blank of kind 12 stands before the description and before each paragraph.
  EXPECT_EQ(AreaLines(h), (Lines{"12:", "12:", "4: SPEAKING AND LISTENING", "12:", "5:Talk and listen.", "12:",
                                 "6:First.", "12:", "6:Second.", "12:", "6:Third.", "11:", "11:", "4: MATHS", "12:",
                                 "6:Counts well."}));
  // In Rich Text the paragraphs of the last area with an entry are kind 10
  // and the titles have no leading blank.
  EXPECT_EQ(AreaLines(h, OutputFormat::RichText),
            (Lines{"12:", "12:", "4:SPEAKING AND LISTENING", "12:", "5:Talk and listen.", "12:", "6:First.", "12:",
                   "6:Second.", "12:", "6:Third.", "11:", "11:", "4:MATHS", "12:", "10:Counts well."}));
}

// Without entries just the three blanks lie between the attendance line and the signature, so the
// slice is empty. The record must still run through to the parent's signature, kind 13, because
// that line closes the Rich Text document.
TEST(RecordLayout, ARichTextRecordWithoutEntriesTakesArea1AsTheLastOne) {
  RecordHome h;
  EXPECT_EQ(AreaLines(h, OutputFormat::RichText), Lines{});
  const Lines all = Layout(h, OutputFormat::RichText);
  EXPECT_EQ(all.back().substr(0, 3), "13:");
}

TEST(RecordLayout, HeaderAttendanceAndSignatures) {
  RecordHome h;
  Settings& s = h.program.settings;
  h.program.record.absences = "4";
  h.program.record.matters = "Ill in May.";
  // The dot settings are counts: 3 gives "..." and 2 gives "..". A tab count of 0 puts a single
  // blank before "Date:", as in the headteacher's line, while the teacher's line keeps its two
  // default tabs.
  s[Setting::SignatureDots] = "3";
  s[Setting::DateDots] = "2";
  s[Setting::HeadTeachersTabs] = "0";
  const Lines expected = {"1:HILLSIDE SCHOOL 2026-27",
                          "12:",
                          "8:Name: Jo Bell",
                          "12:",
                          "8:Year Group: Year 3",
                          "12:",
                          "8:Date of Birth: 12/03/1987",
                          "12:",
                          "9:Total number of sessions this year: 380       Number of unauthorised absences: 4",
                          "12:",
                          "2:Matters of attendance which have significantly affected Jo's schooling:",
                          "3:Ill in May.",
                          "12:",
                          "12:",
                          "12:",
                          "7:Teacher's Signature: ...\t\tDate: ..",
                          "12:",
                          "12:",
                          "7:Headteacher's Signature: ... Date: ..",
                          "12:",
                          "12:",
                          "13:Parent's Signature: ...\t\tDate: .."};
  EXPECT_EQ(Layout(h), expected);

  // Without sessions, absences, matters or dots.
  h.program.classList.sessions[RecordHome::kYear] = 0;
  h.program.record.absences.clear();
  h.program.record.matters.clear();
  s[Setting::SignatureDots] = "0";
  s[Setting::TeachersTabs] = "0";
  const Lines bare = Layout(h);
  // The three lines that go are the matters heading, its text and the blank before them. That
  // moves the teacher's signature from index 15 to index 12.
  ASSERT_EQ(bare.size(), expected.size() - 3);
  // A session count of 0 and an empty absences text both print as a gap to fill in by hand.
  EXPECT_EQ(bare[8], "9:Total number of sessions this year: ___       Number of unauthorised absences: ___");
  EXPECT_EQ(bare[12], "7:Teacher's Signature:  Date: ..");
}

// A record whose files cannot be read is still built, but it carries a notice and the incomplete
// flag instead of the areas.
TEST(RecordLayout, IncompleteWhenPhrasesOrDescriptionsCannotBeLoaded) {
  RecordHome h;
  h.entries({2, 3});
  std::filesystem::remove_all(h.c() / "PHRASES");
  // The missing PHRASES directory is offered for creation each time: the
  // teacher aborts.
  h.console.keys("A").keys("A").keys("A");
  // Calls BuildRecordFile directly because Layout drops the result, and the incomplete flag is
  // needed here.
  std::vector<std::pair<ItemKind, std::string>> lines;
  const BuiltRecordFile built = BuildRecordFile(h.program, 1, OutputFormat::Ascii, &lines);
  EXPECT_TRUE(built.incomplete);
  EXPECT_TRUE(h.console.scriptDone());
  const Lines area = AreaLinesOf(Shown(lines));
  // Guards the next check, which steps back three lines from the end.
  ASSERT_GE(area.size(), 3u);
  EXPECT_EQ(Lines(area.end() - 3, area.end()),
            (Lines{"12:", "12:", "10:This record is incomplete due to disk accessing problems."}));
  EXPECT_EQ(std::count_if(area.begin(), area.end(), [](const std::string& l) { return l.rfind("4:", 0) == 0; }), 0);
}

// Area 2 comes before area 3 in the record, so another phrase list is needed while area 3's
// unsaved one is in memory. The build must leave area, changed flag and text as they were, or the
// teacher's edits would be lost.
TEST(RecordLayout, TheHeldPhraseListAndDescriptionsAreHeldAgain) {
  RecordHome h;
  h.entries({2, 3});
  Program& p = h.program;
  p.phraseList.area = 3;
  p.phraseList.phrase(1) = "Changed but not saved.";
  p.phraseList.changed = true;
  const Lines area = AreaLines(h);
  // Area 3's phrases come from the list in memory, not its file.
  EXPECT_EQ(area.back(), "6:Changed but not saved.");
  EXPECT_EQ(p.phraseList.area, 3);
  EXPECT_TRUE(p.phraseList.changed);
  EXPECT_EQ(p.phraseList.phrase(1), "Changed but not saved.");
}

struct BirthCase {
  std::string born;
  std::string yearGroup;
  int calendarYear;
  std::string expected;
};

// A known date takes its century from the two-digit year: 80 and above is 19xx, 79 and below 20xx.
// Without a readable date the birth year is estimated from year group and calendar year, for
// example 2009 - 11 = 1998 for Year 6. The estimates 1999 and 2001 are too close to the turn to
// print a century, whereas 1998 gives 19 and 2002 gives 20.
TEST(DateOfBirthLine, KnownDatesAndEstimatedCenturies) {
  const BirthCase cases[] = {
      {"120387", "Year 3", 2026, "Date of Birth: 12/03/1987"},
      {"050600", "Year 3", 2026, "Date of Birth: 05/06/2000"},
      {"010179", "Year 1", 2026, "Date of Birth: 01/01/2079"},
      {"010180", "Year 1", 2026, "Date of Birth: 01/01/1980"},
      {"", "Year 3", 1995, "Date of Birth: __/__/19__"},
      {"", "Year 6", 2009, "Date of Birth: __/__/19__"},   // 1998
      {"", "Year 6", 2010, "Date of Birth: __/__/____"},     // 1999
      {"", "Nursery", 2006, "Date of Birth: __/__/____"},    // 2001
      {"", "Reception", 2007, "Date of Birth: __/__/20__"},  // 2002
      {"", "", 2026, "Date of Birth: __/__/20__"},
      {"12ab87", "Year 3", 1995, "Date of Birth: __/__/19__"},
  };
  for (const BirthCase& c : cases) {
    Pupil pupil{1, "Bell", "Jo", "F", c.born};
    EXPECT_EQ(DateOfBirthLine(pupil, c.yearGroup, c.calendarYear), c.expected) << c.born << " " << c.yearGroup;
  }
}

}  // namespace
}  // namespace pel
