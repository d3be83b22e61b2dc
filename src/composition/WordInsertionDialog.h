#pragma once
// ADVERB INSERTION and ADJECTIVE INSERTION: the word chooser that fills a
// phrase's "^AV" and "^AJ" codes for one pupil. The words of a list are
// shown 25 to a page in three columns, each with a letter; item 1 stands
// for no word and item 22 ("U") for a word the teacher types.

#include <string>
#include <string_view>

namespace pel {

struct Program;

// Chooser items of a page.
constexpr int kNoWordItem = 1;
constexpr int kOwnWordItem = 22;
constexpr int kLastChooserItem = 27;
constexpr int kWordsPerPage = 25;

// Asks for a word for each of the first four word codes of `copy` (the
// phrase with its pronoun codes expanded and its numbers filled), filling
// each into `copy` as it is answered. Returns two characters per code, in
// order: a word code, or "0 " for no word. pupilName, when given, is shown
// above the sentence.
std::string WordInsertionDialog(Program& p, std::string& copy, std::string_view pupilName = {});

// Moves page and item to the first word of list 1 or 2 that does not sort
// before `search` on the search's length, or to the last word when every
// word does. Returns that first word's index (word count + 1 when every
// word sorts before the search).
int FindWord(Program& p, std::string_view search, int list, int& page, int& item);

// The word number item 2-21 or 23-27 of `page` shows.
int WordNumberOfItem(int page, int item);
// The number of pages of a list of `count` words (at least one).
int ChooserPageCount(int count);

}  // namespace pel
