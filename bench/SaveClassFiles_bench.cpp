// Leaving the class list editor and the record screens writes a class's
// files: this measures the save of a full class list of 34 pupils, and of
// one pupil's record, each through the file guard (probe, then a complete
// new file synced and moved into place, with the directory's left-over
// temporary files looked for first).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/ClassListFile.h"
#include "data/PupilRecordFile.h"
#include "screen/platform/HeadlessConsole.h"
#include "program/Program.h"

namespace {

using namespace pel;

struct Fixture {
  HeadlessConsole console;
  Program program{console};
  std::filesystem::path root;

  Fixture() {
    char pattern[] = "/tmp/pel-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root / "-27");
    for (char letter = 'A'; letter <= 'Z'; ++letter) program.dos.mapDrive(letter, "");
    program.dos.mapDrive('C', root.string());
    program.dos.selectDrive('C');
    program.dos.changeDirectory("C:\\");
    program.settings.areaCount = 16;
    ClassList& list = program.classList;
    list.year = 127;
    for (int n = 1; n <= kClassSlots; ++n) {
      list.slot(n) = Pupil{n, "Surname" + std::to_string(n), "First", n % 2 ? "M" : "F", "010318"};
    }
    list.nextRecordNumber = kClassSlots + 1;
    PupilRecord& record = program.record;
    record.key = std::pair{127, 1};
    for (int area = 1; area <= 16; ++area) {
      record.entry(area) = RecordEntry{12, std::string(12 * kEntryItemLength, 'A')};
    }
    record.matters = std::string(200, 'm');
    record.recordFileName = "SURNAM1";
  }
  ~Fixture() { std::filesystem::remove_all(root); }
};

void SaveFullClassList(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.program.classList.changed = true;
    SaveClassList(f.program, 127);
    if (f.program.classList.changed) state.SkipWithError("the class list was not saved");
  }
}
BENCHMARK(SaveFullClassList)->Unit(benchmark::kMicrosecond);

void SaveOnePupilRecord(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.program.record.changed = true;
    SaveHeldPupilRecord(f.program);
    if (f.program.record.changed) state.SkipWithError("the record was not saved");
  }
}
BENCHMARK(SaveOnePupilRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
