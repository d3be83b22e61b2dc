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
#include "screen/ErrorHandling.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Runs one save of `what`; a failure that would end the program ends only
// this save. The console knows the save is in progress, so that a slow
// disk gets its time. True when the save says it worked; otherwise the
// closing lines say what was not saved.
bool Saved(Program& p, const std::string& what, const std::function<bool()>& save) {
  Console& console = p.machine.console();
  console.noteSaveInProgress(what);
  bool ok = false;
  try {
    const ErrorContextScope none(p, context::kNone);
    ok = save();
  } catch (const ProgramEnd&) {
  } catch (const std::exception&) {
  }
  console.noteSaveInProgress("");
  if (!ok) p.startup.closingNotes.push_back("Not saved: " + what + ".");
  return ok;
}

}  // namespace

bool SaveOnSignal(Program& p) {
  // Before the main menu nothing has been edited, and the settings are
  // not due to be written (a copy turned away from a home directory in use
  // must write nothing at all).
  if (!p.startup.menuReached) return true;
  p.errors.unattended = true;
  const ErrorContextScope none(p, context::kNone);
  bool all = true;
  auto save = [&](const std::string& what, const std::function<bool()>& step) { all = Saved(p, what, step) && all; };

  // The pupils' data first: the time left is short.
  ClassList& list = p.classList;
  if (list.changed && list.year) {
    save("the class list " + SchoolYearDirectory(*list.year) + "CLIST.DAT", [&] {
      SaveClassList(p, *list.year);
      return !list.changed;
    });
  }
  PupilRecord& record = p.record;
  if (record.changed && record.key) {
    save("the pupil's record " + SchoolYearDirectory(record.key->first) + PupilRecordFileName(record.key->second), [&] {
      SaveHeldPupilRecord(p);
      return !record.changed;
    });
  }
  PhraseList& phrases = p.phraseList;
  if (phrases.changed && phrases.area) {
    save("the phrase list PHRASES\\" + PhraseListFileName(*phrases.area), [&] {
      SavePhraseList(p, *phrases.area);
      return !phrases.changed;
    });
  }
  SubjectDescriptions& descriptions = p.descriptions;
  if (descriptions.changed && !descriptions.yearGroup.empty()) {
    save("the subject descriptions PHRASES\\" + SubjectDescriptionFileName(descriptions.yearGroup), [&] {
      SaveSubjectDescriptions(p, descriptions.yearGroup);
      return !descriptions.changed;
    });
  }
  if (p.reference.changed) {
    save(std::string("the word lists ") + kReferenceFileName, [&] {
      SaveReferenceData(p, false);
      return !p.reference.changed;
    });
  }
  if (p.settings[Setting::SaveSettingsOnExit] == "Yes") {
    const bool settings = Saved(p, std::string("the settings ") + kSettingsFileName, [&] { return WriteSettingsFile(p, false); });
    all = all && settings;
    if (settings) save(std::string("the names ") + kSchoolNamesFileName, [&] { return WriteSchoolNames(p); });
  }
  p.errors.unattended = false;
  return all;
}

}  // namespace pel
