#include "shell/SaveOnSignal.h"

#include <exception>
#include <functional>
#include <string>

#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/ReferenceDataFile.h"
#include "data/SubjectDescriptionFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Runs one save; a failure that would end the program ends only this save.
// True when the save says it worked.
bool Saved(Program& p, const std::function<bool()>& save) {
  bool ok = false;
  try {
    ok = save();
  } catch (const ProgramEnd&) {
  } catch (const std::exception&) {
  }
  p.errors.context = 0;
  return ok;
}

}  // namespace

void SaveOnSignal(Program& p) {
  // Before the main menu nothing has been edited, and the settings are
  // not due to be written (a copy turned away from a home directory in use
  // must write nothing at all).
  if (!p.startup.menuReached) return;
  p.errors.unattended = true;
  p.errors.context = 0;
  auto notSaved = [&](const std::string& what) {
    p.startup.closingNotes.push_back("Not saved: " + what + ".");
  };

  // The pupils' data first: the time left is short.
  ClassList& list = p.classList;
  if (list.changed && list.year) {
    const std::string file = SchoolYearDirectory(*list.year) + "CLIST.DAT";
    if (!Saved(p, [&] { SaveClassList(p, *list.year); return !list.changed; })) notSaved("the class list " + file);
  }
  PupilRecord& record = p.record;
  if (record.changed && record.key) {
    const std::string file = SchoolYearDirectory(record.key->first) + PupilRecordFileName(record.key->second);
    if (!Saved(p, [&] { SaveHeldPupilRecord(p); return !record.changed; })) notSaved("the pupil's record " + file);
  }
  PhraseList& phrases = p.phraseList;
  if (phrases.changed && phrases.area) {
    const std::string file = "PHRASES\\" + PhraseListFileName(*phrases.area);
    if (!Saved(p, [&] { SavePhraseList(p, *phrases.area); return !phrases.changed; })) notSaved("the phrase list " + file);
  }
  SubjectDescriptions& descriptions = p.descriptions;
  if (descriptions.changed && !descriptions.yearGroup.empty()) {
    const std::string file = "PHRASES\\" + SubjectDescriptionFileName(descriptions.yearGroup);
    if (!Saved(p, [&] { SaveSubjectDescriptions(p, descriptions.yearGroup); return !descriptions.changed; })) {
      notSaved("the subject descriptions " + file);
    }
  }
  if (p.reference.changed) {
    if (!Saved(p, [&] { SaveReferenceData(p, false); return !p.reference.changed; })) {
      notSaved(std::string("the word lists ") + kReferenceFileName);
    }
  }
  if (p.settings[Setting::SaveSettingsOnExit] == "Yes") {
    if (!Saved(p, [&] { return WriteSettingsFile(p, false); })) {
      notSaved(std::string("the settings ") + kSettingsFileName);
    } else if (!Saved(p, [&] { return WriteSchoolNames(p); })) {
      notSaved(std::string("the names ") + kSchoolNamesFileName);
    }
  }
  p.errors.unattended = false;
}

}  // namespace pel
