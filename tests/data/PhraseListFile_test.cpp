/*
 * Covers the phrase list files and the cache in front of them. A list has 40 slots and is stored
 * as one quoted text per line, the line's place being the slot number. LoadPhraseList and
 * SavePhraseList move a list between its file and the single list held in the program, and
 * ParsePhraseList and PhraseListBytes are tested apart from the disk. SizePhraseListCache must run
 * before the loads that are to be cached; from then on an area with a slot is taken from memory
 * after its first load, and saving renews that slot.
 */
#include "data/PhraseListFile.h"

#include <gtest/gtest.h>

#include "data/DataHome.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

TEST(PhraseListFile, FileNames) {
  EXPECT_EQ(PhraseListFileName(1), "PHRASE1.DAT");
  EXPECT_EQ(PhraseListFileName(17), "PHRASE17.DAT");
}

TEST(PhraseListFile, WritesUpToTheLastPhraseAndReadsBack) {
  DataHome h;
  h.mkdir("PHRASES");
  // This is a reference to the program's own list, so it also shows the list put in its place
  // before the reload.
  PhraseList& list = h.program.phraseList;
  list.phrase(1) = "{N} listens \"carefully\".";
  list.phrase(2) = "B";
  list.phrase(5) = "E";
  list.changed = true;
  SavePhraseList(h.program, 4);
  // Slots 3 and 4 are written as empty texts because phrase 5 would otherwise move up; nothing is
  // written after the last phrase in use. Quotes inside a phrase go out as \xF0, since a plain
  // quote would end the field, while the list in memory keeps its quotes.
  EXPECT_EQ(h.read("PHRASES/PHRASE4.DAT"), "\"{N} listens \xF0" "carefully\xF0.\"\r\n\"B\"\r\n\"\"\r\n\"\"\r\n\"E\"\r\n");
  EXPECT_EQ(list.phrase(1), "{N} listens \"carefully\".");
  EXPECT_FALSE(list.changed);

  h.program.phraseList = PhraseList{};
  EXPECT_TRUE(LoadPhraseList(h.program, 4));
  EXPECT_EQ(list.phrase(1), "{N} listens \"carefully\".");
  EXPECT_EQ(list.phrase(5), "E");
  for (int slot : {3, 4, 6, 20, 40}) EXPECT_EQ(list.phrase(slot), "") << slot;
  EXPECT_EQ(list.area, 4);
  EXPECT_FALSE(list.changed);
}

TEST(PhraseListFile, AnEmptyListIsOneEmptyLine) {
  PhraseList list;
  // Even with nothing to store the file gets one empty text, so it is not zero bytes long.
  EXPECT_EQ(PhraseListBytes(list), "\"\"\r\n");
}

TEST(PhraseListFile, DamageAndOverlongPhrases) {
  PhraseList list;
  // The old phrase is there to show that a failed parse clears the list and does not leave earlier
  // contents standing.
  list.phrase(1) = "held";
  EXPECT_FALSE(ParsePhraseList(Fixture("phrase_list/quote_never_closed.dat"), list));
  EXPECT_EQ(list.phrase(1), "");
  ASSERT_TRUE(ParsePhraseList(Fixture("phrase_list/overlong.dat"), list));
  EXPECT_EQ(list.phrase(1), std::string(255, 'x'));
  // More than 40 lines: the rest is not read.
  std::string many;
  // There are 45 lines for 40 slots. The surplus is no damage: the parse succeeds and slot 40
  // holds the fortieth line.
  for (int n = 1; n <= 45; ++n) many += "\"P" + std::to_string(n) + "\"\r\n";
  ASSERT_TRUE(ParsePhraseList(many, list));
  EXPECT_EQ(list.phrase(40), "P40");
}

TEST(PhraseListFile, MissingPhrasesDirectoryOnLoadOffersToCreateIt) {
  DataHome h;
  h.console.then([&] { EXPECT_EQ(h.at(13, 12, "the directory PHRASES on the current drive."), "the directory PHRASES on the current drive."); }).keys("C");
  // Once the directory is made, the missing file counts as an empty list, so the load succeeds and
  // the list belongs to area 1.
  EXPECT_TRUE(LoadPhraseList(h.program, 1));
  EXPECT_TRUE(h.exists("PHRASES"));
  EXPECT_EQ(h.program.phraseList.phrase(1), "");
  EXPECT_EQ(h.program.phraseList.area, 1);
}

TEST(PhraseListFile, CorruptedFileClearsTheList) {
  DataHome h;
  h.write("PHRASES/PHRASE2.DAT", Fixture("phrase_list/quote_never_closed.dat"));
  h.program.phraseList.phrase(1) = "old";
  h.console.then([&] { EXPECT_EQ(h.at(11, 15, "Sorry!  The file PHRASE2.DAT in the directory PHRASES"), "Sorry!  The file PHRASE2.DAT in the directory PHRASES"); })
      .keys("D");
  // After the dialog is answered with D the load still reports success, but with an empty list in
  // place of "old".
  EXPECT_TRUE(LoadPhraseList(h.program, 2));
  EXPECT_EQ(h.program.phraseList.phrase(1), "");
}

TEST(PhraseListCache, SizedByRoomAndCappedAtTheAreaCount) {
  const struct {
    const char* caching;
    int64_t bytes;
    int slots;
  } cases[] = {
      {"On", 5 * kCacheSlotBytes + 10239, 5},
      {"On", 20 * kCacheSlotBytes, 16},
      {"On", kCacheSlotBytes - 1, 0},
      {"On", -50000, 0},
      {"Off", 20 * kCacheSlotBytes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caching) + " " + std::to_string(c.bytes));
    DataHome h;
    h.program.settings[Setting::InternalPhraseListCaching] = c.caching;
    SizePhraseListCache(h.program, c.bytes);
    const PhraseListCache& cache = h.program.phraseCache;
    EXPECT_EQ(cache.slotCount, c.slots);
    EXPECT_EQ(cache.inUse(), c.slots > 0);
    // State 1 marks an area that has a slot not yet filled, and 0 an area without one. The loop
    // goes to 17 to check the entry just past the area count.
    for (int area = 1; area <= 17; ++area) EXPECT_EQ(cache.state[area], area <= c.slots ? 1 : 0) << area;
  }
}

TEST(PhraseListCache, ACachedAreaIsReadFromItsFileOnce) {
  DataHome h;
  h.write("PHRASES/PHRASE2.DAT", "\"Two\"\r\n");
  h.write("PHRASES/PHRASE3.DAT", "\"Three\"\r\n");
  SizePhraseListCache(h.program, 2 * kCacheSlotBytes);
  LoadPhraseList(h.program, 2);
  // The state turns from 1 to -1 once the list has been put in its slot.
  EXPECT_EQ(h.program.phraseCache.state[2], -1);
  h.write("PHRASES/PHRASE2.DAT", "\"Changed on disk\"\r\n");
  h.write("PHRASES/PHRASE3.DAT", "\"Three changed\"\r\n");
  LoadPhraseList(h.program, 3);
  EXPECT_EQ(h.program.phraseList.phrase(1), "Three changed");  // area 3 has no slot
  // Area 3 has replaced the list held and the file of area 2 now has other text, so "Two" can come
  // from nowhere but the slot.
  LoadPhraseList(h.program, 2);
  EXPECT_EQ(h.program.phraseList.phrase(1), "Two");
  EXPECT_EQ(h.program.phraseList.area, 2);
  EXPECT_FALSE(h.program.phraseList.changed);
}

TEST(PhraseListCache, SavingRefreshesTheSlot) {
  DataHome h;
  h.mkdir("PHRASES");
  SizePhraseListCache(h.program, 16 * kCacheSlotBytes);
  // This load fills the slot with an empty list. Without a refresh on saving, the later load of
  // area 1 would bring that empty list back.
  LoadPhraseList(h.program, 1);
  h.program.phraseList.phrase(1) = std::string(300, 'p');
  h.program.phraseList.changed = true;
  SavePhraseList(h.program, 1);
  LoadPhraseList(h.program, 2);
  LoadPhraseList(h.program, 1);
  EXPECT_EQ(h.program.phraseList.phrase(1), std::string(255, 'p'));  // a cell holds 255 characters
  EXPECT_EQ(h.read("PHRASES/PHRASE1.DAT"), "\"" + std::string(300, 'p') + "\"\r\n");
}

}  // namespace
}  // namespace pel
