/*
 * Edits one slot of the phrase list held and asks before a phrase is removed. Typing goes into a
 * copy, and the list is touched only after EditField returns true, so leaving the field early
 * changes nothing. Whichever function alters the slot also sets the list's changed mark, which
 * tells of edits still to be saved.
 */
#include "editors/PhraseEntryWindow.h"

#include <string>
#include <vector>

#include "program/Program.h"
#include "rendering/PhraseLetters.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/PhraseCodes.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

// The phrase is checked for malformed codes (the field stays open at the
// fault) and tidied as a sentence: fractions, a closing full stop, no outer
// blanks. Runs of four or more blanks are cut to three.
constexpr FormField kPhraseForm[] = {
    {.row = 13, .column = 5, .width = 71, .maxLength = 253, .lastRow = 17, .kind = FieldKind::Text,
     .squeezeBlanks = 3, .check = check::kPhrase, .finish = finish::kTidy},
};

std::string LetterOf(int slot) { return std::string(1, static_cast<char>(PhraseLetterOfSlot(slot))); }

}  // namespace

void PhraseEntryWindow(Program& p, int phraseSlot, int startKey) {
  SavedScreen saved(p);
  OpenWindow(p, 12, 74, colour::kBrown);
  const int row = CursorRow(p);
  const int col = CursorColumn(p);
  PrintAt(p, row, col, "Type your new phrase " + LetterOf(phraseSlot) + " below.  (F1 = he/she, F2 = Name/He/She,");
  PrintAt(p, row + 1, col, "F3 = Name, F4 = his/her, F5 = Name's/His/Her, F6 = Name's,");
  PrintAt(p, row + 2, col, "F7 = his/hers, F8 = himself/herself, F9 = him/her, F10 = boy/girl,");
  PrintAt(p, row + 3, col, "F11 = adverb, F12 = adjective, # = number.)");

  std::string& stored = p.phraseList.phrase(phraseSlot);
  const std::string_view code = FKeyCodeText(startKey);
  // A function key's code text replaces the stored phrase as the starting text; without one the
  // phrase itself is edited.
  std::vector<std::string> fields = {code.empty() ? stored : std::string(code)};
  if (!EditField(p, fields, kPhraseForm, HelpTopic::PhraseEntry)) return;
  const std::string& typed = fields[0];
  // An empty field in a slot that was already empty reaches the second test, finds both texts
  // equal and marks nothing changed.
  if (typed.empty() && !stored.empty()) {
    // The entry window is taken off first, so the question appears over the screen that was there
    // before it.
    saved.restore();
    DeletePhraseQuestion(p, phraseSlot);
  } else if (typed != stored) {
    stored = typed;
    p.phraseList.changed = true;
  }
}

void DeletePhraseQuestion(Program& p, int phraseSlot) {
  OpenWindow(p, 4, 33, colour::kBrown);
  const int row = CursorRow(p);
  const int col = CursorColumn(p);
  PrintAt(p, row, col, "Do you want to delete phrase " + LetterOf(phraseSlot));
  PrintAt(p, row + 1, col, "from the phrase list? (Y/N)");
  // Any other answer leaves both the phrase and the changed mark alone.
  if (AskChoice(p, "YN", HelpTopic::DeletePhrase) == "Y") {
    p.phraseList.phrase(phraseSlot).clear();
    p.phraseList.changed = true;
  }
}

}  // namespace pel
