/*
 * Runs phrase list editing as a loop: choose a record area, load its list, edit it, save it and
 * return to the areas, until Escape is pressed there. The chosen area and the last slot used in
 * each area are kept in the program, so both are found again on the next visit.
 */
#include "composition/RecordAreaScreen.h"
#include "data/PhraseListFile.h"
#include "editors/PhraseListScreen.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "shell/Program.h"

namespace pel {

namespace {

constexpr std::string_view kSecondLine = "edit and then press \xAERETURN\xAF.  Press \xAE" "ESCAPE\xAF when you have finished.";

void ShowInstructions(Program& p, std::string_view first) {
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, first);
  PrintAt(p, 24, 4, kSecondLine);
}

}  // namespace

void EditPhraseLists(Program& p) {
  int& area = p.recordEditing.phraseArea;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      ShowInstructions(p, "Use the arrow keys to select the record area of the phrase you wish to");
      SetColour(p, colour::kBrightWhite);
      DrawTitle(p, "RECORD AREAS");
      redraw = false;
    }
    if (RecordAreaScreen(p, RecordAreaMode::Phrase, 0, "", area) == key::kEscape) return;
    CopyPage(p, 0, 1);
    int failed = 0;
    if (PhraseListHeldIsSaved(p, area)) LoadPhraseList(p, area, failed);
    if (failed || p.phraseList.area != area) {
      // The area wasn't loaded, so the screen copied to page 1 before the attempt comes back and
      // no redraw is needed.
      CopyPage(p, 1, 0);
      continue;
    }
    ShowInstructions(p, "Use the arrow keys to select, or type the letter of, the phrase you wish to");
    int& remembered = p.phraseListScreen.rememberedSlot[static_cast<size_t>(area)];
    // A remembered slot of 0 means none yet, so the highlight starts on the first phrase.
    int slot = remembered == 0 ? 1 : remembered;
    PhraseListScreen(p, PhraseListMode::Edit, area, 0, slot);
    remembered = slot;
    CopyPage(p, 0, 1);
    SavePhraseList(p, area);
    redraw = true;
  }
}

}  // namespace pel
