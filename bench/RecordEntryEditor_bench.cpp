// One keystroke in the record entry editor on a 50-row screen with a full
// entry of 12 items: the key is handled, the entry composed again and
// printed, and the frame diffed into terminal output, as a teacher moving
// through the entry would cause.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "composition/RecordEntryEditor.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/WordLists.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "rendering/PhraseLetters.h"
#include "screen/Palettes.h"
#include "screen/platform/TerminalOutput.h"

namespace {

using namespace pel;

// A console that types Left and Right by turns until the benchmark has
// enough iterations, then Escape; every frame goes through the terminal
// renderer.
class KeystrokeConsole : public Console {
 public:
  explicit KeystrokeConsole(benchmark::State& state) : state_(state) { renderer_.setSize(50, 80); }
  void present(const VideoMemory& video) override {
    out_.clear();
    renderer_.render(video, out_);
    benchmark::DoNotOptimize(out_.data());
    bytes_ += out_.size();
    ++frames_;
  }
  size_t bytes() const { return bytes_; }
  size_t frames() const { return frames_; }
  bool poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) override {
    if (timeoutMs == 0 || room == 0) return false;  // nothing typed ahead
    if (done_ || !state_.KeepRunning()) {
      done_ = true;
      strokes.push_back(*StrokeForName("Esc"));
      return true;
    }
    strokes.push_back(*StrokeForName((left_ = !left_) ? "Left" : "Right"));
    return true;
  }
  void beep() override {}
  int availableRows() const override { return 50; }
  double secondsSinceMidnight() override { return 36000; }
  CivilDate today() override { return {2026, 12, 22}; }
  void sleep(double) override {}

 private:
  benchmark::State& state_;
  TerminalRenderer renderer_;
  std::string out_;
  bool left_ = true;  // the first key is Right
  bool done_ = false;
  size_t bytes_ = 0;
  size_t frames_ = 0;
};

void BM_RecordEntryEditorKeystroke(benchmark::State& state) {
  KeystrokeConsole console(state);
  Program p(console);
  // The palettes, as the program's start loads them: without them every
  // colour is black, and moving the edit position changes nothing seen.
  LoadPalettes(p);
  InstallDefaultSettings(p.settings);
  InstallDefaultAreas(p.settings);
  p.settings[Setting::RecordEntryRows] = "50";
  p.classList.slot(1) = Pupil{1, "Smith", "Thomas", "M", ""};
  for (int i = 0; i < 150; ++i) {
    const std::string stem = {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26)};
    AddWord(p.reference, kAdverbList, stem + "ingly");
    AddWord(p.reference, kAdjectiveList, stem + "ful");
  }
  const std::string adverb(WordCodeAt(p.reference.words[0], 40));
  const std::string adjective(WordCodeAt(p.reference.words[1], 77));
  ClearPhraseList(p.phraseList);
  p.phraseList.area = 1;
  const char* phrases[] = {
      "$+2 has settled ^AV into the class and $-4 work is always presented with care.",
      "$+2 reads a ^AJ range of books and talks about them with real enthusiasm.",
      "In the spelling tests this term $-2 scored # out of # and improved steadily.",
      "[$+2 particularly enjoys drama]",
      "[singing]",
      "[working with $-4 friends on ^AJ projects]",
      "$+5 handwriting is ^AV joined and $-1 takes pride in $-4 books.",
      "$+2 has read # books at home and has written about $-8 in a ^AJ diary.",
      "$+6 contributions to discussions are thoughtful; $-1 listens ^AV to others.",
      "Next year $-2 should aim to check $-4 work ^AV before handing it in.",
  };
  for (int slot = 1; slot <= 10; ++slot) p.phraseList.phrase(slot) = phrases[slot - 1];
  const std::string none = "  ";
  auto item = [](char letter, const std::string& values) {
    return letter + (values + std::string(8, ' ')).substr(0, 8);
  };
  std::string items = item('A', adverb) + item('B', adjective) +
                      item('C', "    " + EncodeNumberSlot(20) + EncodeNumberSlot(17)) + kParagraphItem + item('D', "") +
                      item('E', "") + item('F', adjective) + item('G', adverb) + kParagraphItem +
                      item('H', adjective + "    " + EncodeNumberSlot(12)) + item('I', adverb) + item('J', adverb);
  ClearPupilRecord(p.record);
  p.record.entry(1) = RecordEntry{12, items};
  RecordEntryEditor(p, 1, 1, "THOMAS SMITH");
  // Each key moves the edit position, so every frame has bytes.
  state.counters["bytes_per_frame"] =
      console.frames() > 0 ? static_cast<double>(console.bytes()) / static_cast<double>(console.frames()) : 0;
}
BENCHMARK(BM_RecordEntryEditorKeystroke);

}  // namespace
