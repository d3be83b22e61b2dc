/*
 * Draws the numbered list of record areas and runs its key loop for a pupil's record, a year
 * group's descriptions or the choice of a phrase list. Each pass redraws the list, gets a key,
 * acts on it and notes the key and the time for joining typed digits. The selection is the
 * caller's own variable, so it keeps its place between calls.
 */
#include "composition/RecordAreaScreen.h"

#include <algorithm>

#include "editors/SubjectDescriptionsEditor.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// Pads on the left, so that 7 becomes " 7" and lines up with 12.
std::string TwoDigits(int n) {
  std::string text = NumberText(n);
  return text.size() < 2 ? " " + text : text;
}

std::string PhraseCountText(int count) {
  if (count == 0) return "No phrases";
  if (count == 1) return " 1 phrase";
  return TwoDigits(count) + " phrases";
}

// Both texts are 11 characters long, so either one covers the other when the line is redrawn.
std::string EnteredText(bool entered) { return entered ? "  Entered  " : "Not entered"; }

void DrawAreas(Program& p, RecordAreaMode mode, int selected) {
  const int areas = p.settings.areaCount;
  for (int s = 1; s <= areas; ++s) {
    SetColour(p, s == selected ? colour::kBrightWhite : colour::kWhite);
    PrintAt(p, s + 4, 3, TwoDigits(s) + " - " + p.settings.area(s));
    if (mode == RecordAreaMode::Record) {
      PrintAt(p, s + 4, 64, PhraseCountText(p.record.entry(s).count));
    } else if (mode == RecordAreaMode::Description) {
      // Descriptions are indexed from 0, so area 1 is text[0], while the record's entries take the
      // area number itself.
      PrintAt(p, s + 4, 64, EnteredText(!p.descriptions.text[static_cast<size_t>(s - 1)].empty()));
    }
  }
  if (mode == RecordAreaMode::Record) {
    SetColour(p, selected == areas + 1 ? colour::kBrightWhite : colour::kWhite);
    PrintAt(p, areas + 5, 4, "A - Attendance Report");
    PrintAt(p, areas + 5, 64, EnteredText(!p.record.absences.empty()));
  }
}

std::string PupilName(const Pupil& pupil) { return pupil.firstName + " " + pupil.surname; }

// The shared keys of the list in each mode: the record's, the year group's
// subject descriptions' or the record areas' listing.
ScreenKeys AreaScreenKeys(Program& p, RecordAreaMode mode, int pupilSlot, const std::string& descriptionTitle) {
  switch (mode) {
    case RecordAreaMode::Record:
      return ScreenKeys(KeyScreen::RecordAreas, HelpTopic::RecordAreas)
          .printing(ListingKind::PupilRecord, pupilSlot, PupilName(p.classList.slot(pupilSlot)))
          .about(pupilSlot);
    case RecordAreaMode::Description:
      return ScreenKeys(KeyScreen::SubjectDescriptionAreas, HelpTopic::SubjectDescriptionAreas)
          .printing(ListingKind::SubjectDescriptions, 0, descriptionTitle);
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case RecordAreaMode::Phrase: break;
  }
  return ScreenKeys(KeyScreen::PhraseListAreaChoice, HelpTopic::PhraseListAreaChoice).printing(ListingKind::RecordAreas);
}

}  // namespace

int RecordAreaScreen(Program& p, RecordAreaMode mode, int pupilSlot, const std::string& descriptionTitle,
                     int& selected) {
  const bool record = mode == RecordAreaMode::Record;
  const bool description = mode == RecordAreaMode::Description;
  const int areas = p.settings.areaCount;
  const int attendance = areas + 1;
  // With 10 areas the last line is 11 in record mode, for attendance, and 10 in the others.
  const int lastLine = record ? attendance : areas;
  int previousKey = 0;
  double previousTime = -2;  // so that the first digit never combines
  // An area kept from before the record areas were cut down is held to the
  // last line there is now.
  selected = std::clamp(selected, 1, lastLine);
  for (;;) {
    DrawAreas(p, mode, selected);
    int key = 0;
    // Alt+A only moves the selection; the next pass draws it and supplies the Enter here. Handling
    // that Enter sets the key to 0, so the dialog opens once.
    if (record && previousKey == key::kAltA) {
      key = key::kEnter;
    } else {
      key = ReadScreenKey(p, AreaScreenKeys(p, mode, pupilSlot, descriptionTitle));
    }
    bool ends = false;
    switch (key) {
      case 'A':
      case key::kAltA:
        if (record) selected = attendance;
        break;
      case key::kHome:
      case key::kCtrlHome:
        selected = 1;
        break;
      case key::kEnd:
      case key::kCtrlEnd:
        selected = lastLine;
        break;
      case key::kUp:
        if (selected > 1) --selected;
        break;
      case key::kDown:
        if (selected < lastLine) ++selected;
        break;
      case key::kEnter:
        // Attendance and descriptions are edited from inside the loop, and the key becomes 0
        // because the list goes on. A record's area or a phrase list's area ends the list, leaving
        // the next step to the caller.
        if (record && selected == attendance) {
          AttendanceDialog(p, pupilSlot);
          key = 0;
        } else if (description) {
          EditSubjectDescription(p, selected, descriptionTitle);
          key = 0;
        } else {
          ends = true;
        }
        break;
      case key::kBackspace:
      case key::kDel:
        if (record) {
          // Deletion is offered only where there is something to delete; for attendance, either
          // the absences or the matters are enough.
          const bool filled = selected == attendance ? !p.record.absences.empty() || !p.record.matters.empty()
                                                     : p.record.entry(selected).count > 0;
          if (filled) DeleteEntryDialog(p, selected, pupilSlot);
        } else if (description && !p.descriptions.text[static_cast<size_t>(selected - 1)].empty()) {
          // The screen is kept here for this dialog, whereas DeleteEntryDialog keeps it for
          // itself.
          SavedScreen saved(p);
          DeleteSubjectDescription(p, selected, descriptionTitle);
        }
        break;
      case key::kCtrlC:
        if (description) CopySubjectDescription(p, selected, descriptionTitle);
        break;
      case key::kEscape:
        ends = true;
        break;
      default:
        // A line of 0 leaves the selection alone. After a joined pair the key is cleared, so a
        // third digit has no earlier digit to join.
        if (const TypedLine typed = LineOfTypedDigit(key, previousKey, p.machine.timeOfDay() - previousTime, areas);
            typed.line != 0) {
          selected = typed.line;
          if (typed.joined) key = 0;
        }
        break;
    }
    previousKey = key;
    // Read after the key is dealt with, so time spent in a dialog does not count towards the gap
    // between keys.
    previousTime = p.machine.timeOfDay();
    if (ends) return key;
  }
}

}  // namespace pel
