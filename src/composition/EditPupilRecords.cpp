/*
 * Leads from the class list to a pupil, then to that pupil's record areas and the editor for each.
 * One record is held at a time, in p.record, so a changed one is offered to the disk before
 * another pupil's is loaded. Leaving a pupil saves the record, and leaving the class list saves
 * the class list.
 */
#include <string>

#include "classlist/ClassListScreen.h"
#include "composition/RecordAreaScreen.h"
#include "composition/RecordEntryEditor.h"
#include "data/ClassListFile.h"
#include "data/PupilRecordFile.h"
#include "output/RecordFileWriter.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// The slot of the pupil whose record is held, or 0.
int SlotOfRecordHeld(const Program& p) {
  // The key pairs a school year with a record number. The number is looked up only when the year
  // is the one in force, as the slots searched belong to that year.
  if (!p.record.key || p.record.key->first != p.startup.schoolYear) return 0;
  for (int slot = 1; slot <= kClassSlots; ++slot) {
    const Pupil& pupil = p.classList.slot(slot);
    if (!pupil.empty() && pupil.recordNumber == p.record.key->second) return slot;
  }
  return 0;
}

// A record whose save was abandoned is still only in memory: it is offered
// to the disk again before another pupil's record takes its place. False
// while it could not be written.
bool RecordHeldIsSaved(Program& p, int nextSlot) {
  if (!p.record.changed || !p.record.key) return true;
  const int held = SlotOfRecordHeld(p);
  if (held == 0 || held == nextSlot) return true;
  SavePupilRecord(p, held, p.startup.schoolYear);
  // The outcome of the save is read from the changed mark: if it is still set, the record was not
  // written.
  return !p.record.changed;
}

// Expects the pupil's record to be loaded already. The selected area is passed by reference, so
// the list reopens on the area just edited.
void EditOnePupil(Program& p, int slot) {
  const Pupil& pupil = p.classList.slot(slot);
  const std::string title = TitleUpperCase(pupil.firstName + " " + pupil.surname);
  for (;;) {
    ShowMainFrameWithInstructions(p, "Use the arrow keys to select the record area you wish to edit and then press",
                                  KeyName("RETURN") + ".  Press " + KeyName("ESCAPE") + " when you have finished.");
    SetColour(p, colour::kBrightWhite);
    DrawTitle(p, title);
    const int key = RecordAreaScreen(p, RecordAreaMode::Record, slot, "", p.recordEditing.selectedArea);
    if (key == key::kEscape) break;
    RecordEntryEditor(p, p.recordEditing.selectedArea, slot, title);
  }
  CopyPage(p, page::kShown, page::kBehindDialog);
  SavePupilRecord(p, slot, p.startup.schoolYear);
  ShowMessageWindow(p,
                    "Do you want to send " + pupil.firstName + " " + PossessiveOf(p, pupil.surname) +
                        " record to a word processor file? (Y/N)",
                    4, colour::kBrown);
  // The save comes before this question, so the answer decides only about the word processor file.
  const bool send = AskChoice(p, "YN", HelpTopic::SendToRecordFile) == "Y";
  SetColour(p, -1, colour::kBlack);
  if (send) WriteRecordFile(p, slot);
}

}  // namespace

void EditPupilRecords(Program& p, bool& redraw) {
  if (!LoadClassList(p, p.startup.schoolYear)) {
    redraw = false;
    return;
  }
  int& slot = p.recordEditing.pupilSlot;
  for (;;) {
    if (redraw) {
      ShowMainFrameWithInstructions(p, "Use the arrow keys to choose the name of the child whose record you wish",
                                    "to edit and then press " + KeyName("RETURN") + ".  Press " + KeyName("ESCAPE") +
                                        " when you have finished.");
      redraw = false;
    }
    int key = 0;
    ClassListScreen(p, ClassListMode::Choose, slot, key);
    if (key == key::kEscape) break;
    CopyPage(p, page::kShown, page::kBehindDialog);
    // Either failure puts the class list back from the page copy and returns to the choice; redraw
    // is still false, so the frame is not drawn again.
    if (!RecordHeldIsSaved(p, slot)) {
      CopyPage(p, page::kBehindDialog, page::kShown);
      continue;
    }
    if (!LoadPupilRecord(p, slot, p.startup.schoolYear)) {
      CopyPage(p, page::kBehindDialog, page::kShown);
      continue;
    }
    EditOnePupil(p, slot);
    redraw = true;
  }
  CopyPage(p, page::kShown, page::kBehindDialog);
  SaveClassList(p, p.startup.schoolYear);
  // Tells the caller that the menu screen has been drawn over.
  redraw = true;
}

}  // namespace pel
