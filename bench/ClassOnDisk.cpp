/*
 * Builds in a scratch directory what a run of the program reads, and gives the environment that
 * points the program there. The constructor works in a fixed order: directories first, then a run
 * of the program that writes the settings file, then changes to that file, and last the phrase
 * lists, descriptions, pupil records and class list. The other methods only derive their results
 * from the two paths it leaves behind.
 */
#include "ClassOnDisk.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "rendering/PhraseLetters.h"
#include "model/ClassList.h"
#include "data/ClassListFile.h"
#include "model/PhraseList.h"
#include "data/PhraseListFile.h"
#include "model/PupilRecord.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "model/SubjectDescriptions.h"

namespace pel::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kYear = 127;  // 2026-27
constexpr int kAreas = 16;

// The settings file with `key` set to `value`.
std::string WithSetting(const std::string& settings, const std::string& key, const std::string& value) {
  // The newline in front stops the key from matching the tail of a longer one. A key on the very
  // first line is therefore not found, and the text comes back unchanged.
  const size_t at = settings.find("\n" + key + "=");
  if (at == std::string::npos) return settings;
  const size_t end = settings.find_first_of("\r\n", at + 1);
  return settings.substr(0, at + 1) + key + "=" + value + settings.substr(end);
}

}  // namespace

ClassOnDisk::ClassOnDisk(const std::string& format) {
  const fs::path c = scratch.path;
  home = (c / "home").string();
  fs::create_directories(c / "RECORDS");
  fs::create_directories(home);
  fs::copy_file(fs::path(ShareDirectory()) / "PELMORIN.INF", fs::path(home) / "PELMORIN.INF");
  // environment() reads `home`, so it must be set by now, and the settings file read next is the
  // one this run writes.
  SecondsToRun({ProgramPath(), "/W"}, environment());
  const fs::path settingsFile = fs::path(home) / "PELM_V22.INI";
  std::string settings = ReadWholeFile(settingsFile);
  settings = WithSetting(settings, "WordProcessorDirectory", "C:\\RECORDS\\");
  settings = WithSetting(settings, "RecordOutputFormat", format);
  WriteWholeFile(settingsFile, settings);

  SubjectDescriptions descriptions;
  for (int area = 1; area <= kAreas; ++area) {
    PhraseList list;
    for (int slot = 1; slot <= 40; ++slot) {
      list.phrase(slot) = "$+2 has worked \"really\" hard in area " + std::to_string(area) +
                          " and $-4 effort\xC4\xC4 shown in phrase " + std::to_string(slot) +
                          " \x82t\xE9 is a credit to $-9; well done...";
    }
    WriteWholeFile(fs::path(home) / "PHRASES" / PhraseListFileName(area), PhraseListBytes(list));
    descriptions.text[static_cast<size_t>(area - 1)] =
        "This term the class studied the topics of area " + std::to_string(area) + " in depth {with care}.";
  }
  WriteWholeFile(fs::path(home) / "PHRASES" / SubjectDescriptionFileName("Year 3"),
        SubjectDescriptionBytes(descriptions, kAreas));

  std::string items;
  for (int i = 1; i <= 12; ++i) {
    // A phrase item is a letter and eight spaces, and the spaces belong to the second branch
    // alone. The paragraph item takes the place of slot 7, so 11 letters and one paragraph item
    // make the 12 given to RecordEntry.
    items += i == 7 ? kParagraphItem : std::string(1, static_cast<char>(PhraseLetterOfSlot(i))) + std::string(8, ' ');
  }
  ClassList list;
  list.year = kYear;
  list.yearGroup = "Year 3";
  list.sessions[kYear] = 380;
  for (int n = 1; n <= kClassSlots; ++n) {
    list.slot(n) = Pupil{n, "Surname" + std::to_string(n), "Pupil", n % 2 ? "M" : "F", "120319"};
    PupilRecord record;
    for (int area = 1; area <= kAreas; ++area) record.entry(area) = RecordEntry{12, items};
    record.absences = "3";
    record.matters = "Absent for two weeks in March with a broken arm.";
    record.recordFileName = "PUPIL" + std::to_string(n);
    // The directory name goes with kYear: 127 is written as -27 here and for CLIST.DAT, so they
    // must change together.
    WriteWholeFile(fs::path(home) / "-27" / PupilRecordFileName(n), PupilRecordBytes(record, kAreas));
  }
  list.nextRecordNumber = kClassSlots + 1;
  WriteWholeFile(fs::path(home) / "-27" / "CLIST.DAT", ClassListBytes(list, kYear));
}

std::vector<std::string> ClassOnDisk::environment() const {
  return {"PELDIR=" + home, "PELMORIN_DRIVE_C=" + scratch.path};
}

std::string ClassOnDisk::records() const { return scratch.path + "/RECORDS"; }

}  // namespace pel::bench
