#pragma once
// Composing one record area of a pupil's record from phrases: the entry is
// shown as it will read, with the edit position highlighted; phrase
// letters offer the area's phrase list, Alt with a letter inserts that
// phrase at once, and the numbers and words a phrase needs are asked for
// straight away.

#include <string>

namespace pel {

struct Program;

// Runs the editor on the pupil's entry for the area; title is the pupil's
// name in capitals. The screen is on 25 rows again when it returns.
void RecordEntryEditor(Program& p, int area, int pupilSlot, const std::string& title);

// Asks for the values the codes of the phrase in `phraseSlot` of the loaded
// phrase list need for this pupil and inserts the new item before the item
// at `position` (1 to item count + 1) of the pupil record's entry for the
// area; position moves on by one. A full entry is left as it is.
void AddPhraseToEntry(Program& p, int& position, int area, int phraseSlot, int pupilSlot);

// Adds the phrase to the area's entry of every pupil of the class, after
// asking whether to, and where: at `position` (or the end of a shorter
// entry) or at the end of every entry. Other pupils' records are saved one
// by one; the current pupil's record stays in memory, marked changed, and
// `position` follows its entry.
void AddPhraseToAllRecords(Program& p, int& position, int area, int phraseSlot, int pupilSlot);

// The screen rows the editor starts with: RecordEntryRows when it is 43 or
// 50, otherwise 25.
int RecordEntryRowsSetting(Program& p);

}  // namespace pel
