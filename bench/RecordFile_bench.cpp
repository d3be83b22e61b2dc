// Writing record files: one full record (16 areas of 12 phrases each, a
// subject description per area) built in memory in each format, and a
// whole class of 34 pupils written to disk in each format through the
// same writer as the screens use (each pupil's record read from its file,
// laid out, and written as a new file moved into place).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "model/SettingsSchema.h"
#include "output/ClassExport.h"
#include "output/RecordFileWriter.h"
#include "program/Program.h"
#include "rendering/PhraseLetters.h"
#include "screen/platform/HeadlessConsole.h"
#include "shell/Startup.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

// Serves as the class list's year, the index into its sessions and the year of the record loaded,
// which have to agree.
constexpr int kYear = 127;

// A small school on disk in a scratch directory, with the program's state set to match. `console`
// has to be declared before `program`, which is constructed from it.
struct ClassFixture {
  HeadlessConsole console;
  Program program{console};
  fs::path root;

  // `path` is relative to the scratch root, and missing directories are made on the way.
  void write(const std::string& path, const std::string& bytes) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << bytes;
  }

  ClassFixture() {
    char pattern[] = "/tmp/pel-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    Program& p = program;
    for (char letter = 'A'; letter <= 'Z'; ++letter) p.dos.mapDrive(letter, "");
    // Has to follow the loop, which also maps C and would otherwise undo this.
    p.dos.mapDrive('C', root.string());
    p.dos.selectDrive('C');
    p.dos.changeDirectory("C:\\");
    InstallDefaultSettings(p.settings);
    const auto& names = DefaultAreaNames();
    for (size_t i = 0; i < names.size(); ++i) p.settings.areas[i] = names[i];
    p.settings.areaCount = 16;
    p.settings.schoolName = "Hillside Primary School";
    p.settings.teacherName = "Mrs Green";
    p.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
    fs::create_directories(root / "RECORDS");
    p.startup.schoolYear = kYear;
    p.startup.schoolYearText = SchoolYearText(kYear);

    SubjectDescriptions descriptions;
    std::string items;
    // Eleven phrase items, each a letter and eight blanks, with a paragraph item in seventh place.
    // The count of 12 given to RecordEntry below must match this loop.
    for (int i = 1; i <= 12; ++i) {
      items += i == 7 ? kParagraphItem : std::string(1, static_cast<char>(PhraseLetterOfSlot(i))) + std::string(8, ' ');
    }
    for (int area = 1; area <= 16; ++area) {
      PhraseList list;
      for (int slot = 1; slot <= 40; ++slot) {
        // Quotes, `$` codes, bytes above 0x7F and a run of dots give the text more than plain
        // letters to work through.
        list.phrase(slot) = "$+2 has worked \"really\" hard in area " + std::to_string(area) +
                            " and $-4 effort\xC4\xC4 shown in phrase " + std::to_string(slot) +
                            " \x82t\xE9 is a credit to $-9; well done...";
      }
      write("PHRASES/" + PhraseListFileName(area), PhraseListBytes(list));
      // Areas count from 1 and the array from 0. The braces in the text are control characters in
      // Rich Text.
      descriptions.text[static_cast<size_t>(area - 1)] =
          "This term the class studied the topics of area " + std::to_string(area) + " in depth {with care}.";
    }
    // The year group named here is the one the class list is given below.
    write("PHRASES/" + SubjectDescriptionFileName("Year 3"), SubjectDescriptionBytes(descriptions, 16));

    p.classList.year = kYear;
    p.classList.yearGroup = "Year 3";
    p.classList.sessions[kYear] = 380;
    // Every class slot gets a pupil and a record file, so the whole-class export has no empty
    // slot.
    for (int n = 1; n <= kClassSlots; ++n) {
      p.classList.slot(n) = Pupil{n, "Surname" + std::to_string(n), "Pupil", n % 2 ? "M" : "F", "120319"};
      PupilRecord record;
      for (int area = 1; area <= 16; ++area) record.entry(area) = RecordEntry{12, items};
      record.absences = "3";
      record.matters = "Absent for two weeks in March with a broken arm.";
      record.recordFileName = "PUPIL" + std::to_string(n);
      write("-27/" + PupilRecordFileName(n), PupilRecordBytes(record, 16));
    }
    // Phrase lists kept in memory, as the program does by default.
    SizePhraseListCache(p, 64 * kCacheSlotBytes);
    // Reads back the file written for pupil 1 in the loop above, so it must come after it;
    // BM_BuildOneRecord then builds the record of that same pupil.
    LoadPupilRecord(p, 1, kYear);
  }
  // Also clears away what the benchmarks wrote under the root; the error_code form keeps the
  // destructor from throwing on a file system error.
  ~ClassFixture() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Indexed by the benchmark argument, so the DenseRange(0, 2) of both benchmarks must be changed
// along with the number of entries.
const char* kFormats[] = {"ASCII Text", "ANSI Text", "Rich Text"};

void BM_BuildOneRecord(benchmark::State& state) {
  ClassFixture f;
  // The lambda puts the format into the settings and returns a copy of them. This happens once,
  // ahead of the loop, so working out the format is not timed.
  const OutputFormat format = OutputFormatOf([&] {
    f.program.settings[Setting::RecordOutputFormat] = kFormats[state.range(0)];
    return f.program.settings;
  }());
  size_t bytes = 0;
  for (auto _ : state) {
    const BuiltRecordFile built = BuildRecordFile(f.program, 1, format);
    bytes = built.bytes.size();
    benchmark::DoNotOptimize(built.bytes.data());
  }
  state.SetLabel(std::string(kFormats[state.range(0)]) + ", " + std::to_string(bytes) + " bytes");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildOneRecord)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_WriteWholeClass(benchmark::State& state) {
  ClassFixture f;
  f.program.settings[Setting::RecordOutputFormat] = kFormats[state.range(0)];
  ClassExportOptions options;
  // From the second iteration on, the files of the one before are already there and have to be
  // replaced.
  options.overwrite = true;
  for (auto _ : state) {
    const auto files = ExportClassRecords(f.program, options);
    // Checks the number of results and whether the last file was written; a failure marks the run
    // as an error instead of reporting a time.
    if (files.size() != kClassSlots || !files.back().written) state.SkipWithError("a record file was not written");
  }
  state.SetLabel(kFormats[state.range(0)]);
  // One iteration counts as kClassSlots items, so the rate reads as pupils per second, while the
  // time shown is for the whole class.
  state.SetItemsProcessed(state.iterations() * kClassSlots);
}
BENCHMARK(BM_WriteWholeClass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
