#pragma once
// The teacher's own adverb or adjective, typed in the word chooser and
// added to the word list for good (the reference data is written back at
// the end of the run).

#include <string>
#include <string_view>

namespace pel {

struct Program;

// Asks for a word for list 1 (adverbs) or 2 (adjectives); listName is
// "Adverb" or "Adjective". Returns the word's code (a word already in the
// list keeps its code), "0 " for an empty answer, or an empty text after
// Escape or when the list has no room for the word. Page and item move to
// the word's place in the chooser.
std::string UserWordDialog(Program& p, int list, std::string_view listName, int& page, int& item);

}  // namespace pel
