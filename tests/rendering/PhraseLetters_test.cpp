/*
 * Checks the mapping between phrase keys and the slots 1 to 40, the two-character storage of
 * numbers, and the shape of the paragraph item. Entry items are built from these pieces, so a
 * change in any of them would alter how stored items are read.
 */
#include "rendering/PhraseLetters.h"

#include <gtest/gtest.h>

#include "screen/KeyInput.h"

namespace pel {
namespace {

TEST(PhraseLettersTest, SlotsOfKeysAndLettersOfSlots) {
  struct Case {
    int key;
    int slot;
  };
  // Includes the neighbours just outside the Alt range, 300 and 341, and lower-case letters, which
  // pick no slot.
  for (const Case c : {Case{'A', 1}, Case{'Z', 26}, Case{'1', 27}, Case{'9', 35}, Case{'0', 36}, Case{'=', 37},
                       Case{'[', 38}, Case{']', 39}, Case{'#', 40}, Case{key::kAltA, 1}, Case{326, 26},
                       Case{336, 36}, Case{338, 38}, Case{340, 40}, Case{'-', 0}, Case{'a', 0}, Case{'z', 0},
                       Case{300, 0}, Case{341, 0}, Case{0, 0}, Case{key::kEscape, 0}, Case{key::kEnter, 0},
                       Case{key::kF1, 0}, Case{-1, 0}}) {
    EXPECT_EQ(PhraseSlotOfKey(c.key), c.slot) << c.key;
  }
  for (int slot = 1; slot <= 40; ++slot) {
    const int letter = PhraseLetterOfSlot(slot);
    EXPECT_EQ(PhraseSlotOfKey(letter), slot) << "the letter of slot " << slot << " picks it";
    EXPECT_EQ(PhraseSlotOfKey(300 + slot), slot) << "and so does its Alt code";
  }
  EXPECT_EQ(PhraseLetterOfSlot(0), 0);
  EXPECT_EQ(PhraseLetterOfSlot(41), 0);
}

// Each character is 35 plus two digits of the number, and the first gains 100 for a minus. For
// -250 that is 35 + 2 + 100 = 137 and 35 + 50 = 85.
TEST(NumberSlotTest, StoresNumbersInTwoCharacters) {
  struct Case {
    int n;
    bool negative;
    int high, low;
    const char* text;
  };
  for (const Case c : {Case{7, false, 35, 42, "7"}, Case{-250, false, 137, 85, "-250"}, Case{0, false, 35, 35, "0"},
                       Case{0, true, 135, 35, "-0"}, Case{9999, false, 134, 134, "9999"},
                       Case{-9999, false, 234, 134, "-9999"}, Case{100, false, 36, 35, "100"},
                       Case{-1, false, 135, 36, "-1"}}) {
    const std::string slot = EncodeNumberSlot(c.n, c.negative);
    ASSERT_EQ(slot.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(slot[0]), c.high) << c.n;
    EXPECT_EQ(static_cast<unsigned char>(slot[1]), c.low) << c.n;
    // The quote is code 34, just below the lowest value used.
    EXPECT_NE(slot[0], '"');
    EXPECT_NE(slot[1], '"');
    // Minus zero decodes to plain 0; only NumberSlotText still shows its sign.
    EXPECT_EQ(DecodeNumberSlot(slot), c.n) << c.n;
    EXPECT_EQ(NumberSlotText(slot), c.text) << c.n;
  }
  // Beyond four digits the number is held at the end of the range, with its sign.
  EXPECT_EQ(DecodeNumberSlot(EncodeNumberSlot(10000)), 9999);
  EXPECT_EQ(DecodeNumberSlot(EncodeNumberSlot(-123456)), -9999);
  // Two blanks: no number was entered.
  EXPECT_FALSE(DecodeNumberSlot("  ").has_value());
  EXPECT_EQ(NumberSlotText("  "), "");
}

TEST(ParagraphItemTest, IsNineCharacters) {
  // The same length as a letter with four two-character slots.
  EXPECT_EQ(kParagraphItem.size(), 9u);
  EXPECT_EQ(static_cast<unsigned char>(kParagraphItem[0]), 238);
  EXPECT_EQ(kParagraphItem.substr(1), "new para");
}

}  // namespace
}  // namespace pel
