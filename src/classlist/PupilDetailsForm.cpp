/*
 * Holds the dialogs for one pupil's details, a pupil's sex and a year's number of sessions. Each
 * puts its window over a saved screen and changes the list in memory only when an answer differs
 * from what is held, so an unchanged answer does not mark the list as changed. The details form
 * leaves storing and deleting to StorePupil and DeletePupil, which also keep the order.
 * SessionsDialog alone can load and save a list itself, for a year that may not be the one in
 * memory.
 */
#include "classlist/PupilDetailsForm.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "classlist/ClassListScreen.h"
#include "classlist/NameFormatting.h"
#include "data/ClassListFile.h"
#include "model/ClassList.h"
#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// "010285" is shown as "01/02/85". A shorter text is filled with blanks to six characters first,
// because substr throws when it starts past the end.
std::string DateShown(const std::string& ddmmyy) {
  if (ddmmyy.empty()) return "  /  /  ";
  std::string padded = ddmmyy;
  padded.resize(6, ' ');
  return padded.substr(0, 2) + "/" + padded.substr(2, 2) + "/" + padded.substr(4, 2);
}

// The first name as the first-name lists hold it: cut before the first
// blank and the first hyphen, lower case with a capital first letter
// ("Mary-Anne Jo" gives "Mary").
std::string NameProbe(const std::string& firstName) {
  std::string probe;
  for (char c : firstName) {
    if (c == ' ' || c == '-') break;
    probe += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  if (!probe.empty()) probe[0] = RaiseLetter(probe[0]);
  return probe;
}

}  // namespace

void PupilDetailsForm(Program& p, int& slot) {
  SavedScreen saved(p);
  OpenWindow(p, 7, 41, colour::kBrown);
  const int offset = FormRowOffset(p);
  // A copy, so that the comparison after editing is made with the details as they were when the
  // form opened.
  const Pupil pupil = p.classList.slot(slot);
  PrintAt(p, 11 + offset, 22, "Surname:");
  PrintAt(p, 13 + offset, 22, "First name: " + pupil.firstName);
  PrintAt(p, 15 + offset, 22, "Date of Birth: " + DateShown(pupil.dateOfBirth));
  std::vector<std::string> fields = {pupil.surname, pupil.firstName, pupil.dateOfBirth};
  // Surname and first name share 31 characters.
  constexpr FormField kForm[] = {
      {.row = 11, .column = 31, .width = 26, .maxLength = -2, .lastRow = 11},
      {.row = 13, .column = 34, .width = 26, .maxLength = -1, .lastRow = 13},
      {.row = 15, .column = 37, .width = 6, .maxLength = 6, .lastRow = 15, .kind = FieldKind::Date, .squeezeBlanks = 0,
       .check = check::kDateNotAhead},
  };
  const bool done = EditField(p, fields, kForm, HelpTopic::PupilDetails);
  if (done) {
    std::string surname = fields[0];
    std::string firstName = fields[1];
    const std::string& dateOfBirth = fields[2];
    if (surname.empty()) {
      if (!pupil.empty()) {
        // The form is taken off the screen before the question about deleting appears. Clearing
        // the surname of a slot that was empty already does nothing.
        saved.restore();
        DeletePupil(p, slot);
      }
    } else {
      FormatPupilName(p, surname, firstName);
      // Compared after formatting, so with capitalisation on, typing "smith" over "Smith" counts
      // as no change. StorePupil may move the pupil and then updates slot to match.
      if (surname != pupil.surname || firstName != pupil.firstName || dateOfBirth != pupil.dateOfBirth) {
        StorePupil(p, surname, firstName, dateOfBirth, slot);
      }
    }
  }
}

void AskPupilSex(Program& p, int slot, bool lookupAllowed) {
  Pupil& pupil = p.classList.slot(slot);
  const ReferenceData& reference = p.reference;
  // The lists of first names are tried before the teacher is asked, unless the caller rules that
  // out or the lists are missing.
  if (lookupAllowed && !reference.firstNamesMissing) {
    const std::string probe = NameProbe(pupil.firstName);
    std::string found;
    if (!probe.empty()) {
      if (reference.firstNames[0].find(probe) != std::string::npos) found = "M";
      // Tested second, so a name found in both lists is taken as "F" without a question.
      if (reference.firstNames[1].find(probe) != std::string::npos) found = "F";
    }
    if (!found.empty()) {
      if (pupil.sex != found) {
        pupil.sex = found;
        p.classList.changed = true;
      }
      return;
    }
  }
  SavedScreen saved(p);
  const std::string prompt = "Is " + pupil.firstName + " " + pupil.surname + " male or female? (M/F)";
  OpenWindow(p, 3, static_cast<int>(prompt.size()) + 2, colour::kBrown);
  Print(p, prompt);
  const std::string answer = AskChoice(p, "MF", HelpTopic::PupilSex);
  // Escape leaves the sex as it was, possibly still empty, so a caller that needs one must check
  // again.
  if (answer != kEscapeMarker && answer != pupil.sex) {
    pupil.sex = answer;
    p.classList.changed = true;
  }
}

void SessionsDialog(Program& p, int schoolYear, bool loadAndSave) {
  SavedScreen saved(p);
  const std::string yearText = SchoolYearText(schoolYear);
  // The fixed text takes 35 characters and the field 3, which leaves 4 of the 42 to spare beside
  // the year's text.
  OpenWindow(p, 3, static_cast<int>(yearText.size()) + 42, colour::kBrown);
  Print(p, "Number of sessions in school year" + yearText + ": ");
  // The count shown is the one the list of that year holds: with load and
  // save the year's list may not be the one in memory, and then its file
  // says (as the school year screen shows it).
  int count = p.classList.sessionsOf(schoolYear);
  if (loadAndSave && count == 0 && p.classList.year != schoolYear) count = SessionsInClassListFile(p, schoolYear);
  // A count of 0 means none is known and is shown as an empty field.
  std::vector<std::string> fields = {count == 0 ? std::string() : NumberText(count)};
  const FormField form[] = {
      {.row = 13, .column = CursorColumn(p), .width = 3, .maxLength = 3, .lastRow = 13, .kind = FieldKind::Number,
       .squeezeBlanks = 0, .check = check::kSessionsInYear},
  };
  if (EditField(p, fields, form, HelpTopic::Sessions)) {
    const int value = std::atoi(fields[0].c_str());
    if (value != count) {
      // Loading replaces the list in memory, so the new count is set only afterwards, and a failed
      // load changes no count. Without loadAndSave the count goes into the list already held, and
      // saving is left to the caller.
      if (!loadAndSave || LoadClassList(p, schoolYear)) {
        p.classList.sessions[static_cast<size_t>(schoolYear)] = value;
        p.classList.changed = true;
        if (loadAndSave) SaveClassList(p, schoolYear);
      }
    }
  }
}

}  // namespace pel
