// A key in the record entry editor as the running program spends it: the
// program started on a pseudo-terminal of 80x50 in a home with a class of
// one pupil whose first record area holds a full entry (12 long phrases,
// as much text as the editor shows), the editor opened on 50 rows, then
// typed at key by key (letters, which do nothing to a full entry, and
// cursor moves, each key sent once the program has dealt with the one
// before). Beside it in the same runs a text editor on the same text
// wrapped at 72 columns, in insert mode, is typed the same keys the same
// way. Each takes the processor time the process spent over the keys from
// the scheduler's account; the counters give the medians per key of both
// and the median of the rounds' ratios.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRuns.h"
#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "model/ClassList.h"
#include "model/PhraseList.h"
#include "model/PupilRecord.h"
#include "rendering/PhraseLetters.h"
#include "shell/Startup.h"

namespace {

using namespace pel;
using namespace pel::bench;
namespace fs = std::filesystem;

constexpr int kRows = 50;
constexpr int kColumns = 80;
constexpr int kAreas = 16;
constexpr int kFullEntry = 12;
// The text editor's lines.
constexpr size_t kTextWidth = 72;
// Keys typed before the measure (the first keys fault in code and data) and
// measured keys.
constexpr int kWarmUpCycles = 2;
constexpr int kMeasuredCycles = 30;
// Quiet after a screen's keys before the next, while finding the editor.
constexpr int kScreenQuietMilliseconds = 100;

// Twelve phrases of about 230 characters, with the pronoun codes of the
// pupil's name and of "his"/"her" and "he"/"she".
const char* const kPhrases[kFullEntry] = {
    "$+2 has settled happily into the class this year and $-4 work is always presented with great care, "
    "neatly set out and finished on time; $-1 takes real pride in what $-1 produces and it shows in every book.",
    "$+2 reads a wide range of books, both fiction and information texts, and talks about them with real "
    "enthusiasm; $-1 can explain why $-1 prefers one author to another and recommends books to friends.",
    "In spelling $+2 has made steady progress through the year, learning the weekly lists at home and using "
    "the new words correctly in $-4 own writing, which is now much more accurate than it was in the autumn.",
    "$+2 particularly enjoys drama and has taken part in every class assembly with confidence, speaking "
    "clearly to the whole school and helping younger children to remember their lines when they were nervous.",
    "$+5 handwriting is joined and fluent, and $-1 takes pride in keeping $-4 books tidy; the presentation of "
    "$-4 topic work has been of a consistently high standard and is often shown to the rest of the class.",
    "$+2 has a secure grasp of number facts and can explain the methods $-1 uses to solve problems; $-1 "
    "checks $-4 answers carefully and is beginning to choose the most efficient method for each calculation.",
    "$+6 contributions to class discussions are thoughtful and well reasoned; $-1 listens carefully to others, "
    "builds on what they have said and is always ready to change $-4 mind when given a good reason to do so.",
    "In science $+2 has planned and carried out fair tests with growing independence, recording $-4 results in "
    "tables and graphs and drawing sensible conclusions that $-1 can explain clearly to the rest of the group.",
    "$+2 works well as part of a team and is a kind and loyal friend to many children in the class; $-1 is "
    "always willing to help others and has shown real maturity in sorting out small disagreements fairly.",
    "In physical education $+2 has worked hard to improve $-4 skills in games and gymnastics, and $-1 has "
    "represented the school in the football team with enthusiasm, good sportsmanship and a great deal of energy.",
    "$+2 has enjoyed learning about the past this year and has used books and the computer to find out facts "
    "for $-4 projects on the Romans and the Victorians, presenting them in interesting and original ways.",
    "Next year $+2 should aim to check $-4 written work more carefully before handing it in, and to read more "
    "widely at home; with continued effort $-1 will make excellent progress and $-1 should be very proud of $-9.",
};

// A phrase as it reads for the pupil (a boy named Pupil).
std::string Expanded(std::string text) {
  const std::pair<const char*, const char*> codes[] = {
      {"$+2", "Pupil"}, {"$+5", "Pupil's"}, {"$+6", "Pupil's"}, {"$-1", "he"}, {"$-4", "his"}, {"$-9", "himself"}};
  for (const auto& [code, word] : codes) {
    for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at)) text.replace(at, 3, word);
  }
  return text;
}

// The entry's text as the text editor's file: the phrases one after another,
// wrapped at whole words.
std::string TextFile() {
  std::string words;
  for (const char* phrase : kPhrases) words += (words.empty() ? "" : " ") + Expanded(phrase);
  std::string out, line, word;
  std::istringstream in(words);
  while (in >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > kTextWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

// A home directory ready for the editor: the default settings with the
// editor on 50 rows, a class of one pupil in this school year, the first
// area's phrase list and the pupil's record with a full entry in the
// first area.
struct EditorHome {
  ScratchDirectory scratch;
  std::string home;
  EditorHome() {
    home = scratch.path + "/home";
    fs::create_directories(home);
    fs::copy_file(fs::path(ShareDirectory()) / "PELMORIN.INF", fs::path(home) / "PELMORIN.INF");
    SecondsToRun({ProgramPath(), "/W"}, {"PELDIR=" + home});
    const fs::path settingsFile = fs::path(home) / "PELM_V22.INI";
    std::string settings = ReadWholeFile(settingsFile);
    const size_t at = settings.find("\nRecordEntryRows=");
    if (at != std::string::npos) {
      const size_t end = settings.find_first_of("\r\n", at + 1);
      settings = settings.substr(0, at + 1) + "RecordEntryRows=50" + settings.substr(end);
    }
    WriteWholeFile(settingsFile, settings);

    const time_t now = ::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    const int year = DefaultSchoolYear(CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    std::string yearDirectory = SchoolYearDirectory(year);
    yearDirectory.pop_back();  // the DOS separator

    PhraseList list;
    for (int slot = 1; slot <= kFullEntry; ++slot) list.phrase(slot) = kPhrases[slot - 1];
    WriteWholeFile(fs::path(home) / "PHRASES" / PhraseListFileName(1), PhraseListBytes(list));
    std::string items;
    for (int slot = 1; slot <= kFullEntry; ++slot)
      items += std::string(1, static_cast<char>(PhraseLetterOfSlot(slot))) + std::string(8, ' ');
    PupilRecord record;
    record.entry(1) = RecordEntry{kFullEntry, items};
    WriteWholeFile(fs::path(home) / yearDirectory / PupilRecordFileName(1), PupilRecordBytes(record, kAreas));
    ClassList classList;
    classList.year = year;
    classList.yearGroup = "Year 3";
    classList.sessions[static_cast<size_t>(year)] = 380;
    classList.slot(1) = Pupil{1, "Surname", "Pupil", "M", "120319"};
    classList.nextRecordNumber = 2;
    WriteWholeFile(fs::path(home) / yearDirectory / "CLIST.DAT", ClassListBytes(classList, year));
  }
  std::vector<std::string> environment() const {
    return {"PELDIR=" + home, "PELMORIN_DRIVE_C=" + scratch.path, "TERM=xterm-256color", "COLORTERM="};
  }
};

// One cycle of keys: four letters, then cursor moves that leave the edit
// position where it was (the text editor's cursor goes a line down and
// three columns on, so that its lines stay within the screen's width).
std::vector<std::string> Cycle(const TerminalSession& session, int n) {
  static const std::string kLetters = "well done and good work ";
  std::vector<std::string> keys;
  for (int i = 0; i < 4; ++i) keys.emplace_back(1, kLetters[static_cast<size_t>(n * 4 + i) % kLetters.size()]);
  for (char direction : {'C', 'B', 'D', 'A', 'B', 'D'}) keys.push_back(session.cursorKey(direction));
  return keys;
}

// Types the warm-up and the measured cycles; the processor time per
// measured key in seconds, or a negative number when a key went wrong.
double SecondsPerKey(TerminalSession& session) {
  for (int n = 0; n < kWarmUpCycles; ++n) {
    for (const std::string& key : Cycle(session, n))
      if (!session.type(key)) return -1;
  }
  const unsigned long long before = session.cpuNanoseconds();
  int keys = 0;
  for (int n = 0; n < kMeasuredCycles; ++n) {
    for (const std::string& key : Cycle(session, n)) {
      if (!session.type(key)) return -1;
      ++keys;
    }
  }
  return static_cast<double>(session.cpuNanoseconds() - before) / 1e9 / keys;
}

// The program from its start to the record entry editor of the pupil's
// first area: the title, main menu item 5, the pupil, the first area.
bool OpenEditor(TerminalSession& session) {
  if (!session.settle(kScreenQuietMilliseconds)) return false;
  for (const char* key : {" ", "5", "\r"}) {
    if (!session.type(key) || !session.settle(kScreenQuietMilliseconds)) return false;
  }
  const size_t from = session.output().size();
  if (!session.type("\r") || !session.settle(kScreenQuietMilliseconds)) return false;
  // The editor shows the entry's phrase count; the position moves to the
  // middle of the entry.
  if (session.output().find("(12 phrases)", from) == std::string::npos) return false;
  for (int i = 0; i < kFullEntry / 2; ++i)
    if (!session.type(session.cursorKey('C'))) return false;
  return true;
}

// The text editor on the file, its cursor on line 3, column 5, in insert
// mode.
bool OpenTextEditor(TerminalSession& session) {
  if (!session.settle(kScreenQuietMilliseconds)) return false;
  for (const char* key : {"3", "G", "5", "|", "i"}) {
    if (!session.type(key)) return false;
  }
  return session.settle(kScreenQuietMilliseconds);
}

void BM_RecordEntryEditorKeyCpu(benchmark::State& state) {
  const std::string vim = "/usr/bin/vim";
  if (!fs::exists(vim)) {
    state.SkipWithError("vim is not installed: no text editor to measure beside the program");
    return;
  }
  EditorHome ready;
  const std::string textDirectory = ready.scratch.path + "/text";
  const std::string textFile = textDirectory + "/entry.txt";
  const std::vector<std::string> textEditor = {vim, "-u", "NONE", "-i", "NONE", "-N", textFile};
  const std::vector<std::string> textEnvironment = {"TERM=xterm-256color", "HOME=" + ready.scratch.path};
  std::vector<double> ours, anchor, ratios;
  for (auto _ : state) {
    double ourKey = -1;
    {
      TerminalSession session({ProgramPath()}, ready.environment(), kRows, kColumns);
      if (OpenEditor(session)) ourKey = SecondsPerKey(session);
    }
    if (ourKey < 0) {
      state.SkipWithError("the program's record entry editor did not take the keys");
      break;
    }
    double textKey = -1;
    {
      // A new file each time, without the swap file the last run left.
      fs::remove_all(textDirectory);
      WriteWholeFile(textFile, TextFile());
      TerminalSession session(textEditor, textEnvironment, kRows, kColumns);
      if (OpenTextEditor(session)) textKey = SecondsPerKey(session);
    }
    if (textKey < 0) {
      state.SkipWithError("the text editor did not take the keys");
      break;
    }
    state.SetIterationTime(ourKey);
    ours.push_back(ourKey);
    anchor.push_back(textKey);
    if (textKey > 0) ratios.push_back(ourKey / textKey);
  }
  state.counters["ours_us_per_key"] = Median(ours) * 1e6;
  state.counters["vim_us_per_key"] = Median(anchor) * 1e6;
  // Each round's two programs run one straight after the other, so the
  // ratio is taken round by round: a machine busier in some rounds than in
  // others moves both.
  if (!ratios.empty()) state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_RecordEntryEditorKeyCpu)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(9);

}  // namespace
