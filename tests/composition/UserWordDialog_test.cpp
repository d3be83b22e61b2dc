/*
 * Tests the way a teacher's own word gets into the adverb list, by choosing U in the word chooser
 * and typing it. OwnWordHarness fills the list with made-up words, and chooseOwn queues the keys
 * and runs WordInsertionDialog, which fills in the sentence and returns the value for the entry's
 * slot. The tests then compare that value, the sentence, the list and its changed flag, including
 * when the list has no room left.
 */
#include "composition/UserWordDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/WordInsertionDialog.h"
#include "data/WordLists.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

// An adverb list of n words "a001" ... of `length` letters each.
struct OwnWordHarness : ProgramHarness {
  // Digits become letters, 0 to a and 1 to b, with b's in front up to the length: word 1 is "baab"
  // and word 209 "bcaj". They are added in sorted order, and the leading b leaves room for "aptly"
  // before them and words in z after them. The length must be at least 3.
  explicit OwnWordHarness(int n, int length = 4) {
    for (int i = 1; i <= n; ++i) {
      std::string word = std::to_string(1000 + i).substr(1);
      for (char& c : word) c = static_cast<char>('a' + (c - '0'));
      word.insert(0, static_cast<size_t>(length - 3), 'b');
      EXPECT_EQ(AddWord(program.reference, kAdverbList, word).outcome, AddWordOutcome::Added);
    }
    // Filling the list is part of the setup, so the flag is cleared for a test to see whether its
    // own word set it.
    program.reference.changed = false;
  }
  WordList& adverbs() { return program.reference.words[0]; }
  // Chooses U in the chooser for "Tom works ^AV." and types `keys`; returns
  // the value the chooser gave.
  std::string chooseOwn(const std::string& word, const char* afterwards = "") {
    copy = "Tom works ^AV.";
    console.keys("U Enter").text(word).keys("Enter").keys(afterwards);
    return WordInsertionDialog(program, copy);
  }
  std::string copy;
};

TEST(UserWordDialogTest, AsksForTheWordInAWindowOverTheChooser) {
  OwnWordHarness h(3);
  h.console.keys("U Enter").then([&] {
    EXPECT_EQ(h.at(11, 19, "Type the adverb with which you would like"), "Type the adverb with which you would like");
    EXPECT_EQ(h.at(12, 19, "to replace the highlighted code:"), "to replace the highlighted code:");
    EXPECT_EQ(h.background(14, 19), 6);
  });
  h.console.keys("Esc").then([&] {
    EXPECT_EQ(h.at(16, 58, "U - {user specified}"), "U - {user specified}");  // back in the chooser
    EXPECT_EQ(h.at(11, 19, "Type the"), std::string(8, ' '));
  });
  h.console.keys("Space Enter");
  std::string copy = "^AV";
  // Space picks no word, and "0 " is the value the chooser gives for that.
  EXPECT_EQ(WordInsertionDialog(h.program, copy), "0 ");
}

TEST(UserWordDialogTest, ANewWordIsAddedAtItsPlaceForGood) {
  const struct {
    const char* name;
    const char* typed;
    const char* word;  // as kept in the list
    int index;         // its place in the list
  } cases[] = {
      {"sorting after every word: appended", "zestfully", "zestfully", 4},
      {"sorting first", "aptly", "aptly", 1},
      {"lowered, only letters and hyphens kept", "Half-Heartedly 2", "half-heartedly", 4},
  };
  for (const auto& c : cases) {
    OwnWordHarness h(3);
    const std::string value = h.chooseOwn(c.typed);
    // The code follows the order of adding, not the place in the alphabet: "aptly" goes to the
    // front of the list and still gets the code of number 4. Words already used in records so keep
    // their codes.
    EXPECT_EQ(value, WordCodeForNumber(kAdverbList, 4)) << c.name;
    EXPECT_EQ(h.adverbs().count, 4) << c.name;
    EXPECT_EQ(WordAt(h.adverbs(), c.index), c.word) << c.name;
    EXPECT_TRUE(h.program.reference.changed) << c.name;
    EXPECT_EQ(h.copy, "Tom works " + std::string(c.word) + ".") << c.name;
    // The chooser opens on the new word next time.
    EXPECT_EQ(h.program.wordChooser.item[0], c.index + 1) << c.name;
  }
}

TEST(UserWordDialogTest, AWordAlreadyInTheListKeepsItsCode) {
  OwnWordHarness h(3);
  const std::string code = std::string(WordCodeAt(h.adverbs(), 2));
  EXPECT_EQ(h.chooseOwn(std::string(WordAt(h.adverbs(), 2))), code);
  EXPECT_EQ(h.adverbs().count, 3);
  EXPECT_FALSE(h.program.reference.changed);
}

TEST(UserWordDialogTest, AnEmptyAnswerIsNoWord) {
  OwnWordHarness h(3);
  EXPECT_EQ(h.chooseOwn(""), "0 ");
  // Without a word the space before the code goes too, so none is left in front of the full stop.
  EXPECT_EQ(h.copy, "Tom works.");
  EXPECT_EQ(h.adverbs().count, 3);
}

TEST(UserWordDialogTest, TheNextAdverbAfter209GetsTheCodeOfTheSecondRange) {
  OwnWordHarness h(209);
  // The two bytes are spelled out here, so this check does not lean on WordCodeForNumber as others
  // do.
  const std::string expected = {static_cast<char>(51), static_cast<char>(36)};
  EXPECT_EQ(h.chooseOwn("zanily"), expected);
}

TEST(UserWordDialogTest, AFullListRefusesTheWordAndTheChooserStaysOpen) {
  const struct {
    const char* name;
    int words;
    int length;
    const char* typed;
  } cases[] = {
      {"the 401st word", 400, 4, "zany"},
      {"a word beyond the room for text", 227, 14, "zealously"},
  };
  // Each row meets one limit well clear of the other. A word takes its length and 4 more
  // characters: 400 short ones use 3200, while 227 long ones use 4086, and "zealously" would bring
  // that to 4099.
  for (const auto& c : cases) {
    OwnWordHarness h(c.words, c.length);
    const std::string before = h.adverbs().text;
    h.console.keys("U Enter").text(c.typed).keys("Enter").then([&] {
      EXPECT_EQ(h.at(12, 19, "Sorry!  There is insufficient space for your"),
                "Sorry!  There is insufficient space for your")
          << c.name;
      EXPECT_EQ(h.at(13, 19, "new adverb in the the adverb store."), "new adverb in the the adverb store.") << c.name;
      EXPECT_EQ(h.console.beeps(), 1) << c.name;
    });
    h.console.keys("Space").then([&] { EXPECT_EQ(h.at(13, 3, "\256SPACEBAR\257"), "\256SPACEBAR\257") << c.name; });
    h.console.keys("Space Enter");
    std::string copy = "^AV";
    EXPECT_EQ(WordInsertionDialog(h.program, copy), "0 ") << c.name;
    EXPECT_EQ(h.adverbs().count, c.words) << c.name;
    EXPECT_EQ(h.adverbs().text, before) << c.name;
    EXPECT_FALSE(h.program.reference.changed) << c.name;
  }
}

TEST(UserWordDialogTest, AShortWordStillFitsTheLastRoomForText) {
  OwnWordHarness h(227, 14);  // 4086 characters used
  EXPECT_EQ(h.chooseOwn("zit"), WordCodeForNumber(kAdverbList, 228));
  // "zit" takes 3 + 4 characters, and 4086 + 7 = 4093.
  EXPECT_EQ(h.adverbs().text.size(), 4093u);
}

}  // namespace
}  // namespace pel
