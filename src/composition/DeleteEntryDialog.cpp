/*
 * Asks for confirmation, then empties one area's entry or the attendance report in the record held
 * in memory. Nothing is written to disk here; the changed mark leaves that to a later save.
 */
#include "composition/DeleteEntryDialog.h"

#include <string>

#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

void DeleteEntryDialog(Program& p, int area, int pupilSlot) {
  SavedScreen saved(p);
  const Pupil& pupil = p.classList.slot(pupilSlot);
  // Areas count from 1, so with 10 areas the value 11 means attendance and has no entry of its
  // own.
  const bool attendance = area == p.settings.areaCount + 1;
  const std::string what =
      attendance ? std::string("attendance entry") : "record entry for " + LowerLetters(p.settings.area(area));
  ShowMessageWindow(
      p,
      "Do you want to delete " + pupil.firstName + " " + PossessiveOf(p, pupil.surname) + " whole " + what + "? (Y/N)",
      4, colour::kBrown);
  if (AskChoice(p, "YN", attendance ? HelpTopic::DeleteAttendance : HelpTopic::DeleteRecordEntry) != "Y") return;
  if (attendance) {
    p.record.absences.clear();
    p.record.matters.clear();
  } else {
    p.record.entry(area) = RecordEntry{};
  }
  p.record.changed = true;
}

}  // namespace pel
