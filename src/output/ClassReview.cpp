/*
 * Reviews the written records of a class and turns the findings into a plain text report.
 * ReviewClass reads each pupil's record once, then looks for gaps, shared phrases, equal texts,
 * small sentence starts and unknown words, and gathers them in a ClassReview. ReviewReport only
 * words that result, taking the area names from the settings again, so both calls need the same
 * Program settings. The loaders leave what they read in the shared Program (p.record,
 * p.phraseList, p.descriptions), where the next load replaces it; what is needed for longer is
 * therefore copied.
 */
#include "output/ClassReview.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "data/WordLists.h"
#include "model/ClassList.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "rendering/PhraseLetters.h"
#include "screen/Text.h"
#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/SpellChecker.h"

namespace pel {

namespace {

constexpr size_t kShownSentence = 48;  // characters of a sentence shown
constexpr char kYearGroupCodes[] = "NR123456";

std::string NameOf(const Pupil& pupil) { return pupil.firstName + " " + pupil.surname; }

// Takes an unsigned char because the accented letters lie above 127, where a signed char would be
// negative and fail the range tests. 225 is the sharp s, which stands apart from the other letters
// in code page 437.
bool IsWordLetter(unsigned char c) {
  // Letters of code page 437: a-z, A-Z and the accented letters 128-165.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 128 && c <= 165) || c == 225;
}

// The words of a phrase, description or word list entry, without the
// phrase codes ("$+2", "#", "^AJ") that are filled in for each pupil: runs
// of letters with apostrophes and hyphens inside them.
std::vector<std::string> WordsOf(std::string_view text) {
  // An apostrophe or hyphen is taken only once a word has begun, and flush strips those left at
  // its end. So "don't" stays whole, while "pupils' work" gives "pupils" and "work".
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    while (!word.empty() && (word.back() == '\'' || word.back() == '-')) word.pop_back();
    // flush runs at every character that is no part of a word, so two blanks in a row reach it
    // with nothing collected.
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '$' || c == '^') {  // a pronoun or word code: the sign and two characters
      flush();
      // Together with the loop's own ++i this passes the sign and both characters after it: in
      // "^AJ" the A and J would otherwise count as a word. A code cut short by the end of the text
      // just ends the loop.
      i += 2;
      continue;
    }
    if (IsWordLetter(c) || (!word.empty() && (c == '\'' || c == '-'))) {
      word += static_cast<char>(c);
    } else {
      flush();
    }
  }
  flush();
  return words;
}

// Words compared without regard to the case of a-z.
std::string Folded(std::string_view word) { return LowerLetters(word); }

// The dictionary's view of a word: known as it is, without a final "'s",
// or part by part when it is hyphenated.
bool Known(const SpellChecker& speller, const std::string& cp437Word) {
  // The speller is asked in UTF-8. The searches below for "'s" and the hyphen still work on bytes,
  // since UTF-8 uses no ASCII byte inside a longer character.
  const std::string word = Cp437TextToUtf8(cp437Word);
  if (speller.knows(word)) return true;
  if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0 && speller.knows(word.substr(0, word.size() - 2)))
    return true;
  if (word.find('-') == std::string::npos) return false;
  // Every part must be known by itself: "well-known" asks for "well" and "known". Empty parts, as
  // between two hyphens, are passed over. Each round moves `from` beyond the hyphen or the end, so
  // the loop ends even when the word closes with a hyphen.
  size_t from = 0;
  while (from <= word.size()) {
    size_t to = word.find('-', from);
    if (to == std::string::npos) to = word.size();
    const std::string part = word.substr(from, to - from);
    if (!part.empty() && !speller.knows(part)) return false;
    from = to + 1;
  }
  return true;
}

// The words a review never reports: the names of the pupils, the school
// and the teacher.
std::set<std::string> NamesNotChecked(const Program& p) {
  // The set holds folded words, so a lookup must fold its word as well. "O'Brien" enters as
  // "o'brien", "o" and "brien".
  std::set<std::string> names;
  auto add = [&](const std::string& text) {
    for (const std::string& word : WordsOf(text)) {
      names.insert(Folded(word));
      // "O'Brien" also stands as "Brien", "Smith-Jones" as its parts.
      size_t from = 0;
      while (from < word.size()) {
        size_t to = word.find_first_of("-'", from);
        if (to == std::string::npos) to = word.size();
        if (to > from) names.insert(Folded(word.substr(from, to - from)));
        from = to + 1;
      }
    }
  };
  for (int slot = 1; slot <= kClassSlots; ++slot) {
    const Pupil& pupil = p.classList.slot(slot);
    if (pupil.empty()) continue;
    add(pupil.surname);
    add(pupil.firstName);
  }
  add(p.settings.schoolName);
  add(p.settings.teacherName);
  return names;
}

// Words split on blanks and line ends, for comparing texts word for word.
std::vector<std::string> Words(std::string_view text) {
  // Unlike WordsOf this keeps punctuation, digits and case, but not the spacing. Two texts that
  // differ only in where their lines break give equal lists.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The sentences of a composed text that begin with a small letter: at the
// start, after a full stop, question or exclamation mark and a blank, and
// after a paragraph break.
std::vector<std::string> SmallLetterStarts(std::string_view text) {
  std::vector<std::string> found;
  // True while the next character that is neither blank nor line end would begin a sentence.
  // Blanks and single line ends leave it as it is, so any number of them may follow a full stop.
  bool atStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      // Two carriage returns directly after each other count as the paragraph break; it starts a
      // sentence even when the text before it has no closing mark.
      if (c == '\r' && i > 0 && text[i - 1] == '\r') atStart = true;
      continue;
    }
    if (atStart && c >= 'a' && c <= 'z') {
      // The sentence shown runs up to and including its closing mark, or to the line end without
      // it, and is cut to kShownSentence characters with dots added.
      size_t end = text.find_first_of(".!?\r", i);
      if (end == std::string_view::npos) end = text.size();
      else if (text[end] != '\r') ++end;
      std::string sentence(text.substr(i, std::min(end - i, kShownSentence)));
      if (end - i > kShownSentence) sentence += "...";
      found.push_back(sentence);
    }
    // Whatever the character was, the start is now used up: a sentence that opens with a digit or
    // a quotation mark is not reported for the small letter behind it.
    atStart = false;
    // The mark needs a blank, a line end or the end of the text after it, so the point in "3.5"
    // starts no sentence.
    if ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\r'))
      atStart = true;
  }
  return found;
}

}  // namespace

size_t ClassReview::findings() const {
  // A pupil with two areas missing and no attendance report counts as three. missingPerArea is
  // left out because it repeats the same gaps by area, and problems are not counted as findings.
  size_t n = unusedAreas.size() + misspelt.size() + common.size() + same.size() + smallStarts.size();
  for (const Incomplete& pupil : incomplete) n += pupil.areas.size() + (pupil.noAttendance ? 1 : 0);
  return n;
}

// Works through p's loaders, so afterwards p holds the data read last rather than what it held
// before. Without a loaded speller everything but the spelling is still reviewed.
ClassReview ReviewClass(Program& p, const SpellChecker* speller) {
  ClassReview review;
  const int year = p.startup.schoolYear;
  const int areas = p.settings.areaCount;
  review.missingPerArea.assign(static_cast<size_t>(areas), 0);

  // The pupils and their records, read once.
  std::vector<int> slots;
  // Runs parallel to `slots`: records[i] belongs to the pupil in slots[i]. The records are copied
  // because each load replaces p.record.
  std::vector<PupilRecord> records;
  for (int slot = 1; slot <= kClassSlots; ++slot) {
    const Pupil& pupil = p.classList.slot(slot);
    if (pupil.empty()) continue;
    if (!LoadPupilRecord(p, slot, year)) {
      review.problems.push_back(NameOf(pupil) + ": the record could not be read");
      continue;
    }
    slots.push_back(slot);
    records.push_back(p.record);
  }
  // Counts only pupils whose record could be read. The comparisons with "all" and "more than half"
  // below use this number, so an unreadable record does not distort them.
  review.pupils = static_cast<int>(slots.size());

  // Completeness. An area no pupil has an entry in is said once for the
  // class, not for every pupil: the pupils' lists name only the areas
  // the class does write in.
  for (const PupilRecord& record : records) {
    for (int a = 1; a <= areas; ++a) {
      if (record.entry(a).count == 0) ++review.missingPerArea[static_cast<size_t>(a - 1)];
    }
  }
  // Without the test for pupils, an empty class would have 0 missing out of 0 and every area would
  // be listed as unused.
  for (int a = 1; a <= areas && review.pupils > 0; ++a) {
    if (review.missingPerArea[static_cast<size_t>(a - 1)] == review.pupils) review.unusedAreas.push_back(a);
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    ClassReview::Incomplete missing;
    missing.pupil = NameOf(p.classList.slot(slots[i]));
    for (int a = 1; a <= areas; ++a) {
      // In a class of 20, an area missing for all 20 is left to unusedAreas; one missing for 3 is
      // named in the list of each of those 3.
      if (records[i].entry(a).count == 0 && review.missingPerArea[static_cast<size_t>(a - 1)] < review.pupils) {
        missing.areas.push_back(a);
      }
    }
    missing.noAttendance = TrimBlanks(records[i].absences).empty();
    if (!missing.areas.empty() || missing.noAttendance) review.incomplete.push_back(missing);
  }

  const std::set<std::string> names = NamesNotChecked(p);
  // Adds one finding for each occurrence, so a word misspelt in two phrases is listed with both
  // places.
  auto check = [&](const std::string& text, const std::string& where) {
    if (!speller || !speller->loaded()) return;
    for (const std::string& word : WordsOf(text)) {
      if (names.count(Folded(word)) != 0 || Known(*speller, word)) continue;
      review.misspelt.push_back({word, where});
    }
  };
  review.spellingChecked = speller && speller->loaded();

  // Area by area: the phrase bank's spelling, the phrases most of the
  // class shares, texts that are the same, sentences with a small letter.
  for (int a = 1; a <= areas; ++a) {
    const std::string& area = p.settings.area(a);
    // An area whose list cannot be read is passed over entirely, including the comparison of its
    // texts and the search for small letters.
    if (!LoadPhraseList(p, a)) {
      review.problems.push_back("the phrase list of " + area + " could not be read");
      continue;
    }
    // A copy, so that the phrase texts quoted below do not depend on what p.phraseList holds by
    // then.
    const PhraseList phrases = p.phraseList;
    for (int slot = 1; slot <= kPhraseSlots; ++slot) {
      const std::string& phrase = phrases.phrase(slot);
      if (phrase.empty()) continue;
      check(phrase, area + ", phrase " + std::string(1, static_cast<char>(PhraseLetterOfSlot(slot))));
    }

    std::map<char, int> users;  // phrase letter: pupils using it
    std::map<std::vector<std::string>, std::vector<std::string>> byText;
    for (size_t i = 0; i < slots.size(); ++i) {
      const RecordEntry& entry = records[i].entry(a);
      if (entry.count == 0) continue;
      // A set, so that a pupil whose entry uses a phrase twice still counts as one user of it.
      std::set<char> used;
      for (int item = 0; item < entry.count; ++item) {
        // An entry is one string of items of kEntryItemLength characters each, and the first
        // character of an item is its phrase key. Paragraph items are no phrases and are not
        // counted.
        const char key = entry.items[static_cast<size_t>(item * kEntryItemLength)];
        if (key != kParagraphItem[0]) used.insert(key);
      }
      for (const char key : used) ++users[key];
      const Pupil& pupil = p.classList.slot(slots[i]);
      const std::string text = ComposeEntry(p, pupil, entry, 0);
      // Grouped by words, so that pupils whose texts differ only in line breaks meet under one
      // key. The names stand in class list order.
      byText[Words(text)].push_back(NameOf(pupil));
      for (const std::string& sentence : SmallLetterStarts(text)) review.smallStarts.push_back({NameOf(pupil), a, sentence});
    }
    // With a single pupil every phrase used would be shared by "more than half" of the class.
    if (review.pupils >= 2) {
      for (const auto& [key, count] : users) {
        // Doubling the count avoids rounding: of 10 pupils, 5 are not enough and 6 are; of 9, 5
        // are enough. Pupils without an entry in the area still count in the total.
        if (2 * count <= review.pupils) continue;
        const int slot = PhraseSlotOfKey(static_cast<unsigned char>(key));
        // Keys that stand for no slot of the phrase list have no text to quote.
        if (slot < 1 || slot > kPhraseSlots) continue;
        const std::string& text = phrases.phrase(slot);
        review.common.push_back({a, static_cast<char>(PhraseLetterOfSlot(slot)), count, text});
      }
    }
    for (const auto& [words, pupils] : byText) {
      // Entries that compose to no words at all are not called the same text. A group of equal
      // texts is one finding, however many pupils share it.
      if (pupils.size() >= 2 && !words.empty()) review.same.push_back({a, pupils});
    }
  }

  // The subject descriptions of every year group, and the word lists.
  if (review.spellingChecked) {
    // The string_view leaves out the terminating zero, which a loop over the array itself would
    // treat as one more code.
    for (const char code : std::string_view(kYearGroupCodes)) {
      const std::string group = ConvertYearGroup(std::string(1, code), "");
      if (!LoadSubjectDescriptions(p, group)) {
        review.problems.push_back("the subject descriptions of " + group + " could not be read");
        continue;
      }
      for (int a = 1; a <= areas; ++a) {
        // Areas count from 1 and the texts from 0. The array has 17 texts, so the area count may
        // not exceed that.
        check(p.descriptions.text[static_cast<size_t>(a - 1)], group + " description of " + p.settings.area(a));
      }
    }
    // The names must stand in the order of p.reference.words, as the same index picks both.
    const char* listNames[] = {"adverbs", "adjectives"};
    for (int list = 0; list < 2; ++list) {
      const WordList& words = p.reference.words[static_cast<size_t>(list)];
      for (int i = 1; i <= words.count; ++i) check(std::string(WordAt(words, i)), listNames[list]);
    }
  }
  return review;
}

// The area numbers in `review` are looked up in p's settings, so these must be the ones the review
// was made with.
std::string ReviewReport(const Program& p, const ClassReview& review, const std::string& dictionary) {
  std::string r;
  // Text is put together in code page 437 and converted here, once per line. A piece already in
  // UTF-8 would be converted a second time, so additions to the report should go through this in
  // code page 437.
  auto line = [&](const std::string& cp437) { r += Cp437TextToUtf8(cp437) + "\n"; };
  auto areaName = [&](int a) { return p.settings.area(a); };
  const std::string& group = p.classList.yearGroup;
  line("Review of the records of " + (group.empty() ? std::string("the class") : group) + p.startup.schoolYearText +
       (p.settings.schoolName.empty() ? "" : ", " + p.settings.schoolName) + ": " + std::to_string(review.pupils) +
       " pupils, " + std::to_string(p.settings.areaCount) + " record areas");

  line("");
  line("Completeness");
  if (!review.unusedAreas.empty()) {
    std::string text = "  No pupil has an entry in ";
    for (size_t i = 0; i < review.unusedAreas.size(); ++i) text += (i == 0 ? "" : ", ") + areaName(review.unusedAreas[i]);
    line(text);
  }
  if (review.incomplete.empty()) {
    // "other" is put in when unused areas were named just above, since the pupils' lists leave
    // those out.
    line(std::string("  Every pupil has an entry in every ") + (review.unusedAreas.empty() ? "" : "other ") +
         "area and an attendance report.");
  }
  for (const ClassReview::Incomplete& pupil : review.incomplete) {
    std::string text = "  " + pupil.pupil + ": ";
    if (!pupil.areas.empty()) {
      text += "no entry in ";
      for (size_t i = 0; i < pupil.areas.size(); ++i) text += (i == 0 ? "" : ", ") + areaName(pupil.areas[i]);
    }
    // The semicolon is needed only after a list of areas: "no entry in A, B; no attendance
    // report".
    if (pupil.noAttendance) text += std::string(pupil.areas.empty() ? "" : "; ") + "no attendance report";
    line(text);
  }
  for (size_t a = 0; a < review.missingPerArea.size(); ++a) {
    const int n = review.missingPerArea[a];
    // Areas that nobody lacks need no line, and those that everybody lacks were already named as
    // unused.
    if (n > 0 && n < review.pupils) line("  " + areaName(static_cast<int>(a) + 1) + ": " + std::to_string(n) + (n == 1 ? " pupil" : " pupils") + " without an entry");
  }

  line("");
  line("Sameness");
  if (review.common.empty() && review.same.empty()) line("  No phrase is used by more than half of the class and no two texts are the same.");
  for (const ClassReview::CommonPhrase& c : review.common) {
    line("  " + areaName(c.area) + ": phrase " + std::string(1, c.letter) + " is used by " + std::to_string(c.pupils) +
         " of " + std::to_string(review.pupils) + " pupils: \"" + c.text + "\"");
  }
  for (const ClassReview::SameText& s : review.same) {
    std::string pupils;
    // Commas between the names and "and" before the last: "A, B and C", or "A and B" for two.
    for (size_t i = 0; i < s.pupils.size(); ++i)
      pupils += (i == 0 ? "" : i + 1 == s.pupils.size() ? " and " : ", ") + s.pupils[i];
    line("  " + areaName(s.area) + ": the same text for " + pupils);
  }

  line("");
  line("Spelling (" + dictionary + ")");
  if (!review.spellingChecked) {
    line("  Not checked.");
  } else if (review.misspelt.empty()) {
    line("  Every word is known.");
  }
  // Prints nothing after "Not checked.", because ReviewClass gathers no words without a loaded
  // speller.
  for (const ClassReview::Misspelling& m : review.misspelt) line("  " + m.word + ": " + m.where);

  line("");
  line("Sentences starting with a small letter");
  if (review.smallStarts.empty()) line("  None.");
  for (const ClassReview::SmallStart& s : review.smallStarts) {
    line("  " + s.pupil + ", " + areaName(s.area) + ": \"" + s.sentence + "\"");
  }

  // Names what could not be read, so that the reader does not take silence about it for a good
  // result.
  if (!review.problems.empty()) {
    line("");
    line("Not reviewed");
    for (const std::string& problem : review.problems) line("  " + problem);
  }
  line("");
  const size_t n = review.findings();
  line(n == 0 ? std::string("Nothing found.") : std::to_string(n) + (n == 1 ? " thing" : " things") + " found.");
  return r;
}

}  // namespace pel
