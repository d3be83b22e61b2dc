/*
 * Drives the word chooser through scripted keystrokes and checks the screen, the returned word
 * codes and the phrase it rewrites. Each test fills a fresh program's word lists, queues keys and
 * checks on the console, and only then calls WordInsertionDialog, which plays the script while it
 * runs. The queue therefore has to be complete before the call and has to answer each code in the
 * phrase. Expected positions are item numbers counted down the columns, tied to screen cells by
 * one helper that the highlight check uses.
 */
#include "composition/WordInsertionDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/WordLists.h"
#include "support/ProgramHarness.h"
#include "support/ScreenReference.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// The tests rely on the order and number of these words. There are 32 and a page takes 25, so page
// 2 holds the seven from "sensibly" to "warmly". Adding or moving a word shifts the expected
// pages, items and codes below.
const std::vector<std::string> kAdverbs = {
    "angrily",     "boldly",   "bravely", "brightly", "calmly",    "carefully", "cheerfully",   "clearly",
    "confidently", "eagerly",  "easily",  "fairly",   "gently",    "happily",   "honestly",     "keenly",
    "kindly",      "loudly",   "neatly",  "nicely",   "patiently", "politely",  "quickly",      "quietly",
    "rapidly",     "sensibly", "slowly",  "steadily", "sternly",   "strongly",  "thoughtfully", "warmly"};
// Six words fit on one page, which the test of switching lists depends on.
const std::vector<std::string> kAdjectives = {"able", "bright", "careful", "eager", "excellent", "happy"};

// Where the chooser draws item v.
std::pair<int, int> ItemCell(int v) {
  // The no-word item stands apart at the left edge, outside the three columns of nine rows. For
  // the others, item 2 (letter a) gives row 14, column 12; item 10 (letter i) starts the second
  // column at row 13, column 35; item 22 (letter U) gives row 16, column 58.
  if (v == kNoWordItem) return {13, 3};
  return {12 + (v - 1) % 9 + 1, 12 + 23 * ((v - 1) / 9)};
}

// A program whose two word lists are filled before the chooser opens, with readers for the parts
// of its screen that the tests compare. Passing another adverb list changes how many pages there
// are; the adjectives stay the same.
struct ChooserHarness : ProgramHarness {
  explicit ChooserHarness(const std::vector<std::string>& adverbs = kAdverbs) {
    for (const auto& w : adverbs) AddWord(program.reference, kAdverbList, w);
    for (const auto& w : kAdjectives) AddWord(program.reference, kAdjectiveList, w);
  }
  // The item shown in the highlight colour; 0 when none or several are.
  int highlighted() const {
    // Zero doubles as "none found yet", which works because items are numbered from 1. A second
    // highlighted item returns 0 at once, so a highlight left behind fails the check instead of
    // passing as the first one found.
    int found = 0;
    for (int v = 1; v <= kLastChooserItem; ++v) {
      const auto [r, c] = ItemCell(v);
      if (foreground(r, c) == 15) {
        if (found != 0) return 0;
        found = v;
      }
    }
    return found;
  }
  // Reads two columns, so a one-digit page comes with a trailing blank, which stoi ignores. It
  // throws if no number stands there.
  int page() const { return std::stoi(text(3, 8, 9)); }
  // Seven columns are read, so expected texts are padded with blanks: "st" is compared as "st" and
  // five blanks.
  std::string search() const { return text(3, 70, 76); }
  // Both the list number and n count from 1; only the index into the lists is lowered by one. Thus
  // n = 3 in the adverb list is "bravely".
  std::string code(int list, int n) const {
    return std::string(WordCodeAt(program.reference.words[static_cast<size_t>(list - 1)], n));
  }
  // Runs the chooser on a phrase with one adverb code until Space Enter.
  void expectPlace(const char* keys, int page, int item, const char* what) {
    // The checks are queued behind the keys and run while the dialog is open, so the caller still
    // has to queue the closing keys and start the dialog. The parameter page hides the method of
    // that name, hence this->page().
    console.keys(keys).then([=, this] {
      EXPECT_EQ(this->page(), page) << what << ": " << keys;
      EXPECT_EQ(highlighted(), item) << what << ": " << keys;
    });
  }
};

std::vector<std::string> Words(int n) {
  std::vector<std::string> words;
  // The leading zero keeps the words in the same order as text and as numbers: without it "w10"
  // would sort before "w2". This holds up to 99 words.
  for (int i = 1; i <= n; ++i) words.push_back("w" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return words;
}

TEST(WordInsertionDialogTest, ShowsThePageOfWordsWithTheSentence) {
  ChooserHarness h;
  std::string copy = "Tom works ^AV in class.";
  h.console.then([&] {
    EXPECT_NE(h.row(3).find("A D V E R B    I N S E R T I O N"), std::string::npos);
    EXPECT_EQ(h.at(2, 3, "Adverbs"), "Adverbs");
    EXPECT_EQ(h.at(3, 3, "Page 1"), "Page 1");
    EXPECT_EQ(h.at(2, 67, "Search for"), "Search for");
    EXPECT_EQ(h.at(6, 3, "Tom works ^AV in class."), "Tom works ^AV in class.");
    // The phrase starts in column 3 and "Tom works " takes ten characters, so the code's caret
    // stands in column 13.
    EXPECT_EQ(h.foreground(6, 13), 15);
    EXPECT_EQ(h.at(13, 3, "\256SPACEBAR\257 - {none}"), "\256SPACEBAR\257 - {none}");
    EXPECT_EQ(h.at(14, 12, "a - angrily"), "a - angrily");
    EXPECT_EQ(h.at(21, 12, "h - clearly"), "h - clearly");
    EXPECT_EQ(h.at(13, 35, "i - confidently"), "i - confidently");
    // U is kept for the user's own word on each page, so the 20th word has letter t and the 21st,
    // "patiently", has v. That leaves 25 letters for listed words.
    EXPECT_EQ(h.at(16, 58, "U - {user specified}"), "U - {user specified}");
    EXPECT_EQ(h.at(17, 58, "v - patiently"), "v - patiently");
    EXPECT_EQ(h.at(21, 58, "z - rapidly"), "z - rapidly");
    EXPECT_EQ(h.at(23, 3, "Type the letter of the adverb you want to replace the highlighted code,"),
              "Type the letter of the adverb you want to replace the highlighted code,");
    EXPECT_EQ(h.highlighted(), 1);
  });
  h.console.keys("PgDn").then([&] {
    EXPECT_EQ(h.at(3, 3, "Page 2"), "Page 2");
    EXPECT_EQ(h.at(14, 12, "a - sensibly"), "a - sensibly");
    EXPECT_EQ(h.text(21, 12, 33), "h - " + std::string(18, ' '));  // beyond the last word
  });
  h.console.keys("Space Enter");
  // Declining a word returns "0 " as its code and takes one of the spaces around the code out of
  // the phrase, so no double space remains.
  EXPECT_EQ(WordInsertionDialog(h.program, copy), "0 ");
  EXPECT_EQ(copy, "Tom works in class.");
}

TEST(WordInsertionDialogTest, MatchesItsReference) {
  ChooserHarness h;
  std::string copy = "Tom works ^AV in class and is ^AJ.";
  h.console.keys("Down Down").then(
      [&] { EXPECT_TRUE(testing::MatchesScreenReference(h.program.video(), "word_chooser")); });
  // One pair of keys for each of the two codes in the phrase; with fewer the dialog would still be
  // waiting for an answer.
  h.console.keys("Space Enter Space Enter");
  WordInsertionDialog(h.program, copy);
}

TEST(WordInsertionDialogTest, KeysMoveThroughItemsAndPages) {
  // Letters a to t are items 2 to 21, U is 22 and v to z are 23 to 27. Left and Right keep the row
  // and cross pages: B on page 2 is item 3 in row 15, and Left from it lands on item 21, row 15 of
  // page 1's last column. At the outer edges they stay put, while PgUp and PgDn wrap round.
  const struct {
    const char* keys;
    int page;
    int item;
  } cases[] = {
      {"C", 1, 4},
      {"U", 1, 22},
      {"Z", 1, 27},
      {"C Space", 1, 1},
      {"C Home", 1, 1},
      {"Up", 1, 1},
      {"PgDn Up", 1, 27},
      {"Z Down", 2, 1},
      {"PgDn Z Down", 2, 27},
      {"Left", 1, 1},
      {"PgDn B Left", 1, 21},
      {"J Left", 1, 2},
      {"B Right", 1, 12},
      {"S Right", 2, 2},
      {"PgDn S Right", 2, 20},
      {"PgUp", 2, 1},
      {"PgDn PgDn", 1, 1},
      {"2", 2, 1},
      {"9", 2, 1},
      {"0", 1, 1},
      {"PgDn D Ctrl+Home", 1, 1},
      {"D Down Down Up", 1, 6},
  };
  for (const auto& c : cases) {
    // A new program for each case, because the chooser remembers its place from one call to the
    // next.
    ChooserHarness h;
    std::string copy = "^AV";
    h.expectPlace(c.keys, c.page, c.item, "");
    // Space first moves to the no-word item, so Enter closes the chooser wherever the case ended,
    // even on an item with no word.
    h.console.keys("Space Enter");
    WordInsertionDialog(h.program, copy);
  }
}

TEST(WordInsertionDialogTest, EndGoesToTheLastItemInReadingOrder) {
  // The user's own item is present however short the list is, so End never stops before item 22.
  // With 20 words the last is t, item 21, and U follows it; with 21 the last is v, item 23. For 48
  // words, page 2 holds 23, which ends at x, item 25.
  const struct {
    int words;
    const char* keys;
    int page;
    int item;
  } cases[] = {
      {25, "End", 1, 27},      {20, "End", 1, 22},
      {21, "End", 1, 23},      {5, "End", 1, 22},
      {0, "End", 1, 22},       {45, "End", 1, 27},
      {45, "Ctrl+End", 2, 22}, {50, "PgDn End", 2, 27},
      {48, "Ctrl+End", 2, 25}, {30, "Ctrl+End Ctrl+Home", 1, 1},
      {25, "PgDn End", 1, 27}, {26, "PgDn End", 2, 22},  // 25 words fill one page
  };
  for (const auto& c : cases) {
    ChooserHarness h(Words(c.words));
    std::string copy = "^AV";
    h.expectPlace(c.keys, c.page, c.item, (std::to_string(c.words) + " words").c_str());
    h.console.keys("Space Enter");
    WordInsertionDialog(h.program, copy);
  }
}

TEST(WordInsertionDialogTest, EnterTakesAWordButNotAnItemBeyondTheList) {
  ChooserHarness h;
  std::string copy = "Tom works ^AV.";
  h.console.keys("PgDn Z Enter").then([&] { EXPECT_EQ(h.highlighted(), 27); });  // still choosing
  h.console.keys("PgUp C Enter");
  EXPECT_EQ(WordInsertionDialog(h.program, copy), h.code(kAdverbList, 3));
  EXPECT_EQ(copy, "Tom works bravely.");
}

// Phrases from a hand-edited phrase list are not checked: one may end in
// a word code cut short, which is asked for like any other.
TEST(WordInsertionDialogTest, ACodeCutShortAtTheEndOfThePhraseIsAskedFor) {
  const struct {
    const char* copy;
    const char* keys;
    const char* shown;
    const char* filled;
  } cases[] = {
      {"Tom is ^A", "Space Enter", "Tom is ^A", "Tom is"},
      {"Tom is ^", "Space Enter", "Tom is ^", "Tom is"},
      {"Tom is ^A", "A Enter", "Tom is ^A", "Tom is able"},
  };
  for (const auto& c : cases) {
    ChooserHarness h;
    std::string copy = c.copy;
    h.console.then([&] {
      EXPECT_EQ(h.text(6, 3, 78).substr(0, std::string(c.shown).size()), c.shown) << c.copy;
      // "Tom is " is seven characters from column 3, so the cut-off code is highlighted from
      // column 10.
      EXPECT_EQ(h.foreground(6, 10), 15) << c.copy;
      EXPECT_NE(h.row(3).find("A D J E C T I V E"), std::string::npos) << c.copy;
    });
    h.console.keys(c.keys);
    WordInsertionDialog(h.program, copy);
    EXPECT_EQ(copy, c.filled) << c.copy << " " << c.keys;
  }
}

TEST(WordInsertionDialogTest, CtrlPageKeysSwitchToTheOtherList) {
  ChooserHarness h;
  std::string copy = "Tom works ^AV.";
  h.console.keys("C Ctrl+PgDn").then([&] {
    EXPECT_NE(h.row(3).find("A D J E C T I V E    I N S E R T I O N"), std::string::npos);
    EXPECT_EQ(h.at(2, 3, "Adjectives"), "Adjectives");
    EXPECT_EQ(h.at(14, 12, "a - able"), "a - able");
    // Switching lists by hand keeps the item: C was item 4 and stays so in the adjectives.
    EXPECT_EQ(h.highlighted(), 4);
  });
  h.console.keys("Ctrl+PgUp").then([&] {
    EXPECT_EQ(h.at(14, 12, "a - angrily"), "a - angrily");
    for (int row = 2; row <= 4; ++row) {  // the wider adjective title's frame is gone
      EXPECT_EQ(h.text(row, 20, 22), "   ");
      EXPECT_EQ(h.text(row, 57, 59), "   ");
    }
  });
  // The adverbs were on page 2, which the adjectives do not have, so the chooser falls back to
  // page 1.
  h.console.keys("PgDn Ctrl+PgDn").then([&] { EXPECT_EQ(h.page(), 1); });  // one page of adjectives
  h.console.keys("A Enter");
  // The returned code belongs to the list the word was taken from, not to the kind of code in the
  // phrase: ^AV is filled here by an adjective.
  EXPECT_EQ(WordInsertionDialog(h.program, copy), h.code(kAdjectiveList, 1));
  EXPECT_EQ(copy, "Tom works able.");
}

TEST(WordInsertionDialogTest, EveryCodeIsAskedInTurnAndThePlaceIsRemembered) {
  ChooserHarness h;
  std::string copy = "Tom works ^AV and is a ^AJ reader.";
  h.console.keys("F Enter").then([&] {
    EXPECT_EQ(h.at(6, 3, "Tom works carefully and is a ^AJ reader."), "Tom works carefully and is a ^AJ reader.");
    // With "carefully" filled in, 29 characters precede the second code, which puts its caret in
    // column 32.
    EXPECT_EQ(h.foreground(6, 32), 15);
    EXPECT_EQ(h.at(2, 3, "Adjectives"), "Adjectives");
    EXPECT_EQ(h.highlighted(), 1);
  });
  h.console.keys("D Enter");
  EXPECT_EQ(WordInsertionDialog(h.program, copy), h.code(kAdverbList, 6) + h.code(kAdjectiveList, 4));
  // The article before the code follows the chosen word: "a" becomes "an" before "eager".
  EXPECT_EQ(copy, "Tom works carefully and is an eager reader.");

  std::string again = "^AV";
  // The adverbs reopen at item 7, the F chosen earlier, although D was chosen among the adjectives
  // in between: each list's place is kept separately, in the program.
  h.console.then([&] { EXPECT_EQ(h.highlighted(), 7); }).keys("Space Enter");
  WordInsertionDialog(h.program, again);
}

TEST(WordInsertionDialogTest, AltLettersSearchWithinThreeSeconds) {
  // A search goes to the first word not sorting before the typed text. "st" finds "steadily", the
  // 28th word, third on page 2 and so item 4; "q" finds "quickly", the 23rd, which has letter x
  // because U is skipped, so item 25.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, double>> typed;  // keys, then seconds waited
    int page;
    int item;
    const char* shown;
  } cases[] = {
      {"st", {{"Alt+S Alt+T", 0}}, 2, 4, "st     "},
      {"a pause starts a new search", {{"Alt+S", 3.0}, {"Alt+Q", 0}}, 1, 25, "q      "},
      {"letters within the time extend it", {{"Alt+S Alt+T", 2.5}, {"Alt+R", 0}}, 2, 6, "str    "},
      {"a sixth letter is dropped", {{"Alt+S Alt+T Alt+E Alt+A Alt+D Alt+Z", 0}}, 2, 4, "stead  "},
      {"a text sorting after every word selects the last", {{"Alt+Z", 0}}, 2, 8, "z      "},
      {"the first letter of a word", {{"Alt+K", 0}}, 1, 17, "k      "},
  };
  for (const auto& c : cases) {
    ChooserHarness h;
    std::string copy = "^AV";
    for (const auto& [keys, seconds] : c.typed) {
      h.console.keys(keys);
      if (seconds > 0) h.console.wait(seconds);
    }
    h.console.then([&] {
      EXPECT_EQ(h.page(), c.page) << c.name;
      EXPECT_EQ(h.highlighted(), c.item) << c.name;
      EXPECT_EQ(h.search(), c.shown) << c.name;
    });
    h.console.keys("Space Enter");
    WordInsertionDialog(h.program, copy);
  }
}

// Keys that arrive together over a terminal all count once the chooser is
// open; only what was typed before it showed is thrown away.
TEST(WordInsertionDialogTest, KeysArrivingTogetherAreAllTaken) {
  ChooserHarness h;
  std::string copy = "^AV";
  // The Alt+K typed before the chooser opened must leave no trace: the search reads "st", not
  // "kst".
  h.console.typeAhead("Alt+K").keys("Alt+S").typeAhead("Alt+T").then([&] {
    EXPECT_EQ(h.page(), 2);
    EXPECT_EQ(h.highlighted(), 4);
    EXPECT_EQ(h.search(), "st     ");
  });
  h.console.keys("Space").typeAhead("Enter");
  EXPECT_EQ(WordInsertionDialog(h.program, copy), "0 ");
  // The Enter that arrived together with Space has to be taken as well; a leftover key would show
  // here.
  EXPECT_TRUE(h.console.scriptDone());
}

TEST(WordInsertionDialogTest, TheSearchLettersAreBlankedThreeSecondsAfterTheLastOne) {
  ChooserHarness h;
  std::string copy = "^AV";
  // Four seconds after the S but only two after the T, the letters still stand: each letter starts
  // the three seconds afresh. The next wait brings it to 3.2 seconds and they go.
  h.console.keys("Alt+S").wait(2).keys("Alt+T").wait(2).then([&] { EXPECT_EQ(h.search(), "st     "); });
  h.console.wait(1.2).then([&] { EXPECT_EQ(h.text(3, 70, 74), "     "); });
  // An option key clears the search at once.
  h.console.keys("Alt+B Ctrl+E").then([&] {
    EXPECT_NE(h.dump().find("Type the 3 letter/number extension"), std::string::npos);
  });
  h.console.keys("Esc").then([&] {
    EXPECT_EQ(h.search(), "       ");
    EXPECT_EQ(h.at(14, 12, "a - angrily"), "a - angrily");
  });
  h.console.keys("Space Enter");
  WordInsertionDialog(h.program, copy);
  // Leaving the chooser has to stop the search timer, or it would run on after the dialog has
  // closed.
  EXPECT_FALSE(h.program.traps.timerRunning);
}

}  // namespace
}  // namespace pel
