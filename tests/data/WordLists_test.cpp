#include "data/WordLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel {
namespace {

std::string Code(int c1, int c2) { return {static_cast<char>(c1), static_cast<char>(c2)}; }

WordList ListOf(const std::string& text) {
  WordList list;
  list.text = text;
  RebuildWordPositions(list);
  return list;
}

std::vector<int> Table(const WordList& list) {
  return {list.positions.begin(), list.positions.begin() + list.count + 1};
}

// A distinct three-letter word for each i from 0.
std::string NthWord(int i) {
  return {static_cast<char>('a' + i / 676), static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)};
}

TEST(WordListsTest, ReadsEntriesThroughThePositionTable) {
  // The second code's "*" (character 42) must not be taken for the separator.
  const WordList list = ListOf("1#*boldly*1**calmly*");
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(Table(list), (std::vector<int>{1, 11, 21}));
  EXPECT_EQ(WordAt(list, 1), "boldly");
  EXPECT_EQ(WordAt(list, 2), "calmly");
  EXPECT_EQ(WordCodeAt(list, 2), "1*");
  EXPECT_EQ(FindWordByCode(list, "1*").value_or("-"), "calmly");
  EXPECT_EQ(FindWordByCode(list, "1#").value_or("-"), "boldly");
  EXPECT_FALSE(FindWordByCode(list, "1$"));
  EXPECT_FALSE(FindWordByCode(list, "1"));
  EXPECT_EQ(WordAt(list, 0), "");
  EXPECT_EQ(WordAt(list, 3), "");
}

TEST(WordListsTest, DamagedTableEntriesReadAsAbsent) {
  WordList list = ListOf("1#*boldly*1$*calmly*");
  list.positions[1] = 500;  // beyond the text
  EXPECT_EQ(WordAt(list, 2), "");
  EXPECT_FALSE(FindWordByCode(list, "1$"));
  list.positions[1] = 4;  // not the start of an entry
  EXPECT_EQ(WordAt(list, 2), "");
  list.count = 9999;  // a count beyond the table
  EXPECT_EQ(WordAt(list, 400), "");
  list.text = "1#*unended";
  list.count = 1;
  list.positions[0] = 1;
  EXPECT_FALSE(FindWordByCode(list, "1#"));
}

TEST(WordListsTest, SearchComparesOnTheSearchTextsLength) {
  const WordList list = ListOf("1#*able*1$*run*1%*running*1&*slowly*");
  const struct {
    const char* text;
    int index;
  } cases[] = {{"", 1}, {"a", 1}, {"b", 2}, {"run", 2}, {"runn", 3}, {"runs", 4}, {"s", 4}, {"z", 5}, {"A", 1}};
  for (const auto& c : cases) EXPECT_EQ(WordSearchIndex(list, c.text), c.index) << c.text;
}

TEST(WordListsTest, CodesOfTheNthWord) {
  const struct {
    int list;
    int n;
    std::string code;
  } cases[] = {
      {1, 1, Code(49, 35)},  {2, 1, Code(50, 35)},  {1, 208, Code(49, 242)},
      {1, 209, Code(51, 35)}, {1, 210, Code(51, 36)}, {2, 400, Code(52, 35 + 191)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordCodeForNumber(c.list, c.n), c.code) << c.list << " " << c.n;
    EXPECT_EQ(WordNumberOfCode(c.list, c.code), c.n) << c.list << " " << c.n;
  }
  // Not codes of the list: the other list's, the "no word" value, out of range.
  EXPECT_EQ(WordNumberOfCode(1, Code(50, 35)), 0);
  EXPECT_EQ(WordNumberOfCode(2, Code(49, 35)), 0);
  EXPECT_EQ(WordNumberOfCode(1, "0 "), 0);
  EXPECT_EQ(WordNumberOfCode(1, Code(49, 243)), 0);
  EXPECT_EQ(WordNumberOfCode(1, "1"), 0);
}

TEST(AddWordTest, KeepsTheOrderAndHandsOutCodesInTheOrderAdded) {
  WordList list;
  RebuildWordPositions(list);
  EXPECT_EQ(AddWord(list, kAdverbList, "quietly").code, "1#");
  const AddWordResult first = AddWord(list, kAdverbList, "boldly");
  EXPECT_EQ(first.outcome, AddWordOutcome::Added);
  EXPECT_EQ(first.code, "1$");
  EXPECT_EQ(first.index, 1);
  const AddWordResult middle = AddWord(list, kAdverbList, "carefully");
  EXPECT_EQ(middle.code, "1%");
  EXPECT_EQ(middle.index, 2);
  EXPECT_EQ(AddWord(list, kAdverbList, "run").index, 4);  // at the end
  EXPECT_EQ(AddWord(list, kAdverbList, "ru").index, 4);   // a prefix sorts first

  EXPECT_EQ(list.text, "1$*boldly*1%*carefully*1#*quietly*1'*ru*1&*run*");
  EXPECT_EQ(list.count, 5);
  // The table the insertion left is the one the text gives.
  const WordList rebuilt = ListOf(list.text);
  EXPECT_EQ(Table(list), Table(rebuilt));
  EXPECT_EQ(Table(list).back(), static_cast<int>(list.text.size()) + 1);
}

TEST(AddWordTest, AWordAlreadyInTheListKeepsItsCode) {
  ReferenceData data;
  data.words[0] = ListOf("1$*boldly*1#*quietly*");
  const AddWordResult r = AddWord(data, kAdverbList, "quietly");
  EXPECT_EQ(r.outcome, AddWordOutcome::AlreadyPresent);
  EXPECT_EQ(r.code, "1#");
  EXPECT_EQ(r.index, 2);
  EXPECT_EQ(data.words[0].count, 2);
  EXPECT_FALSE(data.changed);

  EXPECT_EQ(AddWord(data, kAdjectiveList, "quiet").code, "2#");
  EXPECT_TRUE(data.changed);
  EXPECT_EQ(data.words[0].count, 2);
  EXPECT_EQ(data.words[1].text, "2#*quiet*");
}

TEST(AddWordTest, TheNextCodeFollowsTheHighestInUse) {
  // One word whose code is the third ever handed out: the next is the fourth.
  WordList list = ListOf("1%*boldly*");
  EXPECT_EQ(AddWord(list, kAdverbList, "calmly").code, "1&");
  // Codes not of the list's form (adjective codes here): the count decides.
  WordList odd = ListOf("2#*boldly*4#*calmly*");
  EXPECT_EQ(AddWord(odd, kAdverbList, "angrily").code, "1%");

  // After 209 adverbs the next code starts the second block.
  WordList many;
  RebuildWordPositions(many);
  for (int i = 0; i < 209; ++i) ASSERT_EQ(AddWord(many, kAdverbList, NthWord(i)).outcome, AddWordOutcome::Added);
  EXPECT_EQ(AddWord(many, kAdverbList, "zzz").code, Code(51, 36));
}

TEST(AddWordTest, AFullListRefusesAndStaysAsItWas) {
  WordList list;
  RebuildWordPositions(list);
  for (int i = 0; i < kMaxWords; ++i) ASSERT_EQ(AddWord(list, kAdverbList, NthWord(i)).outcome, AddWordOutcome::Added);
  const std::string text = list.text;
  EXPECT_EQ(AddWord(list, kAdverbList, "zzz").outcome, AddWordOutcome::ListFull);
  EXPECT_EQ(list.count, kMaxWords);
  EXPECT_EQ(list.text, text);
  // A word already there is still found.
  EXPECT_EQ(AddWord(list, kAdverbList, NthWord(7)).outcome, AddWordOutcome::AlreadyPresent);

  // The text may fill to exactly 4096 characters, not beyond.
  WordList big = ListOf("1#*" + std::string(4086, 'a') + "*");
  ASSERT_EQ(big.text.size(), 4090u);
  EXPECT_EQ(AddWord(big, kAdverbList, "ccc").outcome, AddWordOutcome::ListFull);
  EXPECT_EQ(big.text.size(), 4090u);
  EXPECT_EQ(AddWord(big, kAdverbList, "bb").outcome, AddWordOutcome::Added);
  EXPECT_EQ(big.text.size(), 4096u);
}

TEST(AddWordTest, RefusesWhatIsNotAWord) {
  ReferenceData data;
  EXPECT_EQ(AddWord(data, kAdverbList, "").outcome, AddWordOutcome::NotAWord);
  EXPECT_EQ(AddWord(data, kAdverbList, "a*b").outcome, AddWordOutcome::NotAWord);
  EXPECT_EQ(AddWord(data, 3, "fine").outcome, AddWordOutcome::NotAWord);
  EXPECT_FALSE(data.changed);
  EXPECT_EQ(data.words[0].text, "");
}

}  // namespace
}  // namespace pel
