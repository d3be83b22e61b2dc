#pragma once
// The reference data of PELMORIN.INF: the boys' and girls' first names and
// the adverb and adjective word lists.

#include <array>
#include <cstdint>
#include <string>

namespace pel {

constexpr int kFirstNameCapacity = 1024;
constexpr int kMaxWords = 400;
constexpr int kWordTextCapacity = 4096;

struct WordList {
  int count = 0;
  // 1-based position of each word's entry in `text`; entry count+1 holds
  // text length + 1.
  std::array<int, kMaxWords + 1> positions{};
  // Entries "cc*word*" in alphabetical order of the words.
  std::string text;
};

struct ReferenceData {
  std::array<std::string, 2> firstNames;  // [0] boys, [1] girls
  std::array<WordList, 2> words;          // [0] adverbs, [1] adjectives
  bool firstNamesMissing = false;
  bool wordListsMissing = false;
  bool changed = false;  // the word lists were extended
};

}  // namespace pel
