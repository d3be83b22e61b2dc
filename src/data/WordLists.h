#pragma once
// Operations on the adverb and adjective word lists of the reference data.
//
// A list's text holds one entry per word, "cc*word*", in ascending order of
// the words' character codes; cc is the word's two-character word code,
// which pupil records store and which never changes once handed out. The
// position table gives the 1-based position of each entry in the text and,
// after the last word, the text length + 1.
//
// The table and text come from a binary file, so every reader here checks
// positions against the text and treats an entry that does not fit as
// absent rather than reading past it.

#include <optional>
#include <string>
#include <string_view>

#include "model/ReferenceData.h"

namespace pel {

// List numbers as the word codes use them: 1 adverbs, 2 adjectives.
constexpr int kAdverbList = 1;
constexpr int kAdjectiveList = 2;

// The word and the word code of word i (1-based); empty when i is outside
// the list or its entry is damaged.
std::string_view WordAt(const WordList& list, int i);
std::string_view WordCodeAt(const WordList& list, int i);

// The word whose word code is `code`, if the list holds it.
std::optional<std::string_view> FindWordByCode(const WordList& list, std::string_view code);

// The index of the first word that does not sort before `text` when only
// its first text.size() characters are compared (character codes one by
// one); count + 1 when every word sorts before it.
int WordSearchIndex(const WordList& list, std::string_view text);

// The word code of the n-th word ever added to list 1 or 2 (n from 1).
std::string WordCodeForNumber(int list, int n);
// The n of a word code of list 1 or 2; 0 when the code is not of that form.
int WordNumberOfCode(int list, std::string_view code);

// Sets the position table from the entries of the text.
void RebuildWordPositions(WordList& list);

// NotAWord: an empty word, one holding the "*" that ends entries, or a
// list number other than 1 or 2.
enum class AddWordOutcome { Added, AlreadyPresent, ListFull, NotAWord };

struct AddWordResult {
  AddWordOutcome outcome = AddWordOutcome::NotAWord;
  std::string code;  // the word's code when added or already present
  int index = 0;     // the word's place in the list (1-based), 0 otherwise
};

// Puts `word` into list 1 or 2 at its place in the order. A word already
// in the list keeps its code and nothing changes. The new word's code is
// the one for the next n after the highest n of the codes in use (and
// after the word count, should the list hold codes not of that form), so a
// code is never handed out twice. Refused, with nothing changed, when the
// list holds 400 words or the entry would take the text beyond 4096
// characters.
AddWordResult AddWord(WordList& list, int listNumber, std::string_view word);
// The same on the reference data's list; marks the word lists changed when
// a word was added.
AddWordResult AddWord(ReferenceData& data, int listNumber, std::string_view word);

}  // namespace pel
