#pragma once
// The phrase list of one record area on the screen: edited in the phrase
// list editor, chosen from when a phrase goes into a pupil's record.

#include <string>

namespace pel {

struct Program;

enum class PhraseListMode { Edit, Choose };

// Shows the area's phrase list from phraseSlot (1-40, updated) and handles
// keys until it ends. Returns the ending key: Escape (1), Enter (428) or,
// in choose mode, Ctrl+Enter (1452). pupilSlot is the pupil written about
// in choose mode.
int PhraseListScreen(Program& p, PhraseListMode mode, int area, int pupilSlot, int& phraseSlot);

// The first slot shown in the left column for a phrase slot: far enough on
// that the slot is in view, never before the slot, always 1-15.
int PhraseListViewOffset(int phraseSlot, int viewOffset);

// How a phrase is listed in a column: up to 33 characters as they are, a
// longer one as its first 30 characters (without trailing blanks) and
// "...".
std::string ListedPhrase(const std::string& phrase);

}  // namespace pel
