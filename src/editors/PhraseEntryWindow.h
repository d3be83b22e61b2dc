#pragma once
// The window in which one phrase of the phrase list held is typed, and the
// question that removes a phrase.

namespace pel {

struct Program;

// Opens the phrase entry window for the slot. startKey is the function key
// (F1-F10) whose code text a new phrase starts with, or 0 to start from the
// slot's phrase. A changed phrase is stored and the list marked changed;
// an emptied one leads to the delete question; Escape keeps the phrase.
void PhraseEntryWindow(Program& p, int phraseSlot, int startKey);

// "Do you want to delete phrase X from the phrase list? (Y/N)" over the
// screen as it is (the caller saves and restores it). "Y" empties the slot
// and marks the list changed.
void DeletePhraseQuestion(Program& p, int phraseSlot);

}  // namespace pel
