#pragma once
// A home directory with a class ready for record files: the default
// settings and 16 record areas, the school 2026-27 with a Year 3 class,
// the pupil Jo Bell in slot 1, a phrase list per area whose phrase A reads
// "Work in <area>.", and the word-processor directory C:\RECORDS\.

#include <string>
#include <utility>
#include <vector>

#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "data/SubjectDescriptionFile.h"
#include "model/SettingsSchema.h"
#include "output/RecordFileWriter.h"
#include "rendering/PhraseLetters.h"
#include "shell/Startup.h"

namespace pel::testing {

// An entry item: phrase letter and four empty value slots.
inline std::string Item(char letter) { return std::string(1, letter) + std::string(8, ' '); }

inline RecordEntry Entry(const std::vector<std::string>& items) {
  RecordEntry entry;
  for (const std::string& item : items) entry.items += item;
  entry.count = static_cast<int>(items.size());
  return entry;
}

struct RecordHome : DataHome {
  static constexpr int kYear = 127;  // 2026-27

  RecordHome() {
    Program& p = program;
    InstallDefaultSettings(p.settings);
    const auto& names = DefaultAreaNames();
    for (size_t i = 0; i < names.size(); ++i) p.settings.areas[i] = names[i];
    p.settings.areaCount = 16;
    p.settings.schoolName = "Hillside School";
    p.settings.teacherName = "Mrs Green";
    p.settings[Setting::WordProcessorDirectory] = "C:\\RECORDS\\";
    mkdir("RECORDS");
    p.startup.schoolYear = kYear;
    p.startup.schoolYearText = SchoolYearText(kYear);
    p.classList.year = kYear;
    p.classList.yearGroup = "Year 3";
    p.classList.sessions[kYear] = 380;
    p.classList.slot(1) = Pupil{1, "Bell", "Jo", "F", "120387"};
    p.record.recordFileName = "BELL1";
    for (int area = 1; area <= 16; ++area) phrases(area, {{'A', "Work in " + std::to_string(area) + "."}});
  }

  // Writes the phrase list of an area: letter and phrase text.
  void phrases(int area, const std::vector<std::pair<char, std::string>>& list) {
    PhraseList phraseList;
    for (const auto& [letter, text] : list) phraseList.phrase(PhraseSlotOfKey(letter)) = text;
    write("PHRASES/" + PhraseListFileName(area), PhraseListBytes(phraseList));
  }

  // Writes the Year 3 subject descriptions: area and text.
  void descriptions(const std::vector<std::pair<int, std::string>>& list) {
    SubjectDescriptions set;
    for (const auto& [area, text] : list) set.text[static_cast<size_t>(area - 1)] = text;
    write("PHRASES/" + SubjectDescriptionFileName("Year 3"), SubjectDescriptionBytes(set, 16));
  }

  // Gives each of the areas an entry of phrase A alone.
  void entries(const std::vector<int>& areas) {
    for (int area : areas) program.record.entry(area) = Entry({Item('A')});
  }
};

// Jo Bell with entries in Reading (two paragraphs and a description) and
// General Comment, absences and a matters text.
struct FullRecord : RecordHome {
  FullRecord() {
    phrases(2, {{'A', "$+2 reads \"Matilda\" well..."}, {'B', "$+2 scored 3/4 in a caf\x82 quiz \xC4\xC4 a {first}."}});
    phrases(16, {{'C', "$+2 is a star\\ of the class."}});
    descriptions({{2, "Stories and poems."}});
    program.record.entry(2) = Entry({Item('A'), kParagraphItem, Item('B')});
    program.record.entry(16) = Entry({Item('C')});
    program.record.absences = "2";
    program.record.matters = "Ill in May.";
    console.setDate({2027, 3, 4});
    console.setTime(14 * 3600 + 7 * 60);
  }
  std::string build(OutputFormat format) { return BuildRecordFile(program, 1, format).bytes; }
};

}  // namespace pel::testing
