/*
 * Runs a loop of choosing a record area, loading its phrase list, editing it and saving it. The
 * chosen area and the slot last used in each area are kept in the program state, so they outlast a
 * call.
 */
#include "composition/RecordAreaScreen.h"
#include "data/PhraseListFile.h"
#include "editors/PhraseListScreen.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// The second instruction line of the record areas and the phrase list.
std::string SecondLine() {
  return "edit and then press " + KeyName("RETURN") + ".  Press " + KeyName("ESCAPE") + " when you have finished.";
}

}  // namespace

void EditPhraseLists(Program& p) {
  int& area = p.recordEditing.phraseArea;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      ShowMainFrameWithInstructions(p, "Use the arrow keys to select the record area of the phrase you wish to",
                                    SecondLine());
      SetColour(p, colour::kBrightWhite);
      DrawTitle(p, "RECORD AREAS");
      redraw = false;
    }
    if (RecordAreaScreen(p, RecordAreaMode::Phrase, 0, "", area) == key::kEscape) return;
    CopyPage(p, page::kShown, page::kBehindDialog);
    // The held list is settled first because loading puts another in its place. If either step
    // fails, the area list is copied back and the choice resumes without a redraw.
    if (!PhraseListHeldIsSaved(p, area) || !LoadPhraseList(p, area)) {
      CopyPage(p, page::kBehindDialog, page::kShown);
      continue;
    }
    ShowMainFrameWithInstructions(p, "Use the arrow keys to select, or type the letter of, the phrase you wish to",
                                  SecondLine());
    int& remembered = p.phraseListScreen.rememberedSlot[static_cast<size_t>(area)];
    // 0 means that no slot is remembered for this area yet.
    int slot = remembered == 0 ? 1 : remembered;
    PhraseListScreen(p, PhraseListMode::Edit, area, 0, slot);
    remembered = slot;
    CopyPage(p, page::kShown, page::kBehindDialog);
    SavePhraseList(p, area);
    redraw = true;
  }
}

}  // namespace pel
