// `pelmorin --review` over a small class: what it finds (a misspelt
// phrase, a phrase every pupil uses, two texts the same, a pupil without
// entries, areas no pupil has an entry in, a sentence with a small letter), what it leaves alone (a
// pupil's name the dictionary does not know), its report file, its exit
// statuses and a missing dictionary.

#include "shell/ReviewCommand.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "model/PhraseList.h"
#include "model/PupilRecord.h"
#include "shell/CommandFixture.h"

namespace pel {
namespace {

constexpr int kAreas = 16;

std::string Item(char letter) { return std::string(1, letter) + std::string(8, ' '); }

struct ReviewCommand : testing::CommandHomeFixture {
  // The class of the fixture (Chloé Bell, Sam Cole) and a third pupil
  // named Xanthe Quorn, whom the dictionary does not know.
  void SetUp() override {
    CommandHomeFixture::SetUp();
    home.write("HOME/-27/CLIST.DAT", "4,380,\"Year 3\"\r\n1,\"Bell\",\"Chlo\x82\",\"F\",\"120387\"\r\n"
                                     "2,\"Cole\",\"Sam\",\"M\",\"\"\r\n3,\"Quorn\",\"Xanthe\",\"F\",\"\"\r\n");
  }
  void phrases(int area, const std::vector<std::string>& list) {
    PhraseList phraseList;
    for (size_t i = 0; i < list.size(); ++i) phraseList.phrase(static_cast<int>(i) + 1) = list[i];
    home.write("HOME/PHRASES/" + PhraseListFileName(area), PhraseListBytes(phraseList));
  }
  // A record with the same letters in every area (none when empty).
  void record(int number, const std::string& letters, const std::string& absences) {
    PupilRecord r;
    std::string items;
    for (char letter : letters) items += Item(letter);
    for (int a = 1; a <= kAreas; ++a) r.entry(a) = RecordEntry{static_cast<int>(letters.size()), items};
    r.absences = absences;
    home.write("HOME/-27/" + PupilRecordFileName(number), PupilRecordBytes(r, kAreas));
  }
  // A record with phrase `letter` in every area but those `without`.
  void recordWithout(int number, char letter, const std::vector<int>& without) {
    PupilRecord r;
    r.absences = "0";
    for (int a = 1; a <= kAreas; ++a) r.entry(a) = RecordEntry{1, Item(letter)};
    for (int a : without) r.entry(a) = RecordEntry{};
    home.write("HOME/-27/" + PupilRecordFileName(number), PupilRecordBytes(r, kAreas));
  }
  // Every area's phrases, none misspelt, each pupil's texts different.
  void cleanClass() {
    for (int a = 1; a <= kAreas; ++a) phrases(a, {"$+2 tries hard.", "$+2 listens well.", "$+2 reads with Xanthe."});
    record(1, "A", "0");
    record(2, "B", "2");
    record(3, "C", "0");
  }
  Run run(const std::vector<std::string>& args) { return command(RunReviewCommand, args); }
};

TEST_F(ReviewCommand, ACleanClassEndsWithNothingFound) {
  cleanClass();
  const Run r = run({"--year", "27"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Nothing found."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Every word is known."), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Xanthe:"), std::string::npos);  // a pupil's name is not reported
}

TEST_F(ReviewCommand, FindsWhatWouldGoHomeWrong) {
  cleanClass();
  // Reading: a misspelt phrase that two of the three use, and a list
  // phrase used on its own.
  phrases(2, {"$+2 recieves praise.", "$+2 listens well.", "[tidy work]"});
  // Area 8: one phrase without the name, so two pupils' texts are the same.
  phrases(8, {"Works hard.", "Listens well."});
  PupilRecord bell;
  bell.absences = "0";
  for (int a = 1; a <= kAreas; ++a) bell.entry(a) = RecordEntry{1, Item('A')};
  bell.entry(2) = RecordEntry{2, Item('A') + Item('C')};
  home.write("HOME/-27/REC2_1.DAT", PupilRecordBytes(bell, kAreas));
  record(2, "", "");  // Sam Cole: nothing yet
  PupilRecord quorn;
  quorn.absences = "0";
  for (int a = 1; a <= kAreas; ++a) quorn.entry(a) = RecordEntry{1, Item('C')};
  quorn.entry(2) = RecordEntry{1, Item('A')};
  quorn.entry(8) = RecordEntry{1, Item('A')};
  home.write("HOME/-27/REC2_3.DAT", PupilRecordBytes(quorn, kAreas));

  const Run r = run({"--year", "27", "--review-file", "review"});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string& out = r.out;
  for (const std::string said : {
           "  Sam Cole: no entry in Speaking and Listening, Reading, Writing,",
           "General Comment; no attendance report\n",
           "  Reading: 1 pupil without an entry\n",
           "  Reading: phrase A is used by 2 of 3 pupils: \"$+2 recieves praise.\"\n",
           "  Experiences to support scientific development: phrase A is used by 2 of 3 pupils: \"Works hard.\"\n",
           "  Experiences to support scientific development: the same text for Chlo\xC3\xA9 Bell and Xanthe Quorn\n",
           "  recieves: Reading, phrase A\n",
           "  Chlo\xC3\xA9 Bell, Reading: \"tidy work.\"\n",
       }) {
    EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
  }
  // Xanthe stands in phrase C of every area; a pupil's name is never reported.
  EXPECT_EQ(out.find("Xanthe: "), std::string::npos) << out;
  // Different texts from the same phrase (the names differ) are not the same.
  EXPECT_EQ(out.find("Maths: the same text"), std::string::npos) << out;
  const std::string file = home.read("OUT/REVIEW.TXT");
  EXPECT_EQ(out.substr(0, file.size()), file);
  EXPECT_NE(out.find("written C:\\OUT\\REVIEW.TXT ("), std::string::npos);
}

TEST_F(ReviewCommand, AnAreaNoPupilHasAnEntryInIsSaidOnceForTheClass) {
  // The three "Experiences ..." areas (4, 6, 8) are empty in every record.
  const std::vector<int> experiences = {4, 6, 8};
  const std::string unused =
      "  No pupil has an entry in Experiences to support language development, Experiences to support "
      "mathematical development, Experiences to support scientific development\n";
  cleanClass();
  recordWithout(1, 'A', experiences);
  recordWithout(3, 'C', experiences);
  recordWithout(2, 'B', experiences);
  const Run complete = run({"--year", "27"});
  EXPECT_EQ(complete.status, 1) << complete.err;
  for (const std::string& said : std::vector<std::string>{unused, "  Every pupil has an entry in every other area and an attendance report.\n",
                                 "\n3 things found.\n"}) {
    EXPECT_NE(complete.out.find(said), std::string::npos) << said << "\n" << complete.out;
  }

  // Chloé Bell also lacks Reading, Sam Cole has nothing yet: their lists
  // name only the areas the class writes in.
  recordWithout(1, 'A', {2, 4, 6, 8});
  record(2, "", "");
  const Run r = run({"--year", "27"});
  EXPECT_EQ(r.status, 1) << r.err;
  for (const std::string& said : std::vector<std::string>{
           unused,
           "  Chlo\xC3\xA9 Bell: no entry in Reading\n",
           "  Sam Cole: no entry in Speaking and Listening, Reading, Writing, Maths, Science, Art, Geography, "
           "History, Music, Physical Education, Technology, Religious Education, General Comment; no attendance "
           "report\n",
           "  Reading: 2 pupils without an entry\n",
           "  Maths: 1 pupil without an entry\n",
           "\n18 things found.\n",  // 3 areas, Reading, Sam Cole's 13 areas and his attendance report
       }) {
    EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("Experiences to support language development: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Every pupil has an entry"), std::string::npos) << r.out;
}

TEST_F(ReviewCommand, WithoutADictionaryItSaysSoAndReviewsTheRest) {
  cleanClass();
  phrases(2, {"$+2 recieves praise."});
  record(2, "", "");  // the rest is still reviewed: Sam Cole has nothing yet
  const std::filesystem::path empty = home.c() / "OUT";
  ::setenv("PELMORIN_DICTIONARY_DIR", empty.c_str(), 1);
  const Run r = run({"--year", "27"});
  ::unsetenv("PELMORIN_DICTIONARY_DIR");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("  Sam Cole: no entry in"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("no British English dictionary (en_GB) was found in " + empty.string() +
                       "; install the package hunspell-en-gb; the spelling is not checked"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("  Not checked."), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("recieves"), std::string::npos);
}

TEST_F(ReviewCommand, ExitStatusTwoWhenItCannotRun) {
  EXPECT_EQ(run({"--year", "28"}).status, 2);  // no class list that year
  EXPECT_EQ(run({"--spelling"}).status, 2);
  cleanClass();
  const Run badName = run({"--year", "27", "--review-file", "my review.txt"});
  EXPECT_EQ(badName.status, 2);
  EXPECT_NE(badName.err.find("--review-file my review.txt is no DOS file name (a name of up to 8 letters or digits, "
                             "with an extension of up to 3 or none)\n"),
            std::string::npos)
      << badName.err;
  setWordProcessorDirectory("C:\\GONE\\");
  const Run unwritable = run({"--year", "27", "--review-file", "review"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("cannot write C:\\GONE\\REVIEW.TXT"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace pel
