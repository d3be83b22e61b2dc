#include "classlist/MergeClassLists.h"

#include <array>

#include "classlist/NameFormatting.h"
#include "data/ClassListFile.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

using Pupils = std::array<Pupil, kClassSlots>;

// The pupils of a list up to its first empty slot; the rest empty.
Pupils Occupied(const ClassList& list) {
  Pupils copy{};
  for (int n = 1; n <= kClassSlots && !list.slot(n).empty(); ++n) copy[static_cast<size_t>(n - 1)] = list.slot(n);
  return copy;
}

// True when pupil i is past the last pupil of the list. A pupil whose name
// holds no letters has a key of blanks too, so the key cannot tell.
bool Exhausted(const Pupils& pupils, int i) { return i > kClassSlots || pupils[static_cast<size_t>(i - 1)].empty(); }

std::string KeyOf(const Pupils& pupils, int i) {
  if (Exhausted(pupils, i)) return std::string(32, ' ');
  const Pupil& pupil = pupils[static_cast<size_t>(i - 1)];
  return NameSortKey(pupil.surname, pupil.firstName);
}

bool MergeWanted(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 3, 55, colour::kBrown);
  Print(p, "Do you want to merge in last year's class list? (Y/N)");
  return AskChoice(p, "YN", HelpTopic::MergeQuestion) == "Y";
}

}  // namespace

void MergeLastYearsClassList(Program& p) {
  if (!MergeWanted(p)) return;

  ClassList& list = p.classList;
  const int year = p.startup.schoolYear;
  const Pupils thisYear = Occupied(list);
  const int savedNext = list.nextRecordNumber;
  const std::string savedGroup = list.yearGroup;
  // Loading last year's list replaces the one in memory; what belongs to
  // this year alone is kept aside, including unsaved changes.
  const int savedSessions = list.sessionsOf(year);
  const bool savedChanged = list.changed;
  const auto restoreThisYear = [&] {
    for (int n = 1; n <= kClassSlots; ++n) list.slot(n) = thisYear[static_cast<size_t>(n - 1)];
  };

  // A previous list that cannot be read may leave the data held cleared
  // and belonging to no year; this year's list is put back as it was.
  const ClassList beforeLoading = list;
  if (!LoadClassList(p, year - 1)) {
    list = beforeLoading;
    return;
  }
  const Pupils lastYear = Occupied(list);
  list.yearGroup = savedGroup;
  list.nextRecordNumber = savedNext;
  list.year = year;
  list.sessions[static_cast<size_t>(year)] = savedSessions;
  list.changed = savedChanged;
  if (lastYear[0].empty()) {
    restoreThisYear();
    return;
  }

  // The numbers handed out: this year's pupils' are taken, and each pupil
  // brought over takes the next free one.
  ClassList numbers;
  numbers.slots = thisYear;
  numbers.nextRecordNumber = list.nextRecordNumber;
  size_t numbered = 0;
  while (numbered < numbers.slots.size() && !numbers.slots[numbered].empty()) ++numbered;
  const std::string blank(32, ' ');
  int i = 1;  // next pupil of last year
  int j = 1;  // next pupil of this year
  for (int n = 1; n <= kClassSlots; ++n) {
    const std::string lastKey = KeyOf(lastYear, i);
    const std::string thisKey = KeyOf(thisYear, j);
    const bool thisDone = Exhausted(thisYear, j);
    const bool lastDone = Exhausted(lastYear, i);
    if (thisDone || (lastKey != blank && lastKey < thisKey)) {
      if (thisDone && lastDone) {
        list.slot(n) = Pupil{};
        continue;
      }
      Pupil pupil = lastYear[static_cast<size_t>(i - 1)];
      pupil.recordNumber = numbers.takeRecordNumber();
      list.nextRecordNumber = numbers.nextRecordNumber;
      if (numbered < numbers.slots.size()) numbers.slots[numbered++] = pupil;
      list.slot(n) = pupil;
      ++i;
    } else {
      list.slot(n) = thisYear[static_cast<size_t>(j - 1)];
      if (!lastDone && lastKey == thisKey) ++i;
      ++j;
    }
  }
  if (!Exhausted(lastYear, i) || !Exhausted(thisYear, j)) {
    OpenWindow(p, 5, 42, colour::kRed);
    const int row = CursorRow(p);
    Print(p, "Sorry!  Unable to merge since combined");
    PrintAt(p, row + 1, 21, "class lists contain more than 34 pupils.");
    list.nextRecordNumber = savedNext;
    Locate(p, row + 2, 21);
    WaitForSpacebar(p, HelpTopic::MergeRefused, true, true);
    CopyPage(p, page::kBehindDialog, page::kShown);
    restoreThisYear();
  } else {
    list.changed = true;
  }
  SetColour(p, -1, colour::kBlack);
}

}  // namespace pel
