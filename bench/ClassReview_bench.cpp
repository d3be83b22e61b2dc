// The class review of a full class: 34 pupils, 16 record areas with banks
// of 12 phrases, every pupil's entry in every area holding 12 phrases.
// Measured once with the British English dictionary already loaded (the
// review itself: records read, entries composed, phrase banks and subject
// descriptions checked) and once with the dictionary's loading, as a run
// of the command has it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "model/SettingsSchema.h"
#include "output/ClassReview.h"
#include "program/Program.h"
#include "screen/platform/HeadlessConsole.h"
#include "screen/platform/SpellChecker.h"

namespace {

using namespace pel;

constexpr int kAreas = 16;
constexpr int kPhrases = 12;

// Holds a whole program in memory with its class on disk under `root`. The console is declared
// before the program because the program is constructed with it and must be destroyed first.
struct ReviewFixture {
  HeadlessConsole console;
  Program program{console};
  std::filesystem::path root;

  void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << bytes;
  }

  ReviewFixture() {
    char pattern[] = "/tmp/pel-bench-XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    root = ::mkdtemp(pattern);
    // Every letter is cleared before C is mapped; the other way round, the loop would wipe out the
    // mapping of C.
    for (char letter = 'A'; letter <= 'Z'; ++letter) program.dos.mapDrive(letter, "");
    program.dos.mapDrive('C', root.string());
    program.dos.selectDrive('C');
    program.dos.changeDirectory("C:\\");
    Program& p = program;
    InstallDefaultSettings(p.settings);
    const auto& names = DefaultAreaNames();
    for (int a = 0; a < kAreas; ++a) p.settings.areas[static_cast<size_t>(a)] = names[static_cast<size_t>(a)];
    p.settings.areaCount = kAreas;
    p.startup.schoolYear = 127;
    p.startup.schoolYearText = SchoolYearText(127);
    ClassList list;
    list.year = 127;
    list.yearGroup = "Year 3";
    for (int n = 1; n <= kClassSlots; ++n) {
      // The surname's last letter repeats after 26 pupils: n = 1 and n = 27 both give "Surnameb".
      // The number n, which also names the record file, is what keeps pupils apart.
      list.slot(n) = Pupil{n, "Surname" + std::string(1, static_cast<char>('a' + n % 26)), "Pupil", n % 2 ? "M" : "F",
                           "010318"};
    }
    write("-27/CLIST.DAT", ClassListBytes(list, 127));
    for (int a = 1; a <= kAreas; ++a) {
      PhraseList phrases;
      for (int s = 1; s <= kPhrases; ++s) {
        phrases.phrase(s) = "$+2 has worked carefully on the " + std::to_string(s) +
                            " tasks of this term and $-4 progress is steady.";
      }
      write("PHRASES/" + PhraseListFileName(a), PhraseListBytes(phrases));
    }
    for (int n = 1; n <= kClassSlots; ++n) {
      PupilRecord record;
      std::string items;
      // Each pupil's entry has all 12 letters, rotated by n so that entries differ from one pupil
      // to the next. For n = 1 the letters run B to L and then A, since (11 + 1) % 12 is 0.
      for (int s = 0; s < kPhrases; ++s) items += std::string(1, static_cast<char>('A' + (s + n) % kPhrases)) + "        ";
      for (int a = 1; a <= kAreas; ++a) record.entry(a) = RecordEntry{kPhrases, items};
      record.absences = "0";
      write("-27/" + PupilRecordFileName(n), PupilRecordBytes(record, kAreas));
    }
    // A reference, so the assignment fills the program's own class list; the review then has the
    // same class in memory as in CLIST.DAT.
    ClassList& held = p.classList;
    held = list;
  }
  ~ReviewFixture() { std::filesystem::remove_all(root); }
};

void ReviewFullClass(benchmark::State& state) {
  ReviewFixture f;
  SpellChecker speller;
  // An error raised before the loop makes the benchmark library run no iterations, so nothing is
  // timed without a dictionary.
  if (!speller.load("en_GB")) state.SkipWithError("no en_GB dictionary");
  for (auto _ : state) {
    f.program.record = PupilRecord{};  // every record read again
    const ClassReview review = ReviewClass(f.program, &speller);
    // A review that missed pupils, found problems or left out the spelling would have done
    // different work, and its time could not be compared.
    if (review.pupils != kClassSlots || !review.problems.empty() || !review.spellingChecked) {
      state.SkipWithError("the class was not reviewed whole");
    }
    benchmark::DoNotOptimize(ReviewReport(f.program, review, "en_GB"));
  }
}
BENCHMARK(ReviewFullClass)->Unit(benchmark::kMillisecond);

// The speller is made, loaded and destroyed inside the loop, so all three count in the time. The
// fixture stays outside it, as in ReviewFullClass.
void ReviewFullClassWithDictionaryLoad(benchmark::State& state) {
  ReviewFixture f;
  for (auto _ : state) {
    SpellChecker speller;
    if (!speller.load("en_GB")) state.SkipWithError("no en_GB dictionary");
    f.program.record = PupilRecord{};
    const ClassReview review = ReviewClass(f.program, &speller);
    benchmark::DoNotOptimize(ReviewReport(f.program, review, "en_GB"));
  }
}
BENCHMARK(ReviewFullClassWithDictionaryLoad)->Unit(benchmark::kMillisecond);

}  // namespace
