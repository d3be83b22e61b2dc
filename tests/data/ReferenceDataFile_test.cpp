/*
 * Checks the reading and writing of PELMORIN.INF, which holds first names and lists of adverbs and
 * adjectives. ParseReferenceData and ReferenceDataBytes are tried on bytes alone, while
 * LoadReferenceData and SaveReferenceData work on a DataHome, whose console must be given its keys
 * before the call that uses them. The name lists come ahead of the word lists in the file, so
 * damage to the names loses the words as well. Word entries are found through 1-based positions,
 * which have to be kept in step with the text.
 */
#include "data/ReferenceDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/DataHome.h"
#include "screen/ScreenKit.h"
#include "screen/platform/ProgramEnd.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text of the failure window, its lines joined by blanks.
std::string WindowText(const DataHome& h) {
  std::string text;
  // A blank row after the text would still add a joining blank, so an exact comparison also fails
  // when the message fills fewer than these four rows.
  for (int r = 11; r <= 14; ++r) {
    std::string line = h.text(r, 12, 69);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

// Binary mode keeps line ends and the 0x1A byte as they lie. A file that cannot be opened gives an
// empty string, so the caller tests for that before indexing.
std::string ShippedFile() {
  std::ifstream in(std::string(PELMORIN_BINARY_DIR) + "/share/PELMORIN.INF", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lookup the pupil details form makes: the first name with its first
// letter raised and the rest lowered, found anywhere in a list.
std::string SexOf(const ReferenceData& data, std::string name) {
  // Only A to Z are lowered, by the ASCII distance of 32; other bytes pass unchanged. "OLIVER"
  // becomes "oliver" here and "Oliver" on the next line.
  std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  std::string sex;
  if (Contains(data.firstNames[0], name)) sex = "M";
  // This overrides the line before, so a name found in both lists gives F. Parts of names count
  // too: a boys' "Jo" would be found inside a girls' "Joan" and come out as F.
  if (Contains(data.firstNames[1], name)) sex = "F";
  return sex;
}

// Splitting at white space drops the outer blanks, so " Tom Jack " gives Tom and Jack and no empty
// name.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

// A code is a digit and a character. The character is 34 + n up to n = 208, so 8 gives 42, '*'.
// From 209 the digit goes up by 2 and the count starts again: 400 gives 34 + 192 = 226, 0xE2.
TEST(ReferenceDataFile, WordCodes) {
  const struct {
    int list, n;
    std::string code;
  } cases[] = {
      {1, 1, "1#"}, {1, 8, "1*"}, {1, 208, std::string("1\xF2")}, {1, 209, "3#"}, {1, 400, std::string("3\xE2")},
      {2, 1, "2#"}, {2, 209, "4#"},
  };
  for (const auto& c : cases) EXPECT_EQ(WordCode(c.list, c.n), c.code) << c.list << " " << c.n;
}

TEST(ReferenceDataFile, TheShippedFileLoadsWhole) {
  const std::string bytes = ShippedFile();
  ASSERT_FALSE(bytes.empty()) << "the build makes share/PELMORIN.INF";
  DataHome h;
  h.write("PELMORIN.INF", bytes);
  LoadReferenceData(h.program, false);  // no dialog: the script is empty
  const ReferenceData& data = h.program.reference;
  EXPECT_FALSE(data.firstNamesMissing);
  EXPECT_FALSE(data.wordListsMissing);
  EXPECT_EQ(bytes[88], '\x1A');
  for (const WordList& list : data.words) {
    EXPECT_GE(list.count, 100);
    EXPECT_LE(static_cast<int>(list.text.size()), kWordTextCapacity);
  }
  for (int k = 0; k < 2; ++k) {
    const WordList& list = data.words[static_cast<size_t>(k)];
    std::string previous;
    for (int i = 0; i < list.count; ++i) {
      // Positions count from 1, and there is one more of them than there are words, so entry i
      // ends where position i + 1 starts, even for the last word.
      const size_t start = static_cast<size_t>(list.positions[static_cast<size_t>(i)] - 1);
      const size_t end = static_cast<size_t>(list.positions[static_cast<size_t>(i + 1)] - 1);
      const std::string entry = list.text.substr(start, end - start);
      EXPECT_EQ(entry.substr(0, 2), WordCode(k + 1, i + 1));
      // Leaves out the two code characters and both stars: "1#*carefully*" has 13 characters, and
      // 9 are taken from index 3.
      const std::string word = entry.substr(3, entry.size() - 4);
      // Strictly rising order also rules out duplicates and, as the first comparison is with "",
      // an empty first word.
      EXPECT_LT(previous, word);
      previous = word;
    }
  }
  // Every listed name is found as what it is, whole.
  for (int k = 0; k < 2; ++k) {
    EXPECT_LE(static_cast<int>(data.firstNames[static_cast<size_t>(k)].size()), kFirstNameCapacity);
    for (const std::string& name : Names(data.firstNames[static_cast<size_t>(k)])) {
      EXPECT_EQ(SexOf(data, name), k == 0 ? "M" : "F") << name;
    }
  }
  EXPECT_EQ(SexOf(data, "OLIVER"), "M");
  EXPECT_EQ(SexOf(data, "amelia"), "F");
}

// One state of the file and the parts expected to be lost. No row loses the names alone.
struct LoadCase {
  const char* fixture;  // nullptr: no file at all
  bool namesMissing, wordsMissing;
};

TEST(ReferenceDataFile, LoadFailuresAreReportedPartByPart) {
  const LoadCase cases[] = {
      {nullptr, true, true},
      {"reference_data/header_only.inf", true, true},
      {"reference_data/no_end_of_header.inf", true, true},
      {"reference_data/names_cut.inf", true, true},
      {"reference_data/name_length_too_big.inf", true, true},
      {"reference_data/adjectives_cut.inf", false, true},
      {"reference_data/word_count_too_big.inf", false, true},
      {"reference_data/positions_out_of_order.inf", false, true},
      {"reference_data/padded_beyond_longest.inf", false, false},
      {"reference_data/good.inf", false, false},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.fixture ? c.fixture : "no file");
    DataHome h;
    if (c.fixture) h.write("PELMORIN.INF", Fixture(c.fixture));
    // Steps are queued in the order the windows come, names before words, and each window takes
    // one C. A part that loads must queue nothing.
    if (c.namesMissing) {
      h.console.then([&] {
        EXPECT_TRUE(Contains(h.row(23), "Hold down"));
        EXPECT_EQ(WindowText(h),
                  "PELMORIN has been unable to load first name data from the file PELMORIN.INF.  Press C to "
                  "continue without this, or press E to exit the program and try to correct the problem yourself.");
      }).keys("C");
    }
    if (c.wordsMissing) {
      h.console.then([&] {
        EXPECT_TRUE(Contains(WindowText(h), "unable to load adverb and adjective data from the file PELMORIN.INF."));
      }).keys("C");
    }
    LoadReferenceData(h.program, false);
    const ReferenceData& data = h.program.reference;
    EXPECT_EQ(data.firstNamesMissing, c.namesMissing);
    EXPECT_EQ(data.wordListsMissing, c.wordsMissing);
    EXPECT_EQ(data.firstNames[0].empty(), c.namesMissing);
    EXPECT_EQ(data.words[0].count == 0, c.wordsMissing);  // a damaged adjective list drops the adverbs too
    // One beep for each window, so a file without either part gives two.
    EXPECT_EQ(h.console.beeps(), int(c.namesMissing) + int(c.wordsMissing));
  }
}

TEST(ReferenceDataFile, AGoodFileReadsAsWritten) {
  ReferenceData data;
  const ReferenceParse parse = ParseReferenceData(Fixture("reference_data/good.inf"), data);
  EXPECT_FALSE(parse.firstNamesMissing || parse.wordListsMissing);
  EXPECT_EQ(data.firstNames[0], " Tom Jack ");
  EXPECT_EQ(data.firstNames[1], " Ann Mary ");
  EXPECT_EQ(data.words[0].text, "1#*carefully*1$*quietly*");
  EXPECT_EQ(data.words[0].count, 2);
  // The first entry takes 13 characters, so the second starts at 14; that one takes 11, which puts
  // the closing position at 25, one past the text.
  EXPECT_EQ(data.words[0].positions[1], 14);
  EXPECT_EQ(data.words[0].positions[2], 25);
  EXPECT_EQ(ReferenceDataBytes(data, "Test reference data"), Fixture("reference_data/good.inf"));
}

TEST(ReferenceDataFile, TheLongestFileAndBytesBeyondIt) {
  // Every list at its limit: 400 words in 4096 characters each.
  ReferenceData full;
  full.firstNames = {std::string(1024, 'b'), std::string(1024, 'g')};
  for (int k = 0; k < 2; ++k) {
    WordList& list = full.words[static_cast<size_t>(k)];
    for (int n = 1; n <= 400; ++n) {
      list.positions[static_cast<size_t>(n - 1)] = static_cast<int>(list.text.size()) + 1;
      // Each entry is its word plus four characters: 96 entries of 11 and 304 of 10 make 1056 +
      // 3040 = 4096, exactly the limit.
      list.text += WordCode(k + 1, n) + "*" + std::string(n <= 96 ? 7 : 6, 'w') + "*";
    }
    list.count = 400;
    list.positions[400] = static_cast<int>(list.text.size()) + 1;
  }
  const std::string bytes = ReferenceDataBytes(full, "");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kLongestReferenceFile));
  for (const std::string& file : {bytes, bytes + std::string(5000, '\xFF')}) {
    ReferenceData data;
    const ReferenceParse parse = ParseReferenceData(file, data);
    EXPECT_FALSE(parse.firstNamesMissing || parse.wordListsMissing);
    EXPECT_EQ(data.words[1].text, full.words[1].text);
    EXPECT_EQ(data.words[1].positions, full.words[1].positions);
  }
}

TEST(ReferenceDataFile, ExitFromTheLoadFailureEndsTheProgram) {
  DataHome h;
  // With no file the names window comes first, and E leaves it by an exception, so the load does
  // not return.
  h.console.keys("E");
  EXPECT_THROW(LoadReferenceData(h.program, false), ProgramEnd);
}

TEST(ReferenceDataFile, TheStartUpProblemsScreenIsDrawnOnlyOnce) {
  DataHome h;
  // With true passed, the load must not draw the screen whose row 23 reads "Hold down". The two C
  // keys answer the names and the words window.
  h.console.then([&] { EXPECT_FALSE(Contains(h.row(23), "Hold down")); }).keys("C").keys("C");
  LoadReferenceData(h.program, true);
}

TEST(ReferenceDataFile, SavingGrowsTheAdverbListInPlace) {
  DataHome h;
  // The tail gives the longer list room to grow into, and shows which old bytes survive the save.
  const std::string old = Fixture("reference_data/good.inf") + "TAIL-BYTES-FROM-BEFORE";
  h.write("PELMORIN.INF", old);
  LoadReferenceData(h.program, false);
  ReferenceData& data = h.program.reference;
  // An adverb added between the two (as the word chooser does).
  WordList& adverbs = data.words[0];
  // The new word takes the next free code, the third, 34 + 3 = '%', though it stands second in the
  // text. The older words keep their codes.
  adverbs.text = "1#*carefully*1%*neatly*1$*quietly*";
  adverbs.count = 3;
  adverbs.positions[1] = 14;
  adverbs.positions[2] = 24;
  adverbs.positions[3] = 35;
  data.changed = true;
  SaveReferenceData(h.program, false);
  EXPECT_FALSE(data.changed);

  const std::string now = h.read("PELMORIN.INF");
  // Both name lists of good.inf have 10 characters, so the word lists start at offset 93 + 10 + 10
  // = 113.
  const size_t listsStart = 93 + data.firstNames[0].size() + data.firstNames[1].size();
  EXPECT_EQ(now.substr(0, listsStart), old.substr(0, listsStart));  // header and names untouched
  std::string want = old.substr(0, listsStart) + WordListBytes(adverbs) + WordListBytes(data.words[1]);
  // Here substr throws if the new content is longer than the old file, so the tail above must be
  // at least as long as the growth.
  want += old.substr(want.size());  // what lay beyond the new end stays
  EXPECT_EQ(now, want);
  ReferenceData back;
  EXPECT_FALSE(ParseReferenceData(now, back).wordListsMissing);
  EXPECT_EQ(back.words[0].text, adverbs.text);
  EXPECT_EQ(back.words[1].text, data.words[1].text);
}

TEST(ReferenceDataFile, SavingOverAFileThatChangedRebuildsItsFront) {
  DataHome h;
  h.write("PELMORIN.INF", Fixture("reference_data/good.inf"));
  LoadReferenceData(h.program, false);
  // Five bytes hold neither header nor names, so a save that wrote only the word lists in place
  // would leave a file that cannot be parsed.
  h.write("PELMORIN.INF", "short");
  h.program.reference.changed = true;
  SaveReferenceData(h.program, true);
  ReferenceData back;
  const ReferenceParse parse = ParseReferenceData(h.read("PELMORIN.INF"), back);
  EXPECT_FALSE(parse.firstNamesMissing || parse.wordListsMissing);
  EXPECT_EQ(back.firstNames, h.program.reference.firstNames);
  EXPECT_EQ(back.words[1].text, h.program.reference.words[1].text);
}

}  // namespace
}  // namespace pel
