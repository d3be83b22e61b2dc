/*
 * Shows the phrase list in two columns of 13 and runs the key loop for editing it or choosing from
 * it. Each pass settles the highlighted slot, moves the view to contain it, draws, takes one key
 * and acts on it. Editing ends only with Escape; choosing also ends with Enter or Ctrl-Enter. The
 * caller gets the ending key as the result and the highlighted slot through phraseSlot, while the
 * view offset stays in the program.
 */
#include "editors/PhraseListScreen.h"

#include <algorithm>

#include "editors/PhraseEntryWindow.h"
#include "program/Program.h"
#include "rendering/PhraseLetters.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr int kRowsPerColumn = 13;
constexpr int kSlotsShown = 2 * kRowsPerColumn;
// The last view must end on the last slot: 15 + 25 = 40.
constexpr int kLastViewOffset = kPhraseSlots - kSlotsShown + 1;  // 15

void DrawAreaName(Program& p, int area) {
  const std::string lead = "Record area is ";
  SetColour(p, colour::kLightCyan);
  PrintWrapped(p, lead + p.settings.area(area), 2, 53, 25, 4, -2);
  // The lead always fits on the first row, so it is coloured over.
  SetColour(p, colour::kBrightWhite);
  PrintAt(p, 2, 53, "Record area is");
}

void DrawSlots(Program& p, int viewOffset, int phraseSlot) {
  for (int c = 0; c < 2; ++c) {
    const int col = 39 * c + 3;
    // The left column spans screen columns 3 to 41 and the right one 42 to 79, so they have 39 and
    // 38 characters. Padding each line to that width wipes out whatever longer phrase stood there.
    const int room = (c == 0 ? 41 : 79) - col + 1;
    for (int r = 1; r <= kRowsPerColumn; ++r) {
      const int slot = viewOffset + kRowsPerColumn * c + r - 1;
      std::string line(1, static_cast<char>(PhraseLetterOfSlot(slot)));
      line += " - " + ListedPhrase(p.phraseList.phrase(slot));
      line.resize(static_cast<size_t>(room), ' ');
      SetColour(p, slot == phraseSlot ? colour::kBrightWhite : colour::kWhite);
      PrintAt(p, r + 4, col, line);
    }
  }
  SetColour(p, colour::kWhite);
  PrintWrapped(p, p.phraseList.phrase(phraseSlot), 19, 3, 76, 22, -1);
}

int FirstEmptySlot(const PhraseList& list) {
  for (int slot = 1; slot <= kPhraseSlots; ++slot) {
    if (list.phrase(slot).empty()) return slot;
  }
  return 0;
}

bool IsAltPhraseKey(int key) { return key >= 301 && key <= 340; }

}  // namespace

// Moves the view no further than needed. With slots 1 to 26 in view, slot 30 gives offset 5 and
// shows 5 to 30; a slot above the view becomes its first. Otherwise the offset is only held
// between 1 and 15.
int PhraseListViewOffset(int phraseSlot, int viewOffset) {
  if (phraseSlot > viewOffset + kSlotsShown - 1) return phraseSlot - (kSlotsShown - 1);
  if (phraseSlot < viewOffset) return phraseSlot;
  return std::clamp(viewOffset, 1, kLastViewOffset);
}

std::string ListedPhrase(const std::string& phrase) {
  // The result is at most 33 characters: a phrase of 33 is shown whole, one of 34 becomes 30 and
  // three dots. With the letter and dash that makes 37, which fits the narrower column.
  if (phrase.size() < 34) return phrase;
  std::string shown = phrase.substr(0, 30);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown + "...";
}

int PhraseListScreen(Program& p, PhraseListMode mode, int area, int pupilSlot, int& phraseSlot) {
  const bool edit = mode == PhraseListMode::Edit;
  const PhraseList& list = p.phraseList;
  int& viewOffset = p.phraseListScreen.viewOffset;
  bool endFinder = p.settings[Setting::PhraseListEndFinder] == "On";
  bool seekPending = true;
  int previousKey = 0;
  int key = 0;
  SetColour(p, colour::kBrightWhite, colour::kBlack);
  DrawTitle(p, "PHRASE LIST");
  DrawAreaName(p, area);
  // Choosing starts with the phrase in the middle of the left column where
  // it can be.
  if (!edit) viewOffset = phraseSlot - kRowsPerColumn;
  for (;;) {
    if (edit) {
      // The jump to the first empty slot happens on entry, after End is pressed and after the
      // entry window closes. On other passes the flag is down, or the arrow keys could never leave
      // that slot. A full list returns 0 and the highlight stays.
      if (seekPending && endFinder) {
        if (const int empty = FirstEmptySlot(list)) phraseSlot = empty;
      }
      seekPending = false;
      DrawEndFinderLines(p, endFinder);
    }
    phraseSlot = std::clamp(phraseSlot, 1, kPhraseSlots);
    viewOffset = PhraseListViewOffset(phraseSlot, viewOffset);
    DrawSlots(p, viewOffset, phraseSlot);

    bool scrollLock = false;
    // A key from 301 to 340 takes two passes: the first moves the highlight and draws it, the
    // second acts as if Enter had been pressed, without reading a key. When choosing, an empty
    // slot is only highlighted.
    if (IsAltPhraseKey(previousKey) && (edit || !list.phrase(phraseSlot).empty())) {
      key = key::kEnter;
    } else {
      key = ReadScreenKey(p, ScreenKeys(edit ? KeyScreen::PhraseListEdit : KeyScreen::PhraseChoice,
                                        edit ? HelpTopic::PhraseListEdit : HelpTopic::PhraseChoice)
                                 .printing(ListingKind::PhraseList, area)
                                 .about(pupilSlot));
      scrollLock = (p.machine.keyboard.shiftFlags() & shift::kScrollLock) != 0;
    }
    const bool occupied = !list.phrase(phraseSlot).empty();
    // The caller also sees this Ctrl-G as Ctrl-Enter. On an empty slot the key stays as it is.
    if (key == key::kCtrlG && occupied) key = key::kCtrlEnter;

    bool ends = false;
    switch (key) {
      case key::kUp:
        if (phraseSlot > 1) --phraseSlot;
        // With Scroll Lock on, the view moves along with the highlight, which so keeps its row. An
        // offset pushed past either end is put right at the start of the next pass.
        if (scrollLock) --viewOffset;
        break;
      case key::kDown:
        if (phraseSlot < kPhraseSlots) ++phraseSlot;
        if (scrollLock) ++viewOffset;
        break;
      case key::kLeft:
        // Only a slot in the right column can move left: with offset 5 that column starts at 18,
        // and 18 goes to 5.
        if (phraseSlot > viewOffset + kRowsPerColumn - 1) phraseSlot -= kRowsPerColumn;
        break;
      case key::kRight:
        if (phraseSlot < viewOffset + kRowsPerColumn) phraseSlot += kRowsPerColumn;
        break;
      case key::kHome:
      case key::kCtrlHome:
        phraseSlot = 1;
        break;
      case key::kCtrlEnd:
        phraseSlot = kPhraseSlots;
        break;
      case key::kEnd:
        if (edit) {
          endFinder = !endFinder;
          seekPending = true;
        } else {
          phraseSlot = kPhraseSlots;
        }
        break;
      case key::kEnter:
        if (edit) {
          PhraseEntryWindow(p, phraseSlot, 0);
          seekPending = true;
        } else {
          ends = true;
        }
        break;
      case key::kBackspace:
      case key::kDel:
        if (edit && occupied) {
          SavedScreen saved(p);
          DeletePhraseQuestion(p, phraseSlot);
        }
        break;
      case key::kEscape:
        ends = true;
        break;
      case key::kCtrlEnter:
        ends = !edit;
        break;
      default:
        if (key >= key::kF1 && key < key::kF1 + 10) {
          // A function key starts a phrase in an empty slot only, so its code never takes the
          // place of an existing phrase.
          if (edit && !occupied) {
            PhraseEntryWindow(p, phraseSlot, key);
            seekPending = true;
          }
        } else if (const int slot = PhraseSlotOfKey(key)) {
          phraseSlot = slot;
        }
        break;
    }
    previousKey = key;
    if (ends) break;
  }
  // Stored once, after the loop, so a switch made with End lasts to the next visit.
  p.settings[Setting::PhraseListEndFinder] = endFinder ? "On" : "Off";
  return key;
}

}  // namespace pel
