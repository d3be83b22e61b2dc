/*
 * Takes a typed word in a window over the word chooser and turns it into a word-list code, adding
 * the word to the list if needed. WordInsertionDialog repeats its key loop while the result is
 * empty, so an empty return leads back to the chooser for the same phrase code.
 */
#include "composition/UserWordDialog.h"

#include <string>
#include <vector>

#include "composition/WordInsertionDialog.h"
#include "data/WordLists.h"
#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// Lowered, and only a-z and "-" kept (finish kind 7).
constexpr FormField kOwnWordForm[] = {
    {.row = 14,
     .column = 19,
     .width = 18,
     .maxLength = 18,
     .lastRow = 14,
     .kind = FieldKind::Text,
     .squeezeBlanks = 18,
     .finish = finish::kLowerLetters},
};


}  // namespace

std::string UserWordDialog(Program& p, int list, std::string_view listName, int& page, int& item) {
  SavedScreen saved(p);
  const std::string name = LowerLetters(listName);
  OpenWindow(p, 6, 47, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Type the " + name + " with which you would like");
  PrintAt(p, row + 1, 19, "to replace the highlighted code:");
  std::vector<std::string> fields{""};
  if (!EditField(p, fields, kOwnWordForm, HelpTopic::OwnWord)) return "";
  const std::string& word = fields[0];
  // Not an empty text: "0 " ends the caller's loop as the choice of no word.
  if (word.empty()) return "0 ";
  // Done before the outcome is known, so page and item also move when the word is refused; they
  // then show the nearest place in the list.
  FindWord(p, word, list, page, item);
  const AddWordResult added = AddWord(p.reference, list, word);
  switch (added.outcome) {
    case AddWordOutcome::Added:
      // The chooser stands on the new word when it opens next.
      FindWord(p, word, list, page, item);
      return added.code;
    case AddWordOutcome::AlreadyPresent:
      return added.code;
    case AddWordOutcome::ListFull: {
      // The entry window goes first, so the message opens over the chooser.
      saved.restore();
      OpenWindow(p, 5, 47, colour::kBrown);
      const int messageRow = CursorRow(p);
      Print(p, "Sorry!  There is insufficient space for your");
      PrintAt(p, messageRow + 1, 19, "new " + name + " in the the " + name + " store.");
      Locate(p, messageRow + 2, 19);
      WaitForSpacebar(p, HelpTopic::NoRoomForWord, true, true);
      return "";
    }
    case AddWordOutcome::NotAWord:
      break;
  }
  return "";
}

}  // namespace pel
