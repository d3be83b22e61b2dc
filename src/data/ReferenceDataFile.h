#pragma once
// PELMORIN.INF in the home directory: the boys' and girls' first names and
// the adverb and adjective word lists. A binary file, integers 16-bit
// little-endian:
//   88 bytes of header text, character 26,
//   for boys then girls: name text length, name text,
//   for adverbs then adjectives: word count c, c entry positions, text
//   length t, t bytes of "cc*word*" entries in alphabetical order.

#include <string>

#include "model/ReferenceData.h"

namespace pel {

struct Program;

constexpr int kReferenceHeaderLength = 88;
// The longest file that means anything; bytes after it are never read.
constexpr int kLongestReferenceFile = 11941;
inline const char kReferenceFileName[] = "PELMORIN.INF";

// Which parts a reading of the file produced.
struct ReferenceParse {
  bool firstNamesMissing = false;
  bool wordListsMissing = false;
};

// Reads the file's bytes into data. Parts that cannot be read are flagged
// missing (damage in the first names loses the word lists too, as they come
// after them); parts read stay in data.
ReferenceParse ParseReferenceData(const std::string& bytes, ReferenceData& data);

// The two characters that identify the n-th word (n from 1) ever added to
// the adverb list (list 1) or the adjective list (list 2).
std::string WordCode(int list, int n);

// A word list as stored: count, positions, text length, text.
std::string WordListBytes(const WordList& list);
// A whole file: header (padded or cut to 88 characters), the first names,
// the word lists.
std::string ReferenceDataBytes(const ReferenceData& data, const std::string& header);

// Loads the file at start, telling the teacher about parts that failed to
// load (over the START-UP PROBLEMS screen, which is drawn unless already
// shown). E in that dialog ends the program.
void LoadReferenceData(Program& p, bool startupProblemsShown);
// Writes the word lists back after the teacher has added words. The header
// and the first names in the file stay as they are.
void SaveReferenceData(Program& p, bool showWait);

}  // namespace pel
