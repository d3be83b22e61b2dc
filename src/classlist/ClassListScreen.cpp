/*
 * Draws and runs the class list on one screen and changes the list held in memory. ClassListScreen
 * redraws all slots on every pass, puts any question still due, then acts on one key. Some keys
 * only leave a request in lastShownYear, which the next pass answers and clears. Adding, changing
 * and removing pupils all end in StorePupil, which keeps the list without gaps and in order.
 * EditClassList must load the list before the screen runs and save it afterwards, as the screen
 * itself writes no file.
 */
#include "classlist/ClassListScreen.h"

#include "classlist/MergeClassLists.h"
#include "classlist/NameFormatting.h"
#include "classlist/PupilDetailsForm.h"
#include "data/ClassListFile.h"
#include "data/RecordFilesListing.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// Requests carried in the "last shown school year" between passes.
constexpr int kAskYearGroup = 1;
constexpr int kAskSessions = 2;

// Slots 1 to 17 fill the left column and 18 to 34 the right: slot 20 gives c = 1 and r = 3, so it
// is drawn at row 7, column 42. Blanks fill the line to the column's edge so that nothing of a
// longer name drawn there before stays visible.
void DrawSlot(Program& p, int n, int current) {
  const int c = (n - 1) / 17;
  const int r = n - 17 * c;
  const Pupil& pupil = p.classList.slot(n);
  std::string line = NumberText(n);
  if (line.size() < 2) line = " " + line;
  line += " - " + pupil.firstName + " " + pupil.surname;
  const int col = 39 * c + 3;
  const int last = c == 0 ? 41 : 79;
  const int room = last - col + 1;
  if (static_cast<int>(line.size()) < room) line += Repeat(' ', room - static_cast<int>(line.size()));
  SetColour(p, n == current ? colour::kBrightWhite : colour::kWhite);
  PrintAt(p, r + 4, col, line);
}

void DrawYearGroup(Program& p) {
  if (p.classList.yearGroup.empty()) {
    SetColour(p, colour::kGrey);
    PrintAt(p, 2, 62, "Year group unknown");
    return;
  }
  SetColour(p, colour::kLightCyan);
  std::string text = p.classList.yearGroup;
  // Padded to 18 characters, the length of "Year group unknown", so that a short year group wipes
  // that text out completely.
  text += Repeat(' ', 79 - 62 + 1 - static_cast<int>(text.size()));
  PrintAt(p, 2, 62, text);
}

void DrawSessions(Program& p) {
  const int sessions = p.classList.sessionsOf(p.startup.schoolYear);
  if (sessions != 0) {
    SetColour(p, colour::kLightCyan);
    std::string line(1, ' ');
    line += NumberText(sessions);
    line += " sessions  ";
    PrintAt(p, 3, 61, line);
  } else {
    // With no count known the field is blanked, which removes a count drawn on an earlier pass.
    PrintAt(p, 3, 61, Repeat(' ', 78 - 61 + 1));
  }
}

// The year group question. Returns false when the screen is to end as if
// Escape had been pressed.
bool AskYearGroup(Program& p, bool requested) {
  SavedScreen saved(p);
  const std::string codes = p.settings[Setting::PossibleYearGroups];
  const std::string before = p.classList.yearGroup;
  const std::string answer =
      AskCodeChoice(p, "To which year group does this class belong? (", codes, HelpTopic::ClassYearGroup);
  p.classList.yearGroup = ConvertYearGroup(answer, before);
  // An empty year group ends the screen only when the question came up by itself; after Ctrl+Y the
  // screen carries on.
  if (p.classList.yearGroup.empty() && !requested) return false;
  if (p.classList.yearGroup != before) p.classList.changed = true;
  // The request is cleared here, before the caller tests for the sessions question. Left in place,
  // it would differ from the school year and bring that question up too whenever the year has no
  // count.
  if (p.classListScreen.lastShownYear == kAskYearGroup) p.classListScreen.lastShownYear = p.startup.schoolYear;
  return true;
}

// Returns 0 for a full class, and the caller then leaves the current slot where it is.
int FirstEmptySlot(const ClassList& list) {
  for (int n = 1; n <= kClassSlots; ++n) {
    if (list.slot(n).empty()) return n;
  }
  return 0;
}

}  // namespace

void ClassListScreen(Program& p, ClassListMode mode, int& slot, int& key) {
  const bool edit = mode == ClassListMode::Edit;
  bool endFinder = p.settings.isOn(Setting::ClassListEndFinder);
  bool seekPending = true;
  int previousKey = 0;
  double previousTime = 0;
  SetColour(p, colour::kBrightWhite, colour::kBlack);
  DrawTitle(p, "CLASS LIST" + p.startup.schoolYearText);
  ClassList& list = p.classList;
  int& lastShown = p.classListScreen.lastShownYear;
  for (;;) {
    if (edit) {
      // The jump to the first empty slot happens on opening, after End is pressed and after the
      // details form, not on every pass; otherwise the arrow keys could not move away from that
      // slot.
      if (seekPending && endFinder) {
        if (const int empty = FirstEmptySlot(list)) slot = empty;
      }
      seekPending = false;
      DrawEndFinderLines(p, endFinder);
    }
    if (slot == 0) slot = 1;
    for (int n = 1; n <= kClassSlots; ++n) DrawSlot(p, n, slot);
    if (list.yearGroup.empty()) {
      const std::string& codes = p.settings[Setting::PossibleYearGroups];
      // When the settings allow just one year group there is nothing to ask, so it is filled in
      // and the list marked as changed.
      if (codes.size() == 1) {
        list.yearGroup = ConvertYearGroup(codes, "");
        list.changed = true;
      } else {
        DrawYearGroup(p);
        DrawSessions(p);
      }
    }
    if (lastShown == kAskYearGroup || (list.yearGroup.empty() && edit)) {
      if (!AskYearGroup(p, lastShown == kAskYearGroup)) {
        key = key::kEscape;
        break;
      }
    }
    if (!list.yearGroup.empty()) DrawYearGroup(p);
    // Asked on Ctrl+S, or in edit mode when this school year is shown for the first time and has
    // no count yet.
    if (lastShown == kAskSessions ||
        (edit && p.startup.schoolYear != lastShown && list.sessionsOf(p.startup.schoolYear) == 0)) {
      SessionsDialog(p, p.startup.schoolYear, false);
    }
    DrawSessions(p);
    // Clears a request from Ctrl+S or Ctrl+Y and records that this year has been shown. A sessions
    // question left unanswered therefore does not return after every key.
    lastShown = p.startup.schoolYear;

    key = ReadScreenKey(p, ScreenKeys(edit ? KeyScreen::ClassListEdit : KeyScreen::ClassListPupilChoice,
                                      edit ? HelpTopic::ClassListEdit : HelpTopic::ClassListPupilChoice)
                               .printing(ListingKind::ClassList));
    bool ends = false;
    bool forgetKey = false;
    switch (key) {
      case key::kUp:
        if (slot > 1) --slot;
        break;
      case key::kDown:
        if (slot < kClassSlots) ++slot;
        break;
      case key::kLeft:
        // Left and right keep the row: slot 20 goes to 3, and right from 3 goes back to 20.
        if (slot > 17) slot -= 17;
        break;
      case key::kRight:
        if (slot < 18) slot += 17;
        break;
      case key::kHome:
      case key::kCtrlHome:
        slot = 1;
        break;
      case key::kCtrlEnd:
        slot = kClassSlots;
        break;
      case key::kEnd:
        if (edit) {
          endFinder = !endFinder;
          seekPending = true;
        } else {
          slot = kClassSlots;
        }
        break;
      case key::kEnter:
        if (edit) {
          PupilDetailsForm(p, slot);
          seekPending = true;
        } else if (!list.slot(slot).empty()) {
          if (list.slot(slot).sex.empty()) AskPupilSex(p, slot, true);
          // AskPupilSex may be left with Escape, so the sex is tested again; without one the
          // screen stays open.
          ends = !list.slot(slot).sex.empty();
        }
        break;
      case key::kBackspace:
      case key::kDel:
        if (!list.slot(slot).empty()) {
          SavedScreen saved(p);
          DeletePupil(p, slot);
        }
        break;
      case key::kEscape:
        ends = true;
        break;
      case key::kCtrlS:
        lastShown = kAskSessions;
        break;
      case key::kCtrlY:
        if (edit) lastShown = kAskYearGroup;
        break;
      case key::kCtrlM:
        // The merge loads the list of the year before, so it is not offered in the first school
        // year.
        if (edit && p.startup.schoolYear > kFirstSchoolYear) MergeLastYearsClassList(p);
        break;
      case key::kCtrlD:
        if (edit) ShowRecordFiles(p);
        break;
      default:
        if (const TypedLine typed = LineOfTypedDigit(key, previousKey, p.machine.timeOfDay() - previousTime, kClassSlots);
            typed.line != 0) {
          slot = typed.line;
          // After two digits have been joined into one number the key is forgotten, so that a
          // further digit starts a new number.
          forgetKey = typed.joined;
        }
        break;
    }
    previousKey = forgetKey ? 0 : key;
    // Taken after the key has been dealt with, so time spent in a form or dialog does not count
    // towards the gap between digits.
    previousTime = p.machine.timeOfDay();
    if (ends) break;
  }
  p.settings[Setting::ClassListEndFinder] = endFinder ? "On" : "Off";
}

void EditClassList(Program& p) {
  if (!LoadClassList(p, p.startup.schoolYear)) return;
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, "Use the arrow keys to choose the name you wish to edit and then press");
  PrintAt(p, 24, 4, KeyName("RETURN") + ".  Press " + KeyName("ESCAPE") + " when you have finished.");
  int key = 0;
  // The slot is passed by reference, so the screen reopens where it was left. The key is not
  // looked at, because edit mode ends only with Escape.
  ClassListScreen(p, ClassListMode::Edit, p.classListScreen.currentSlot, key);
  CopyPage(p, page::kShown, page::kBehindDialog);
  SaveClassList(p, p.startup.schoolYear);
}

void StorePupil(Program& p, const std::string& surname, const std::string& firstName,
                const std::string& dateOfBirth, int& slot) {
  ClassList& list = p.classList;
  Pupil pupil{0, surname, firstName, "", dateOfBirth};
  if (!surname.empty()) {
    // The pupil's own slot goes with the name, since a change of date of birth alone arrives here
    // with the name unchanged. A refusal returns before the list, the slot or the record numbers
    // are touched.
    if (SlotWithSameName(list, surname, firstName, slot) != 0) {
      CopyPage(p, page::kBehindDialog, page::kShown);
      const std::string message = firstName + " " + surname + " is already on the class list!";
      const int split = MessageSplitPoint(message);
      OpenWindow(p, 5, std::max(split, 30) + 2, colour::kRed);
      const int row = CursorRow(p);
      const int col = CursorColumn(p);
      PrintWrapped(p, message, 12, col, split, 13, -1);
      Locate(p, row + 2, col);
      WaitForSpacebar(p, HelpTopic::PupilAlreadyListed, true, true);
      return;
    }
    // This refers to the slot itself, so the number and sex must be copied before the pupils below
    // move up over it. A record number of 0 marks a slot that held nobody, and only then is a new
    // number taken.
    const Pupil& old = list.slot(slot);
    if (old.recordNumber != 0) {
      pupil.recordNumber = old.recordNumber;
      pupil.sex = old.sex;
    } else {
      pupil.recordNumber = list.takeRecordNumber();
    }
  }
  list.changed = true;
  // Closes the gap left by the old entry: removing slot 5 moves 6 to 5, 7 to 6 and so on. Clearing
  // the last slot avoids a doubled pupil and leaves room for the insertion even when the class was
  // full.
  for (int n = slot; n < kClassSlots; ++n) list.slot(n) = list.slot(n + 1);
  list.slot(kClassSlots) = Pupil{};
  if (surname.empty()) return;
  slot = InsertInOrder(list, pupil);
}

// The class list screen and the details form both check first that the slot is occupied, as the
// question is asked with whatever names it holds.
void DeletePupil(Program& p, int slot) {
  const Pupil& pupil = p.classList.slot(slot);
  ShowMessageWindow(p, "Do you want to delete " + pupil.firstName + " " + pupil.surname + " from the class list? (Y/N)",
                    4, colour::kBrown);
  if (AskChoice(p, "YN", HelpTopic::DeletePupil) == "Y") {
    int s = slot;
    StorePupil(p, "", "", "", s);
  }
}

}  // namespace pel
