// The record entry editor composes the entry again on every keystroke; this
// measures one composition of a full entry of 12 items with every kind of
// code, in the display form (as the editor shows it) and the output form.

#include <benchmark/benchmark.h>

#include <string>

#include "data/WordLists.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "rendering/PhraseLetters.h"
#include "screen/platform/HeadlessConsole.h"

namespace {

using namespace pel;

// Sets up in memory all that ComposeEntry is given: settings, word lists, phrases, and an entry
// whose items pick those phrases by letter. The phrases and items must be changed together.
struct Fixture {
  HeadlessConsole console;
  Program program{console};
  std::string items;

  Fixture() {
    Program& p = program;
    p.settings[Setting::NameInsertionFrequency] = "3";
    p.settings[Setting::ResetCountEveryParagraph] = "Yes";
    p.settings[Setting::SApostrophe] = "'";
    // Word lists of a realistic size.
    for (int i = 0; i < 150; ++i) {
      // The first letter changes fastest: 0 gives "aa", 26 gives "ab" and 149 gives "tf". The 150
      // stems are all different, so no word is added twice to a list.
      const std::string stem = {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26)};
      AddWord(p.reference, kAdverbList, stem + "ingly");
      AddWord(p.reference, kAdjectiveList, stem + "ful");
    }
    // The codes are looked up by position, so the lists must be filled first; 40, 77 and 1 all lie
    // within the 150 words added to each list.
    const std::string adverb = std::string(WordCodeAt(p.reference.words[0], 40));
    const std::string adjective = std::string(WordCodeAt(p.reference.words[1], 77));
    const std::string vowelAdjective = std::string(WordCodeAt(p.reference.words[1], 1));

    p.phraseList.phrase(1) = "$+2 has settled ^AV into the class and $-4 work is always presented with care.";
    p.phraseList.phrase(2) = "$+2 reads a ^AJ range of books and talks about them with real enthusiasm.";
    // Two # marks here, so item C below fills both its third and fourth slots with numbers; phrase
    // 8 has one mark, and item H fills only the fourth.
    p.phraseList.phrase(3) = "In the spelling tests this term $-2 scored # out of # and improved steadily.";
    p.phraseList.phrase(4) = "[$+2 particularly enjoys drama]";
    p.phraseList.phrase(5) = "[singing]";
    p.phraseList.phrase(6) = "[working with $-4 friends on ^AJ projects]";
    p.phraseList.phrase(7) = "$+5 handwriting is ^AV joined and $-1 takes pride in $-4 books.";
    p.phraseList.phrase(8) = "$+2 has read # books at home and has written about $-8 in a ^AJ diary.";
    p.phraseList.phrase(9) = "$+6 contributions to discussions are thoughtful; $-1 listens ^AV to others.";
    p.phraseList.phrase(10) = "Next year $-2 should aim to check $-4 work ^AV before handing it in.";

    // An item is the phrase letter and then four slots. An empty slot is two spaces, so an item
    // with none filled is nine characters long.
    auto item = [](char letter, const std::string& s1, const std::string& s2, const std::string& s3,
                   const std::string& s4) { return std::string(1, letter) + s1 + s2 + s3 + s4; };
    const std::string none = "  ";
    // Ten phrase items and two paragraph items follow, which make the count of 12 passed to
    // ComposeEntry; adding or removing one means changing that count in both benchmarks.
    items += item('A', adverb, none, none, none);
    items += item('B', vowelAdjective, none, none, none);
    items += item('C', none, none, EncodeNumberSlot(20), EncodeNumberSlot(17));
    items += kParagraphItem;
    items += item('D', none, none, none, none);
    items += item('E', none, none, none, none);
    items += item('F', adjective, none, none, none);
    items += item('G', adverb, none, none, none);
    items += kParagraphItem;
    items += item('H', adjective, none, none, EncodeNumberSlot(12));
    items += item('I', adverb, none, none, none);
    items += item('J', adverb, none, none, none);
  }
};

void BM_ComposeEntryDisplay(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    std::string text = ComposeEntry(f.program, "Thomas", "M", 12, f.items, 6);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ComposeEntryDisplay);

// Differs from the display benchmark only in the last argument, 0 in place of 6, so the two times
// can be compared directly.
void BM_ComposeEntryOutput(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    std::string text = ComposeEntry(f.program, "Thomas", "M", 12, f.items, 0);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ComposeEntryOutput);

}  // namespace
