#pragma once
// A pupil's entry for one record area as finished text.
//
// Each phrase item's phrase is looked up in the area's phrase list, its
// number and word codes are filled from the item's value slots, the
// pronoun codes of the whole text become the pupil's name or pronouns (a
// name counter keeps the name from appearing in every sentence), and
// bracketed phrases that follow each other are joined into one list
// sentence.
//
// Two forms come out of the same operation. The display form, for the
// record entry editor, shows the current item between highlight markers
// and marks empty phrases, invalid words and the place after the last
// item. The output form, for record files and printing, has none of the
// markers and no trailing paragraph break.
//
// Text offsets here are 0-based offsets into the text.

#include <cstddef>
#include <string>
#include <string_view>

namespace pel {

struct Program;
struct Pupil;
struct RecordEntry;
struct PhraseList;

// `items` holds `count` entry items of nine characters. `highlight` 0 asks
// for the output form; 1 to count + 1 for the display form with that item
// highlighted (count + 1 is the place after the last item).
std::string ComposeEntry(Program& p, std::string_view firstName, std::string_view sex, int count,
                         std::string_view items, int highlight);
std::string ComposeEntry(Program& p, const Pupil& pupil, const RecordEntry& entry, int highlight);
// The same with the phrases of the given list in place of the one held.
std::string ComposeEntry(Program& p, const PhraseList& phrases, std::string_view firstName, std::string_view sex,
                         int count, std::string_view items, int highlight);

// Fills the number code "#" at `offset` from a two-character value slot,
// or removes it when the slot holds two blanks. Returns the offset from
// which to look for the next code.
size_t FillNumberCode(std::string& text, size_t offset, std::string_view slot);

// Fills the word code ("^AV"/"^AJ") at `offset` from a value slot: "0 "
// removes it; otherwise the word with that code is looked up in the adverb
// list (odd first character) or the adjective list (even) and replaces the
// code, turning a preceding "a" into "an" before a lower-case vowel. A code
// not in the list becomes "{invalid adverb}"/"{invalid adjective}" with
// `display`, and is removed without. `offset` is moved to where the text
// that replaced the code (or followed it) now starts.
void FillWordCode(Program& p, std::string& text, size_t& offset, std::string_view slot, bool display);

// Removes the code of `length` characters at `offset` and one neighbouring
// blank (all following blanks for a code at the start). Returns the offset
// at which the text that followed the code now starts.
size_t RemoveCode(std::string& text, size_t offset, size_t length);

// Replaces every pronoun code ("$+d"/"$-d") with the name or pronoun it
// stands for; "M" is male, any other sex code female.
void ExpandPronounCodes(Program& p, std::string& text, std::string_view firstName, std::string_view sex);

// "[A] [B] [C] " becomes "A, B, and C.  "; a lone "[A] " becomes "A.  ".
void JoinBracketedPhrases(std::string& text);

// "Tom's"; for a name ending in "s" or "S" the name with the apostrophe
// rule in force ("Jess'" or "Jess's").
std::string PossessiveOf(Program& p, std::string_view name);

}  // namespace pel
