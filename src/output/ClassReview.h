#pragma once
// A review of a class's records before they go home, without the screens:
//
//   completeness  the record areas no pupil has an entry in (once for the
//                 class: an area the class does not use, or one not
//                 written yet), the other areas each pupil has no entry
//                 in, a missing attendance report (no number of
//                 unauthorised absences), and for each of those areas how
//                 many pupils lack an entry;
//   sameness      in each area the phrases more than half of the class
//                 use, and the pupils whose composed text for an area is
//                 word for word another pupil's;
//   spelling      the words of the phrase banks, the subject descriptions
//                 and the adverb and adjective lists that the dictionary
//                 does not know, with where each stands (pupils', the
//                 school's and the teacher's names are never reported);
//   sentences     composed sentences that start with a small letter (a
//                 list phrase used on its own, say).
//
// Nothing is written: records, phrase lists and descriptions are only read.

#include <string>
#include <vector>

namespace pel {

struct Program;
class SpellChecker;

struct ClassReview {
  struct Incomplete {
    std::string pupil;        // first name and surname
    std::vector<int> areas;   // areas without an entry that other pupils have
    bool noAttendance = false;
  };
  struct CommonPhrase {
    int area = 0;
    char letter = 0;
    int pupils = 0;
    std::string text;
  };
  struct SameText {
    int area = 0;
    std::vector<std::string> pupils;
  };
  struct Misspelling {
    std::string word;
    std::string where;  // "Reading, phrase C"; "Year 3 description of Science"; "adverbs"
  };
  struct SmallStart {
    std::string pupil;
    int area = 0;
    std::string sentence;  // its first words
  };

  int pupils = 0;
  std::vector<Incomplete> incomplete;
  std::vector<int> unusedAreas;     // areas no pupil has an entry in
  std::vector<int> missingPerArea;  // pupils without an entry, by area (area 1 first)
  std::vector<CommonPhrase> common;
  std::vector<SameText> same;
  bool spellingChecked = false;
  std::vector<Misspelling> misspelt;
  std::vector<SmallStart> smallStarts;
  std::vector<std::string> problems;  // what could not be read, and so was not reviewed

  // The number of things found (the problems not counted): an area no
  // pupil has an entry in counts once.
  size_t findings() const;
};

// Reviews the class list in memory (school year p.startup.schoolYear):
// its pupils' records, the phrase lists of the areas and the subject
// descriptions of every year group. `speller` is null or not loaded when
// no dictionary is at hand; the spelling is then left out.
ClassReview ReviewClass(Program& p, const SpellChecker* speller);

// The review as the text the command prints, in UTF-8 with line feeds.
// `dictionary` says which dictionary was used, or why there was none.
std::string ReviewReport(const Program& p, const ClassReview& review, const std::string& dictionary);

}  // namespace pel
