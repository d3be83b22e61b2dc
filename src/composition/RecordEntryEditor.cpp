#include "composition/RecordEntryEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "composition/ApostropheRule.h"
#include "composition/NumbersInsertionDialog.h"
#include "composition/RecordAreaScreen.h"
#include "composition/WordInsertionDialog.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "editors/PhraseListScreen.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "rendering/PhraseLetters.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// Key names in the instruction lines stand between the key-name markers,
// characters 174 and 175, written here in octal ("\256ESCAPE\257").

bool IsParagraphItem(std::string_view item) { return !item.empty() && item.front() == kParagraphItem.front(); }

// The pupil's name as the value dialogs show it, so that a teacher adding
// a phrase to every record knows whose numbers and words are asked.
std::string PupilName(const Pupil& pupil) { return pupil.firstName + " " + pupil.surname; }

bool NeedsValueDialogs(Program& p, const std::string& phrase) {
  return phrase.find('#') != std::string::npos ||
         (phrase.find('^') != std::string::npos && !p.reference.wordListsMissing);
}

// Switches the screen to `rows`, or to 25 when the display cannot show that
// many, and loads the colour scheme again (a mode change loads the default
// palette). Returns the rows in use.
int UseScreenRows(Program& p, int rows) {
  {
    ErrorContextScope scope(p, context::kSwitchingRows);
    if (!p.machine.setScreenRows(rows)) {
      rows = 25;
      p.machine.setScreenRows(rows);
    }
  }
  ApplyColourScheme(p, 0);
  return rows;
}

// The editor's keys that open a dialog or the help viewer.
bool OpensADialog(int k) {
  switch (k) {
    case key::kCtrlH:
    case key::kCtrlW:
    case key::kCtrlE:
    case key::kCtrlA:
    case key::kCtrlF:
    case key::kCtrlI:
    case key::kCtrlO:
    case key::kCtrlN:
    case key::kCtrlS:
    case key::kPrintRequest:
      return true;
    default:
      return false;
  }
}

class EntryEditor {
 public:
  EntryEditor(Program& p, int area, int pupil, const std::string& title)
      : p_(p), area_(area), pupil_(pupil), title_(title), chosenRows_(RecordEntryRowsSetting(p)), rows_(chosenRows_) {}

  void run();

 private:
  RecordEntry& entry() { return p_.record.entry(area_); }
  int count() { return entry().count; }
  std::string item(int i) {
    return entry().items.substr(static_cast<size_t>((i - 1) * kEntryItemLength), kEntryItemLength);
  }
  bool paragraphAt(int i) { return i >= 1 && i <= count() && IsParagraphItem(item(i)); }
  // Every edit marks the record changed at once, so that whatever ends the
  // editor (a hang-up, a termination signal, a fatal error) finds it to
  // save.
  void insertItem(int i, const std::string& text) {
    entry().items.insert(static_cast<size_t>((i - 1) * kEntryItemLength), text);
    ++entry().count;
    p_.record.changed = true;
  }
  void removeItem(int i) {
    entry().items.erase(static_cast<size_t>((i - 1) * kEntryItemLength), kEntryItemLength);
    --entry().count;
    p_.record.changed = true;
  }
  bool emptyPhrase(int slot) { return p_.phraseList.phrase(slot).empty(); }

  void build();
  void refresh();
  int handleKey(int k);
  bool endsKeyLoop(int k);
  void deleteAtPosition(bool backspace);
  void choosePhrase(int k);
  void insertDirectly(int k);

  Program& p_;
  const int area_;
  const int pupil_;
  const std::string title_;
  // The rows the teacher asked for (the setting, then Ctrl+R) and the rows
  // in use, fewer when the window cannot show as many: only the choice is
  // remembered, so a session in a small window does not lose it.
  int chosenRows_;
  int rows_;
  int position_ = 1;
  std::vector<std::string> deleted_;  // the deleted-phrase stack, top last
  // The entry composed with the highlight at each edit position shown so
  // far (position 1 first) and as it was printed, kept while the entry and
  // everything else the text depends on stay as they were: moving back and
  // forth through the entry composes and wraps nothing again.
  struct Composed {
    std::string text;
    KeptWrappedPrint printed;
  };
  std::vector<Composed> composed_;
  RecordEntry entryBeforeKey_;  // the entry as it was before the key being dealt with
};

void EntryEditor::build() {
  rows_ = UseScreenRows(p_, chosenRows_);
  ShowMainFrame(p_, rows_);
  const int row = CursorRow(p_);
  Print(p_, "Use the arrow keys to select the edit position in the entry.  Type the");
  const std::string choice = "letter/number/symbol of a phrase for a choice of phrases to insert";
  if (rows_ == 25) {
    PrintAt(p_, row + 1, 4, choice + ".");
  } else {
    PrintAt(p_, row + 1, 4, choice + ", or hold");
    PrintAt(p_, row + 2, 4, "down \256ALT\257 and type the letter/number/symbol of a phrase to directly");
    std::string last = "insert it.  Press \256ESCAPE\257 when you have finished.";
    if (rows_ == 50) last += "  Pressing \256DELETE\257 will";
    PrintAt(p_, row + 3, 4, last);
    if (rows_ == 50) {
      PrintAt(p_, row + 4, 4, "delete the highlighted phrase, and then \256INSERT\257 will replace the last one");
      PrintAt(p_, row + 5, 4, "to be deleted.  You may have up to 12 phrases in any record area.");
    }
  }
  DrawTitle(p_, title_);
  PrintAt(p_, 5, 4, TitleUpperCase(p_.settings.area(area_)));
}

void EntryEditor::refresh() {
  const int n = count();
  std::string phrases;
  if (n > 0) phrases = "(" + NumberText(n) + (n == 1 ? " phrase)" : " phrases)");
  const int column = 4 + static_cast<int>(p_.settings.area(area_).size()) + 2;
  SetColour(p_, colour::kWhite, colour::kBlack);
  if (column <= 78) {
    phrases.resize(static_cast<size_t>(78 - column + 1), ' ');
    PrintAt(p_, 5, column, phrases);
  }
  const int lastRow = rows_ == 43 ? 38 : rows_ == 50 ? 43 : 22;
  if (composed_.size() < static_cast<size_t>(position_)) composed_.resize(static_cast<size_t>(position_));
  Composed& shown = composed_[static_cast<size_t>(position_ - 1)];
  if (shown.text.empty()) shown.text = ComposeEntry(p_, p_.classList.slot(pupil_), entry(), position_);
  shown.printed.print(p_, shown.text, 7, 3, 76, lastRow, -1);
}

void EntryEditor::deleteAtPosition(bool backspace) {
  const std::string removed = item(position_);
  if (!IsParagraphItem(removed) && !emptyPhrase(PhraseSlotOfKey(static_cast<unsigned char>(removed[0])))) {
    deleted_.push_back(removed);
  }
  removeItem(position_);
  // An entry never starts with a paragraph break nor holds two together.
  if (paragraphAt(position_) && (position_ == 1 || paragraphAt(position_ - 1))) {
    removeItem(position_);
    if (backspace && position_ > 1) --position_;
  }
  position_ = std::min(position_, count() + 1);
}

// The keys of the table; returns the key as the loop's end test is to see
// it (Alt with an empty phrase stands for the plain phrase letter).
int EntryEditor::handleKey(int k) {
  switch (k) {
    case key::kHome:
      position_ = 1;
      break;
    case key::kEnd:
      position_ = count() + 1;
      break;
    case key::kUp:
    case key::kLeft:
      if (position_ > 1) --position_;
      break;
    case key::kRight:
    case key::kDown:
      if (position_ <= count()) ++position_;
      break;
    case key::kEnter:
      if (position_ > 1 && count() < kMaxEntryItems && !paragraphAt(position_ - 1) && !paragraphAt(position_)) {
        insertItem(position_, kParagraphItem);
        ++position_;
      }
      break;
    case key::kIns:
      if (count() < kMaxEntryItems && !deleted_.empty()) {
        insertItem(position_, deleted_.back());
        deleted_.pop_back();
      }
      break;
    case key::kDel:
      if (position_ <= count()) deleteAtPosition(false);
      break;
    case key::kBackspace:
      if (position_ > 1) {
        --position_;
        deleteAtPosition(true);
      }
      break;
    case key::kCtrlR:
      chosenRows_ = chosenRows_ == 25 ? 43 : chosenRows_ == 43 ? 50 : 25;
      break;
    case key::kCtrlA:
      AskApostropheRule(p_);
      break;
    default:
      if (k >= key::kAltA && k < key::kAltA + kPhraseSlots) {
        const int slot = PhraseSlotOfKey(k);
        if (emptyPhrase(slot)) return PhraseLetterOfSlot(slot);
      }
      break;
  }
  return k;
}

bool EntryEditor::endsKeyLoop(int k) {
  if (k == key::kEscape || k == key::kCtrlR) return true;
  // A full entry takes no more phrases.
  if (count() >= kMaxEntryItems && k >= 2 && k <= key::kCtrlE) return false;
  return PhraseSlotOfKey(k) != 0;
}

void EntryEditor::choosePhrase(int k) {
  ShowMainFrame(p_, 25);
  Print(p_, "Use the arrow keys to select, or type the letter of, the phrase you wish to");
  PrintAt(p_, 24, 4, "insert and then press \256RETURN\257.  Press \256ESCAPE\257 to exit.");
  int slot = PhraseSlotOfKey(k);
  const int ending = PhraseListScreen(p_, PhraseListMode::Choose, area_, pupil_, slot);
  if (slot < 1 || slot > kPhraseSlots || emptyPhrase(slot)) return;
  if (ending == key::kEnter) {
    AddPhraseToEntry(p_, position_, area_, slot, pupil_);
  } else if (ending == key::kCtrlEnter) {
    AddPhraseToAllRecords(p_, position_, area_, slot, pupil_);
  }
}

void EntryEditor::run() {
  // Each edit marks the record changed as it is made; a record left as it
  // was found is unmarked again when the editor is left in order.
  const PupilRecord before = p_.record;
  for (bool rebuild = true;;) {
    if (rebuild) build();
    rebuild = true;
    composed_.clear();
    const ScreenKeys keys = ScreenKeys(KeyScreen::RecordEntryEditor, HelpTopic::RecordEntryEditor).about(pupil_);
    int k = 0;
    bool recompose = true;
    do {
      if (recompose) refresh();
      // Kept in one place from key to key, so that taking the entry as it
      // stands allocates nothing.
      RecordEntry& shown = entryBeforeKey_;
      shown = entry();
      const int positionBefore = position_;
      const int pressed = ReadScreenKey(p_, keys);
      k = handleKey(pressed);
      // The entry is composed and printed again only when what it shows
      // may have changed: the entry, the edit position, or anything a
      // dialog of the editor's keys (or a key served for every screen,
      // read as 0) changes or draws over it: the pupil's sex, the name
      // and apostrophe rules.
      const bool textMayDiffer = pressed == 0 || OpensADialog(pressed) || !(entry() == shown);
      if (textMayDiffer) composed_.clear();
      recompose = textMayDiffer || position_ != positionBefore;
    } while (!endsKeyLoop(k));
    if (k < key::kPrintRequest) UseScreenRows(p_, 25);
    if (k == key::kEscape) break;
    if (k == key::kCtrlR) continue;
    if (k < key::kPrintRequest) {
      choosePhrase(k);
    } else {
      const int slot = PhraseSlotOfKey(k);
      if (NeedsValueDialogs(p_, p_.phraseList.phrase(slot))) {
        UseScreenRows(p_, 25);
      } else {
        rebuild = false;
      }
      AddPhraseToEntry(p_, position_, area_, slot, pupil_);
    }
  }
  p_.settings[Setting::RecordEntryRows] = NumberText(chosenRows_);
  const PupilRecord& now = p_.record;
  if (!before.changed && now.entries == before.entries && now.recordFileName == before.recordFileName &&
      now.absences == before.absences && now.matters == before.matters) {
    p_.record.changed = false;
  }
}

}  // namespace

int RecordEntryRowsSetting(Program& p) {
  const int rows = p.settings.number(Setting::RecordEntryRows);
  return rows == 43 || rows == 50 ? rows : 25;
}

void RecordEntryEditor(Program& p, int area, int pupilSlot, const std::string& title) {
  CopyPage(p, page::kShown, page::kBehindDialog);
  // An edited list that could not be written yet is not dropped for this one.
  if (!PhraseListHeldIsSaved(p, area) || !LoadPhraseList(p, area)) return;
  EntryEditor(p, area, pupilSlot, title).run();
}

void AddPhraseToEntry(Program& p, int& position, int area, int phraseSlot, int pupilSlot) {
  RecordEntry& entry = p.record.entry(area);
  if (entry.count >= kMaxEntryItems || phraseSlot < 1 || phraseSlot > kPhraseSlots) return;
  const std::string& phrase = p.phraseList.phrase(phraseSlot);
  std::string values(8, ' ');
  if (NeedsValueDialogs(p, phrase)) {
    const Pupil& pupil = p.classList.slot(pupilSlot);
    std::string copy = phrase;
    ExpandPronounCodes(p, copy, pupil.firstName, pupil.sex);
    if (copy.find('#') != std::string::npos) {
      // The first number code's value lies in the last slot.
      const std::string numbers = NumbersInsertionDialog(p, copy, PupilName(pupil));
      values.replace(values.size() - numbers.size(), numbers.size(), numbers);
    }
    if (copy.find('^') != std::string::npos && !p.reference.wordListsMissing) {
      const std::string words = WordInsertionDialog(p, copy, PupilName(pupil));
      values.replace(0, words.size(), words);
    }
  }
  position = std::clamp(position, 1, entry.count + 1);
  entry.items.insert(static_cast<size_t>((position - 1) * kEntryItemLength),
                     std::string(1, static_cast<char>(PhraseLetterOfSlot(phraseSlot))) + values);
  ++entry.count;
  ++position;
  p.record.changed = true;  // at once: the record is saved however the editor ends
}

void AddPhraseToAllRecords(Program& p, int& position, int area, int phraseSlot, int pupilSlot) {
  SavedScreen saved(p);
  const std::string letter(1, static_cast<char>(PhraseLetterOfSlot(phraseSlot)));
  OpenWindow(p, 3, p.startup.schoolYear == 100 ? 65 : 63, colour::kBrown);
  Print(p, "Do you want to add phrase " + letter + " to all records for" + p.startup.schoolYearText + "? (Y/N)");
  if (AskChoice(p, "YN", HelpTopic::AddPhraseToAll) != "Y") return;

  saved.restore();
  OpenWindow(p, 4, 56, colour::kBrown);
  const int row = CursorRow(p);
  Print(p, "Do you want to add the phrase at the current insertion");
  PrintAt(p, row + 1, 14, "position or at the end of each entry? (C/E)");
  const std::string where = AskChoice(p, "CE", HelpTopic::AddPhrasePosition);
  if (where == kEscapeMarker) return;
  const bool atEnd = where == "E";

  saved.restore();
  OpenWindow(p, 3, 33, colour::kBrown);
  const int percentRow = CursorRow(p);
  const int percentColumn = CursorColumn(p);
  Print(p, "  0% Completed.  Please wait...");
  CopyPage(p, page::kShown, page::kProgress);
  p.machine.present();
  PupilRecord current = p.record;  // the current pupil's record, set aside

  int last = 0;
  for (int k = 1; k <= kClassSlots; ++k) {
    if (!p.classList.slot(k).empty()) last = k;
  }
  const int year = p.startup.schoolYear;
  // Every pupil's place comes from the position as the run began; the
  // current pupil's insertion moves the editor's own position only.
  const int start = position;
  auto placeIn = [&](const RecordEntry& entry) {
    return atEnd || entry.count < start - 1 ? entry.count + 1 : start;
  };
  for (int k = 1; k <= last; ++k) {
    if (p.classList.slot(k).empty()) continue;
    if (k == pupilSlot) {
      p.record = current;
      int place = placeIn(p.record.entry(area));
      const int before = p.record.entry(area).count;
      AddPhraseToEntry(p, place, area, phraseSlot, k);
      // The editor's position stays on the item it was on.
      if (p.record.entry(area).count > before && place - 1 <= position) ++position;
      current = p.record;
    } else {
      if (!LoadPupilRecord(p, k, year)) break;
      if (p.record.entry(area).count < kMaxEntryItems) {
        int place = placeIn(p.record.entry(area));
        AddPhraseToEntry(p, place, area, phraseSlot, k);
        p.record.changed = true;
      }
      CopyPage(p, page::kProgress, page::kShown);
      SavePupilRecord(p, k, year);
      // A record that could not be written stops the run, so that no
      // further records are changed unsaved.
      if (p.record.changed) break;
    }
    CopyPage(p, page::kProgress, page::kShown);
    std::string percent = NumberText(std::lround(k * 100.0 / last));
    percent.insert(0, 3 - std::min<size_t>(percent.size(), 3), ' ');
    SetColour(p, colour::kBrightWhite, colour::kBrown);
    PrintAt(p, percentRow, percentColumn, percent);
    CopyPage(p, page::kShown, page::kProgress);
    p.machine.present();  // the progress is seen while the next record is written
  }
  p.record = current;
  p.record.changed = true;
}

}  // namespace pel
