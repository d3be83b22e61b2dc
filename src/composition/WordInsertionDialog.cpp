#include "composition/WordInsertionDialog.h"

#include <algorithm>

#include "composition/NumbersInsertionDialog.h"
#include "composition/UserWordDialog.h"
#include "data/WordLists.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/PhraseCodes.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

// Key names in the instruction lines stand between the key-name markers,
// characters 174 and 175, written here in octal ("\256ESCAPE\257").

constexpr int kSearchLength = 5;
constexpr double kSearchSeconds = 3.0;
constexpr int kSearchRow = 3;
constexpr int kSearchColumn = 70;
constexpr int kSearchBlankTo = 76;
// Each column of items is 22 characters wide: letter, " - " and the word.
constexpr int kItemWidth = 22;

const WordList& ListOf(Program& p, int list) { return p.reference.words[static_cast<size_t>(list - 1)]; }
int WordCount(const WordList& words) { return std::clamp(words.count, 0, kMaxWords); }
std::string_view ListName(int list) { return list == kAdverbList ? "Adverb" : "Adjective"; }

// Where the chooser stands and what it shows.
struct Chooser {
  int list = kAdverbList;
  int page = 1;
  int item = kNoWordItem;
  int count = 0;  // words of the list shown
  int pages() const { return ChooserPageCount(count); }
  // Words on the last page.
  int lastPageWords() const { return count - (pages() - 1) * kWordsPerPage; }
  // The last item in reading order of the last page.
  int lastItemOfLastPage() const {
    const int words = lastPageWords();
    return words <= 20 ? kOwnWordItem : words + 2;
  }
  bool wordItem(int v) const { return v != kNoWordItem && v != kOwnWordItem; }
  // Enter takes the item: no word, an own word, or a word that exists.
  bool acceptable() const { return !wordItem(item) || WordNumberOfItem(page, item) <= count; }
};

void ShowSearch(Program& p, std::string_view search) {
  SetColour(p, colour::kLightCyan);
  std::string shown(search);
  shown.resize(static_cast<size_t>(kSearchBlankTo - kSearchColumn + 1), ' ');
  PrintAt(p, kSearchRow, kSearchColumn, shown);
}

// The search letters shown, blanked when the timer runs out (the next
// letter then starts a new search by its own time).
void BlankSearch(Program& p) { PrintAt(p, kSearchRow, kSearchColumn, std::string(kSearchLength, ' ')); }

void ClearSearch(Program& p) {
  p.wordChooser.search.clear();
  ShowSearch(p, "");
}

void DrawChooser(Program& p, const Chooser& c) {
  const WordList& words = ListOf(p, c.list);
  if (c.list == kAdverbList) {
    // The adjective title's frame is wider than the adverb title's.
    SetColour(p, colour::kBlack, colour::kBlack);
    for (int row = 2; row <= 4; ++row) {
      PrintAt(p, row, 20, "   ");
      PrintAt(p, row, 57, "   ");
    }
  }
  SetColour(p, colour::kLightCyan, colour::kBlack);
  PrintAt(p, 2, 3, std::string(ListName(c.list)) + "s   ");
  std::string page = "Page " + NumberText(c.page);
  page.resize(7, ' ');
  PrintAt(p, 3, 3, page);
  SetColour(p, colour::kYellow);
  PrintAt(
      p, 23, 26,
      std::string(c.list == kAdverbList ? "adverb" : "adjective") + " you want to replace the highlighted code,   ");
  DrawTitle(p, RaiseLetters(ListName(c.list)) + " INSERTION");
  for (int v = 1; v <= kLastChooserItem; ++v) {
    SetColour(p, v == c.item ? colour::kBrightWhite : colour::kWhite, colour::kBlack);
    if (v == kNoWordItem) {
      PrintAt(p, 13, 3, "\256SPACEBAR\257 - {none}");
      continue;
    }
    const int column = (v - 1) / 9;
    const int row = 12 + (v - 1) % 9 + 1;
    std::string text;
    if (v == kOwnWordItem) {
      text = "U - {user specified}";
    } else {
      text = std::string(1, static_cast<char>(v + 95)) + " - ";
      const int n = WordNumberOfItem(c.page, v);
      if (n <= c.count) text += WordAt(words, n);
    }
    text.resize(static_cast<size_t>(kItemWidth), ' ');
    PrintAt(p, row, 12 + 23 * column, text);
  }
}

// Type-ahead: Alt with a letter extends the search within three seconds
// of the last letter, and starts a new one after that.
void SearchLetter(Program& p, Chooser& c, int keyCode) {
  WordChooserState& s = p.wordChooser;
  const char letter = static_cast<char>('a' + keyCode - key::kAltA);
  const double now = p.machine.timeOfDay();
  // A clock that went back (past midnight) counts as time passed.
  if (now - s.searchTime >= kSearchSeconds || now < s.searchTime) {
    s.search = std::string(1, letter);
  } else {
    s.search += letter;
    if (s.search.size() > static_cast<size_t>(kSearchLength)) s.search.resize(kSearchLength);
  }
  s.searchTime = now;
  ShowSearch(p, s.search);
  FindWord(p, s.search, c.list, c.page, c.item);
  StopSearchTimer(p);
  StartSearchTimer(p, [&p] { BlankSearch(p); });
}

// One key of the chooser; true when it was Enter on an acceptable item.
bool HandleChooserKey(Program& p, Chooser& c, int k) {
  const int pages = c.pages();
  if (k >= 'A' && k <= 'Z') {
    c.item = k - 63;
  } else if (k == ' ' || k == key::kHome) {
    c.item = kNoWordItem;
  } else if (k == key::kUp) {
    if (c.item > 1) {
      --c.item;
    } else if (c.page > 1) {
      --c.page;
      c.item = kLastChooserItem;
    }
  } else if (k == key::kDown) {
    if (c.item < kLastChooserItem) {
      ++c.item;
    } else if (c.page < pages) {
      ++c.page;
      c.item = 1;
    }
  } else if (k == key::kLeft) {
    if (c.item > 9) {
      c.item -= 9;
    } else if (c.page > 1) {
      --c.page;
      c.item += 18;
    }
  } else if (k == key::kRight) {
    if (c.item < 19) {
      c.item += 9;
    } else if (c.page < pages) {
      ++c.page;
      c.item -= 18;
    }
  } else if (k == key::kPgUp) {
    c.page = c.page > 1 ? c.page - 1 : pages;
  } else if (k == key::kPgDn) {
    c.page = c.page < pages ? c.page + 1 : 1;
  } else if (k == key::kCtrlPgDn || k == key::kCtrlPgUp) {
    c.list = c.list == kAdverbList ? kAdjectiveList : kAdverbList;
    c.count = WordCount(ListOf(p, c.list));
    c.page = std::min(c.page, c.pages());
  } else if (k >= '1' && k <= '9') {
    c.page = std::min(k - '0', pages);
  } else if (k == '0') {
    if (pages > 9) c.page = 10;
  } else if (k == key::kCtrlHome) {
    c.page = 1;
    c.item = 1;
  } else if (k == key::kEnd) {
    c.item = c.page < pages ? kLastChooserItem : c.lastItemOfLastPage();
  } else if (k == key::kCtrlEnd) {
    c.page = pages;
    c.item = c.lastItemOfLastPage();
  } else if (k >= key::kAltA && k < key::kAltA + 26) {
    SearchLetter(p, c, k);
  } else if (const SharedKey* shared = SharedKeyOn(KeyScreen::WordChooser, k)) {
    // A dialog or help over the chooser ends the search; printing keeps it.
    const bool printing = shared->action == SharedAction::PrintListing;
    if (!printing) StopSearchTimer(p);
    ServeScreenKey(
        p, ScreenKeys(KeyScreen::WordChooser, HelpTopic::WordInsertion).printing(ListingKind::WordList, c.list, std::string(ListName(c.list))),
        k);
    if (!printing) ClearSearch(p);
  } else if (k == key::kEnter) {
    return c.acceptable();
  }
  return false;
}

// A phrase from a hand-edited list may end in a code cut short ("^A"):
// what there is of it is highlighted.
std::string HighlightCode(std::string_view copy, size_t at) {
  const size_t end = std::min(at + 3, copy.size());
  std::string shown(copy.substr(0, at));
  shown += cp437::kHighlightStart;
  shown += copy.substr(at, end - at);
  shown += cp437::kHighlightEnd;
  shown += copy.substr(end);
  return shown;
}

}  // namespace

int ChooserPageCount(int count) { return count < 1 ? 1 : (count - 1) / kWordsPerPage + 1; }

int WordNumberOfItem(int page, int item) { return page * kWordsPerPage + item - (item <= 21 ? 26 : 27); }

int FindWord(Program& p, std::string_view search, int list, int& page, int& item) {
  const WordList& words = ListOf(p, list);
  const int index = WordSearchIndex(words, search);
  const int shown = std::max(1, std::min(index, WordCount(words)));
  page = (shown - 1) / kWordsPerPage + 1;
  item = (shown - 1) % kWordsPerPage + 2;
  if (item > 21) ++item;
  return index;
}

std::string WordInsertionDialog(Program& p, std::string& copy, std::string_view pupilName) {
  WordChooserState& state = p.wordChooser;
  ShowMainFrame(p, 25);
  Print(p, "Type the letter of the");
  PrintAt(p, 24, 4, "or press \256PAGE-UP\257 or \256PAGE-DOWN\257 for more.  Then press \256RETURN\257.");
  state.search.clear();
  state.searchTime = -4;
  SetColour(p, colour::kLightCyan);
  PrintAt(p, 2, 67, "Search for");
  ShowPupilName(p, pupilName);
  std::string result;
  size_t from = 0;
  // What was typed before the chooser showed is thrown away once; keys
  // typed while it is open all count, however quickly they come (two search
  // letters arriving together over a terminal are both searched for).
  FlushKeyboard(p);
  for (int code = 1; code <= kMaxPhraseValueCodes; ++code) {
    size_t at = copy.find('^', from);
    if (at == std::string::npos) break;
    Chooser c;
    c.list = copy.compare(at + 1, 2, "AV") == 0 ? kAdverbList : kAdjectiveList;
    c.page = state.page[static_cast<size_t>(c.list - 1)];
    c.item = state.item[static_cast<size_t>(c.list - 1)];
    c.count = WordCount(ListOf(p, c.list));
    c.page = std::clamp(c.page, 1, c.pages());
    c.item = std::clamp(c.item, 1, kLastChooserItem);
    SetColour(p, colour::kWhite, colour::kBlack);
    PrintWrapped(p, HighlightCode(copy, at), 6, 3, 76, 11, -1);
    std::string value;
    while (value.empty()) {
      bool chosen = false;
      while (!chosen) {
        DrawChooser(p, c);
        chosen = HandleChooserKey(p, c, ReadRaisedKey(p));
      }
      if (c.item == kNoWordItem) {
        value = "0 ";
      } else if (c.item == kOwnWordItem) {
        value = UserWordDialog(p, c.list, ListName(c.list), c.page, c.item);
        c.count = WordCount(ListOf(p, c.list));
      } else {
        value = std::string(WordCodeAt(ListOf(p, c.list), WordNumberOfItem(c.page, c.item)));
        if (value.size() != 2) value = "0 ";  // a damaged entry of the list
      }
    }
    result += value;
    FillWordCode(p, copy, at, value, true);
    from = at;
    state.page[static_cast<size_t>(c.list - 1)] = c.page;
    state.item[static_cast<size_t>(c.list - 1)] = c.item;
  }
  StopSearchTimer(p);
  return result;
}

}  // namespace pel
