/*
 * Writes every listing line by line to a PrinterOutput, with the text taken from the Program
 * behind it. PrintListingOfKind picks the function for a kind; that function prints a title and
 * then goes through its slots, areas or rows while out.ok() holds. Phrase lists and subject
 * descriptions have one place each in Program, so the Hold functions save unwritten edits there
 * before another set is loaded over them. Where a load fails, the listing goes on with what it
 * has, or stops, and says on paper that it is incomplete.
 */
#include "printing/Listings.h"

#include <algorithm>

#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "data/WordLists.h"
#include "printing/PrinterOutput.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "rendering/PhraseLetters.h"
#include "screen/ErrorHandling.h"
#include "screen/Screen.h"
#include "screen/Text.h"

namespace pel {

namespace {

constexpr int kWordColumnWidth = 19;
const char* const kIncomplete = "This printout is incomplete due to disk accessing problems.";

Program& P(PrinterOutput& out) { return out.program(); }

// The text padded with blanks so that the next character falls in `column`
// (1-based); unchanged when it already reaches that column.
std::string PadToColumn(std::string text, int column) {
  // Column 38 needs 37 characters before it, so "Name" with its 4 gets 33 blanks.
  const int length = static_cast<int>(text.size());
  text += Repeat(' ', std::max(column - 1 - length, 0));
  return text;
}

// "12/05/1979" style: ddmmyy with the century 19 for the years 80-99 and 20
// for 00-79.
std::string PrintedDate(const std::string& ddmmyy) {
  // Text of any other length, an empty one included, is not taken apart and comes back as it is.
  if (ddmmyy.size() != 6) return ddmmyy;
  const std::string year = ddmmyy.substr(4, 2);
  // Comparing two-digit strings gives the same order as comparing their numbers.
  const std::string century = year >= "80" ? "19" : "20";
  return ddmmyy.substr(0, 2) + "/" + ddmmyy.substr(2, 2) + "/" + century + year;
}

// The items lie end to end in one string, so item i starts at i * kEntryItemLength and its first
// character tells a paragraph item from a phrase. An entry of paragraph items alone therefore
// holds no phrase, and a count beyond the end of the string is harmless.
bool HoldsAPhrase(const RecordEntry& entry) {
  for (int i = 0; i < entry.count; ++i) {
    const size_t at = static_cast<size_t>(i) * kEntryItemLength;
    if (at < entry.items.size() && entry.items[at] != kParagraphItem[0]) return true;
  }
  return false;
}

// "Phrase K is unused." / "Phrases K, L and # are unused." / "No phrases
// are unused."
std::string UnusedPhrasesLine(const std::string& letters) {
  if (letters.empty()) return "No phrases are unused.";
  if (letters.size() == 1) return "Phrase " + letters + " is unused.";
  std::string line = "Phrases ";
  // Stops before the last letter, which "and" introduces: two letters give "Phrases K and L are
  // unused." without a comma.
  for (size_t i = 0; i + 1 < letters.size(); ++i) {
    if (i > 0) line += ", ";
    line += letters[i];
  }
  line += " and ";
  line += letters.back();
  return line + " are unused.";
}

// The phrase list of an area, loaded for printing. A list edited and not
// yet written is saved before another takes its place (the loads leave the
// printer's error situation as they found it). False when it cannot be
// loaded.
bool HoldPhraseList(Program& p, int area) {
  // Loading the area already held needs no save, since no other list takes its place.
  if (p.phraseList.changed && p.phraseList.area && *p.phraseList.area != area) SavePhraseList(p, *p.phraseList.area);
  return LoadPhraseList(p, area);
}

// The same for the subject descriptions of a year group.
bool HoldSubjectDescriptions(Program& p, const std::string& yearGroup) {
  if (p.descriptions.changed && p.descriptions.yearGroup != yearGroup) {
    SaveSubjectDescriptions(p, p.descriptions.yearGroup);
  }
  return LoadSubjectDescriptions(p, yearGroup);
}

}  // namespace

void PrintClassList(PrinterOutput& out) {
  Program& p = P(out);
  // A date starts in column 39 and takes ten characters, up to column 48, so narrower pages leave
  // the dates and their heading out.
  const bool dates = p.settings.number(Setting::PageWidth) > 50;
  out.line("  CLASS LIST");
  out.line();
  out.line("Current school year is" + p.startup.schoolYearText);
  out.line();
  if (p.classList.slot(1).empty()) {
    out.line("The class list is unstarted.");
    return;
  }
  out.line(PadToColumn("Name", 38) + (dates ? "Date of Birth" : ""));
  out.line();
  for (int n = 1; n <= kClassSlots && out.ok(); ++n) {
    const Pupil& pupil = p.classList.slot(n);
    // The first empty slot ends the list; a pupil in a slot after it would not be printed.
    if (pupil.empty()) break;
    // Each name is set in by one blank, so the dates begin one column to the right of their
    // heading too.
    std::string text = PadToColumn(" " + pupil.firstName + " " + pupil.surname, 39);
    if (dates && !pupil.dateOfBirth.empty()) text += PrintedDate(pupil.dateOfBirth);
    out.line(text);
  }
}

void PrintPhraseList(PrinterOutput& out, int area) {
  Program& p = P(out);
  out.line("  PHRASE LIST");
  out.line();
  PrintWrappedLine(out, "Record Area is " + p.settings.area(area));
  out.line();
  if (!HoldPhraseList(p, area)) {  // the screen's own list is normally held already
    PrintWrappedLine(out, kIncomplete);
    return;
  }
  std::string unused;
  for (int slot = 1; slot <= kPhraseSlots && out.ok(); ++slot) {
    const std::string& phrase = p.phraseList.phrase(slot);
    const char letter = static_cast<char>(PhraseLetterOfSlot(slot));
    if (phrase.empty()) {
      unused += letter;
      continue;
    }
    PrintWrappedLine(out, std::string(1, letter) + " - " + phrase);
    out.line();
  }
  // After a failed send the loop has ended early and `unused` covers only part of the slots.
  if (out.ok()) PrintWrappedLine(out, UnusedPhrasesLine(unused));
}

void PrintPupilRecord(PrinterOutput& out, int slot, const std::string& name, bool withDescriptions) {
  Program& p = P(out);
  out.line("  " + TitleUpperCase(name));
  bool incomplete = false;
  const bool recordLoaded = LoadPupilRecord(p, slot, p.startup.schoolYear);
  if (!recordLoaded) {
    incomplete = true;
  } else {
    // Missing descriptions do not cost the pupil's record: it is printed without them and the note
    // at the end tells of the gap.
    if (withDescriptions && !HoldSubjectDescriptions(p, p.classList.yearGroup)) {
      withDescriptions = false;
      incomplete = true;
    }
    const Pupil& pupil = p.classList.slot(slot);
    bool printedAny = false;
    for (int area = 1; area <= p.settings.areaCount && out.ok(); ++area) {
      const RecordEntry& entry = p.record.entry(area);
      // Tested before the phrase list is loaded, so that areas without phrases cause no disk
      // access and cannot make the printout incomplete.
      if (!HoldsAPhrase(entry)) continue;
      // Loaded anew for each area, ahead of composing its entry; one list that fails leaves out
      // its own area only.
      if (!HoldPhraseList(p, area)) {
        incomplete = true;
        continue;
      }
      const std::string text = ComposeEntry(p, pupil, entry, 0);
      if (text.empty()) continue;
      printedAny = true;
      out.line();
      out.line();
      PrintWrappedLine(out, RaiseLetters(p.settings.area(area)));
      // Areas count from 1, the descriptions from 0.
      const std::string& description = p.descriptions.text[static_cast<size_t>(area - 1)];
      if (withDescriptions && !description.empty()) {
        out.line();
        PrintWrappedLine(out, description);
      }
      out.line();
      PrintWrappedLine(out, text);
    }
    // "Unstarted" is claimed only when everything could be loaded; after a failed load the
    // incomplete note is printed instead.
    if (!incomplete && !printedAny && out.ok()) {
      out.line();
      out.line("This record is currently unstarted.");
      return;
    }
  }
  if (incomplete && out.ok()) {
    out.line();
    PrintWrappedLine(out, kIncomplete);
  }
}

// Words run down the columns, not across. With PageWidth 80 there are 80 / 19 = 4 columns; 10
// words give rows = 2 and longer = 2, so the columns hold 3, 3, 2 and 2 words. The printed rows
// are then words 1 4 7 9, 2 5 8 10 and 3 6.
void PrintWordList(PrinterOutput& out, int list, const std::string& word) {
  Program& p = P(out);
  out.line("  " + RaiseLetters(word) + "S");
  // Any other list number prints the title alone; the check also keeps the index list - 1 within 0
  // and 1, provided the two constants are 1 and 2.
  if (list != kAdverbList && list != kAdjectiveList) return;
  const WordList& words = p.reference.words[static_cast<size_t>(list - 1)];
  const int n = words.count;
  const int columns = std::max(p.settings.number(Setting::PageWidth) / kWordColumnWidth, 1);
  const int rows = n / columns;
  const int longer = n - columns * rows;  // the first columns hold one word more
  // In the example of 10 words the columns start at indexes 0, 3, 6 and 8.
  auto firstOfColumn = [&](int column) {  // 0-based column, 0-based word index
    return column <= longer ? column * (rows + 1) : longer * (rows + 1) + (column - longer) * rows;
  };
  for (int row = 0; row <= rows && out.ok(); ++row) {
    const int used = row < rows ? columns : longer;
    // Without a remainder there is no extra row; an empty list stops here at row 0.
    if (used == 0) break;
    std::string text;
    for (int column = 0; column < used; ++column) {
      if (column > 0) {
        text = PadToColumn(text, column * kWordColumnWidth + 1);
        // A word that fills its column gets one blank, so that it does not run into the next. The
        // text holds at least 19 characters here, so back() has one to read.
        if (text.back() != ' ') text += ' ';
      }
      // The index counts from 0 and WordAt is asked from 1, hence the + 1.
      text += std::string(WordAt(words, firstOfColumn(column) + row + 1));
    }
    out.line(text);
  }
}

void PrintRecordAreas(PrinterOutput& out) {
  Program& p = P(out);
  out.line("  RECORD AREAS");
  out.line();
  for (int area = 1; area <= p.settings.areaCount && out.ok(); ++area) PrintWrappedLine(out, p.settings.area(area));
}

void PrintSubjectDescriptions(PrinterOutput& out, const std::string& yearGroup) {
  Program& p = P(out);
  out.line("  SUBJECT DESCRIPTIONS LIST");
  out.line();
  out.line("Year group is " + yearGroup);
  if (!HoldSubjectDescriptions(p, yearGroup)) {  // the editor's own set is normally held already
    out.line();
    PrintWrappedLine(out, kIncomplete);
    return;
  }
  bool any = false;
  for (int area = 1; area <= p.settings.areaCount && out.ok(); ++area) {
    const std::string& description = p.descriptions.text[static_cast<size_t>(area - 1)];
    if (description.empty()) continue;
    any = true;
    out.line();
    out.line();
    PrintWrappedLine(out, RaiseLetters(p.settings.area(area)));
    out.line();
    PrintWrappedLine(out, description);
  }
  // After a failed send `any` may be false merely because the loop stopped early.
  if (!any && out.ok()) {
    out.line();
    PrintWrappedLine(out, "There are currently no subject descriptions.");
  }
}

// `context` is the area for a phrase list, the slot for a pupil's record and the list number for
// words; `contextText` is the pupil's name, the word or the year group. The class list and the
// record areas use neither.
void PrintListingOfKind(PrinterOutput& out, ListingKind kind, int context, const std::string& contextText) {
  switch (kind) {
    case ListingKind::ClassList: PrintClassList(out); break;
    case ListingKind::PhraseList: PrintPhraseList(out, context); break;
    case ListingKind::PupilRecord: PrintPupilRecord(out, context, contextText, false); break;
    case ListingKind::PupilRecordWithDescriptions: PrintPupilRecord(out, context, contextText, true); break;
    case ListingKind::WordList: PrintWordList(out, context, contextText); break;
    case ListingKind::RecordAreas: PrintRecordAreas(out); break;
    case ListingKind::SubjectDescriptions: PrintSubjectDescriptions(out, contextText); break;
  }
}

}  // namespace pel
