/*
 * Draws frames, shadowed windows, spaced titles and wrapped text by printing at 1-based positions
 * and, for windows, by changing video cells directly. State passes from call to call through the
 * ScreenContext: DrawFrame leaves the cursor in the first cell inside the frame, OpenWindow ends
 * with DrawFrame, and ShowMessageWindow reads that cursor column to place its text. PrintWrapped
 * asks FindLineBreak for one line at a time and keeps a highlight or a cursor offset in step as it
 * moves on. KeptWrappedPrint stores the cells, cursor and colours such a call left and puts them
 * back when the same call comes again.
 */
#include "screen/ScreenKit.h"

#include <algorithm>
#include <array>

#include "screen/Screen.h"
#include "screen/ScreenContext.h"

namespace pel {

namespace {

// A line may end after one of these, and the character stays on that line.
bool IsBreakPunctuation(char c) { return c == ',' || c == '-' || c == '/' || c == '|'; }

// Prints `count` blanks; up to a row's worth from one kept row of blanks,
// since wrapped text pads every line it prints.
void PrintBlanks(ScreenContext& p, int count) {
  static const std::string kRowOfBlanks(static_cast<size_t>(kColumns), ' ');
  if (count <= 0) return;
  if (count <= kColumns) {
    Print(p, std::string_view(kRowOfBlanks).substr(0, static_cast<size_t>(count)));
  } else {
    Print(p, Repeat(' ', count));
  }
}

}  // namespace

std::string KeyName(std::string_view name) {
  std::string text(1, cp437::kKeyNameStart);
  text += name;
  text += cp437::kKeyNameEnd;
  return text;
}

void ShowMainFrame(ScreenContext& p, int rows) {
  SetColour(p, colour::kYellow, colour::kBlack);
  const std::string horizontal = Repeat('\xCD', 78);
  PrintAt(p, 1, 1, "\xC9" + horizontal + "\xBB");
  const std::string inside = "\xBA" + Repeat(' ', 78) + "\xBA";
  for (int r = 2; r <= rows - 1; ++r) PrintAt(p, r, 1, inside);
  PrintAt(p, rows, 1, "\xC8" + horizontal + "\xBC");
  // The cursor is left in column 3 of a row chosen by screen height: 39 of 43 rows, 44 of 50, and
  // 23 for any other height.
  Locate(p, rows == 43 ? 39 : rows == 50 ? 44 : 23, 3);
}

void ShowMainFrameWithInstructions(ScreenContext& p, std::string_view first, std::string_view second) {
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, first);
  PrintAt(p, 24, 4, second);
}

// Style 2 takes the double-line characters and colour 14, style 1 the single-line ones and colour
// 7. The inside is not cleared. Callers rely on what is left behind: bright white text and the
// cursor at the first cell inside the frame.
void DrawFrame(ScreenContext& p, int top, int left, int bottom, int right, int style) {
  static constexpr std::array<std::array<char, 6>, 2> kChars = {{
      {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'},
      {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'},
  }};
  const auto& ch = kChars[style == 2 ? 1 : 0];
  SetColour(p, 7 * style);
  const std::string horizontal = Repeat(ch[1], right - left - 1);
  PrintAt(p, top, left, std::string(1, ch[0]) + horizontal + ch[2]);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    PrintAt(p, r, left, std::string(1, ch[3]));
    PrintAt(p, r, right, std::string(1, ch[3]));
  }
  PrintAt(p, bottom, left, std::string(1, ch[4]) + horizontal + ch[5]);
  SetColour(p, colour::kBrightWhite);
  Locate(p, top + 1, left + 1);
}

// The corners here are 0-based, so 1 is added wherever they go to cell, setCell or DrawFrame. With
// rowsMinusOne 24, height 4 and width 42 give top 10 and left 19, and the frame covers rows 11 to
// 14 and columns 20 to 61.
void OpenWindow(ScreenContext& p, int height, int width, int colour) {
  VideoMemory& v = p.video();
  const int r = v.rowsMinusOne();
  const int top = r / 2 - height / 2;
  const int left = 40 - width / 2;
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  const bool mono = v.monochrome();
  // This has to precede the attribute and the SetColour below, since both use the replaced colour.
  if (mono) colour = 1;
  v.scrollUp(top, left, bottom, right, 0, static_cast<uint8_t>(colour * 16 + 12));
  if (!mono) {
    auto shade = [&](int row0, int col0) {
      Cell c = v.cell(page::kShown, row0 + 1, col0 + 1);
      // The mask drops the old background before 14 is added, so attribute 7 becomes 21. Applying
      // it twice to a cell would give another value, 19 in this case.
      c.attr = static_cast<uint8_t>((c.attr & 15) + 14);
      v.setCell(page::kShown, row0 + 1, col0 + 1, c);
    };
    if (right + 1 < kColumns) {
      for (int row0 = top + 1; row0 <= bottom + 1 && row0 < v.rows(); ++row0) shade(row0, right + 1);
    }
    // This strip stops at the window's right edge, because the column loop above already reaches
    // down to bottom + 1 and shades the corner; a cell must be shaded once only.
    if (bottom + 1 < v.rows()) {
      for (int col0 = left + 1; col0 <= right && col0 < kColumns; ++col0) shade(bottom + 1, col0);
    }
  }
  // The background is set first because DrawFrame names only a foreground.
  SetColour(p, -1, colour);
  DrawFrame(p, top + 1, left + 1, bottom + 1, right + 1, 2);
}

std::string SpacedTitle(std::string_view text) {
  std::string spaced;
  for (char c : text) {
    if (c == ' ') spaced += ' ';
    spaced += c;
    spaced += ' ';
    const size_t n = spaced.size();
    // Closes the gap before an apostrophe: "L ' " becomes "L' ", so "PUPIL'S" comes out as "P U P
    // I L' S".
    if (n >= 3 && spaced[n - 2] == '\'' && spaced[n - 3] == ' ') spaced.erase(n - 3, 1);
  }
  while (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
  return spaced;
}

void DrawTitle(ScreenContext& p, std::string_view text) {
  const std::string spaced = SpacedTitle(text);
  const int length = static_cast<int>(spaced.size());
  // The text starts one column right of the frame's left side and ends one column before its right
  // side. For 18 characters h is 8, the frame spans columns 30 to 49 and the text columns 31 to
  // 48.
  const int h = (length - 1) / 2;
  DrawFrame(p, 2, 38 - h, 4, length - h + 39, 1);
  SetColour(p, colour::kBrightWhite);
  PrintAt(p, 3, 39 - h, spaced);
}

// Returns how many characters of the text the next line uses up, counting the blank or carriage
// return it ends with. For non-empty text and a width of at least 1 the result is at least 1,
// which is what lets PrintWrapped's loop finish.
int FindLineBreak(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  // One character beyond the width is searched too, so that a carriage return right after a full
  // line belongs to that line. With width 5, "HELLO\rX" gives 6; otherwise the return would make
  // an empty row of its own.
  const int look = std::min(length, width + 1);
  if (const size_t cr = text.substr(0, static_cast<size_t>(look)).find('\r'); cr != std::string_view::npos)
    return static_cast<int>(cr) + 1;
  if (length <= width) return length;
  auto at = [&](int pos) { return text[static_cast<size_t>(pos - 1)]; };
  for (int d = width; d >= 2; --d) {
    const char c = at(d);
    if (c == ' ') return d;
    if (IsBreakPunctuation(c)) {
      // Ten or more columns before the edge, punctuation is taken at once. Nearer the edge it is
      // taken only when no blank lies from two before it to three after it; otherwise the search
      // goes on leftwards.
      if (d <= width - 10) return d;
      // Keeps the positions read by at() below inside the text.
      if (d - 2 >= 1 && d + 3 <= length) {
        bool blank = false;
        for (int i = d - 2; i <= d + 3; ++i) blank = blank || at(i) == ' ';
        if (!blank) return d;
      }
    }
  }
  // With no place to break, the text is cut at the full width.
  return width;
}

void PrintWrapped(ScreenContext& p, std::string_view textIn, int row, int col, int width, int lastRow, int mode) {
  // A rectangle narrower than one column would never use the text up.
  width = std::max(width, 1);
  // A copy, because the highlight markers are cut out of it. The views taken below point into this
  // copy, so it must not change once the loop has begun.
  std::string text(textIn);
  Locate(p, row, col);
  ShowCursor(p, false);
  // Highlight positions, 1-based in the remaining text; 0 when absent.
  int highlightStart = 0;
  int highlightEnd = 0;
  if (mode == -1) {
    // Only the first marker of each kind is interpreted. The start marker is removed before the
    // end marker is looked for, so with the start marker before C and the end marker before E in
    // ABCDE, the positions come out as 3 and 5.
    if (auto pos = text.find(cp437::kHighlightStart); pos != std::string::npos) {
      text.erase(pos, 1);
      highlightStart = static_cast<int>(pos) + 1;
    }
    if (auto pos = text.find(cp437::kHighlightEnd); pos != std::string::npos) {
      text.erase(pos, 1);
      highlightEnd = static_cast<int>(pos) + 1;
    }
  }
  int offset = mode;  // the cursor offset still to place
  bool placed = mode < 0;
  int finalRow = row;
  int finalCol = col;
  int current = row;
  std::string_view rest = text;
  // While a cursor offset is still to be placed the loop runs on below lastRow, measuring lines
  // without printing them.
  while (!rest.empty() && (current <= lastRow || !placed)) {
    const int pBreak = FindLineBreak(rest, width);
    int lineLength = pBreak;
    // The carriage return counts as used up but is not printed.
    if (pBreak >= 1 && rest[static_cast<size_t>(pBreak - 1)] == '\r') lineLength = pBreak - 1;
    const std::string_view line = rest.substr(0, static_cast<size_t>(lineLength));
    std::string_view next = rest.substr(static_cast<size_t>(pBreak));
    int dropped = 0;
    while (!next.empty() && next.front() == ' ') {
      next.remove_prefix(1);
      ++dropped;
    }
    if (!placed) {
      // An offset equal to the line's length belongs to the next row, unless the text ends here;
      // then the cursor stands just after the last character.
      if (offset < pBreak || (offset == pBreak && next.empty())) {
        finalRow = current;
        finalCol = col + offset;
        placed = true;
      } else {
        // The blanks dropped at the break count as passed. An offset among them would go negative
        // and is held at 0, the start of the next row.
        offset = std::max(offset - pBreak - dropped, 0);
      }
    }
    const bool visible = current <= lastRow;
    int printedUpTo = 0;  // characters of the line printed so far
    auto printPart = [&](int upTo) {
      if (visible && upTo > printedUpTo) {
        Print(p, line.substr(static_cast<size_t>(printedUpTo), static_cast<size_t>(upTo - printedUpTo)));
      }
      printedUpTo = std::max(printedUpTo, upTo);
    };
    if (mode == -1) {
      // Colour changes inside this line, in the order they fall.
      struct Change {
        int* position;
        int colour;
      };
      std::array<Change, 2> changes = {{{&highlightStart, 15}, {&highlightEnd, 7}}};
      // printPart only moves forward, so the changes must be handled from left to right.
      if (highlightEnd != 0 && highlightStart != 0 && highlightEnd < highlightStart) std::swap(changes[0], changes[1]);
      for (auto& change : changes) {
        int& pos = *change.position;
        // With start 4 and end 8 in a line of 10, three characters keep the old colour, four are
        // printed in 15 and the last three in 7. A position beyond this line waits for a later
        // one, and 0 marks a change as done.
        if (pos >= 1 && pos <= lineLength) {
          printPart(pos - 1);
          SetColour(p, change.colour);
          pos = 0;
        }
      }
    }
    if (visible) {
      printPart(lineLength);
      const int padding = col + width - CursorColumn(p);
      // If printing has carried the cursor to another row there is nothing to pad, and blanks
      // would land on the wrong row.
      if (CursorRow(p) == current && padding > 0) PrintBlanks(p, padding);
    }
    if (mode == -1) {
      for (int* pos : {&highlightStart, &highlightEnd}) {
        // Rebases the position to the remaining text. A change that fell on the carriage return or
        // a dropped blank takes effect at the first character of the next line.
        if (*pos != 0) *pos = std::max(*pos - pBreak - dropped, 1);
      }
    }
    rest = next;
    ++current;
    Locate(p, current, col);
  }
  // An offset never placed lies among the blanks dropped after the last
  // break (typing a blank at the end of a full line): it is the start of
  // the row after the text, which is the field's start for an empty text.
  const int rowAfterText = current;
  // Clears what earlier text may have left in the unused rows.
  for (; current <= lastRow; ++current) {
    Locate(p, current, col);
    PrintBlanks(p, width);
  }
  if (mode >= 0) {
    if (!placed) {
      finalRow = rowAfterText;
      finalCol = col;
    }
    Locate(p, finalRow, finalCol);
  }
}

bool KeptWrappedPrint::sameCall(ScreenContext& p, std::string_view text, int row, int col, int width, int lastRow,
                                int mode) const {
  // The colours are compared with those in force before the kept call, not with those it left.
  return kept_ && row == row_ && col == col_ && width == width_ && lastRow == lastRow_ && mode == mode_ &&
         p.video().rows() == screenRows_ && p.text.foreground == before_.foreground &&
         p.text.background == before_.background && text == text_;
}

void KeptWrappedPrint::print(ScreenContext& p, std::string_view text, int row, int col, int width, int lastRow,
                             int mode) {
  VideoMemory& v = p.video();
  // The rows the call writes: those of its rectangle on the screen.
  const int last = std::min(lastRow, v.rows());
  const int first = row;
  const int cellsWide = std::max(width, 1);
  // Outside these bounds the rectangle does not map onto whole runs of cells in the page, so it
  // can be neither copied nor put back.
  if (row < 1 || first > last || col < 1 || col + cellsWide - 1 > kColumns) {
    // Text that runs beyond the rectangle's rows or the screen's edge is
    // printed each time.
    kept_ = false;
    PrintWrapped(p, text, row, col, width, lastRow, mode);
    return;
  }
  const size_t rowCells = static_cast<size_t>(cellsWide);
  const int page = v.writePage();
  if (sameCall(p, text, row, col, width, lastRow, mode)) {
    for (int r = first; r <= last; ++r)
      v.setCellRun(page, r, col, cells_.data() + static_cast<size_t>(r - first) * rowCells, rowCells);
    ShowCursor(p, false);
    Locate(p, cursorRow_, cursorCol_);
    p.text = after_;
    return;
  }
  // Taken before printing, because highlights change the colours on the way.
  before_ = p.text;
  PrintWrapped(p, text, row, col, width, lastRow, mode);
  kept_ = true;
  text_.assign(text);
  row_ = row;
  col_ = col;
  width_ = width;
  lastRow_ = lastRow;
  mode_ = mode;
  screenRows_ = v.rows();
  after_ = p.text;
  cursorRow_ = CursorRow(p);
  cursorCol_ = CursorColumn(p);
  cells_.resize(static_cast<size_t>(last - first + 1) * rowCells);
  const Page& shown = v.page(page);
  for (int r = first; r <= last; ++r) {
    // Pages are stored row after row: with 80 columns, row 3 and column 5 is index 164.
    const auto from = shown.begin() + static_cast<std::ptrdiff_t>((r - 1) * kColumns + col - 1);
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowCells),
              cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r - first) * rowCells));
  }
}

// Returns the 1-based position of the first blank in the second half of the text, or 0 if there is
// none. Trailing blanks do not count towards the half. "No printer found." has 17 characters, the
// search starts at index 8 and the result is 11, which leaves "found." for the second line.
int MessageSplitPoint(std::string_view text) {
  int n = static_cast<int>(text.size());
  while (n > 0 && text[static_cast<size_t>(n - 1)] == ' ') --n;
  const size_t from = static_cast<size_t>(n / 2);  // position n div 2 + 1, 0-based
  const size_t pos = text.find(' ', from);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

std::string NumberText(long n) { return std::to_string(n); }

int ShowMessageWindow(ScreenContext& p, std::string_view message, int height, int colour) {
  const int split = MessageSplitPoint(message);
  // The 2 extra columns are the frame's sides. The split includes the blank, because FindLineBreak
  // looks for one no farther than the width.
  OpenWindow(p, height, split + 2, colour);
  const int col = CursorColumn(p);
  // Rows 12 and 13 are fixed, so height and screen must put them inside the frame. With
  // rowsMinusOne 24, a height of 4 does: its frame is on rows 11 and 14.
  PrintWrapped(p, message, 12, col, split, 13, -1);
  return col;
}

int ThreeLineSplitWidth(std::string_view text) {
  const size_t from = (text.size() + 1) / 3;  // 0-based index of position (length + 1) div 3 + 1
  const size_t blank = text.find(' ', from);
  // "aaaa bbbb cccc dddd" is searched from index 6, so b1 is 10; the rest, "cccc dddd", gives 5,
  // and the width is 10. Without a blank b1 is the whole length and the rest is empty.
  const int b1 = blank == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(blank) + 1;
  const int b2 = MessageSplitPoint(text.substr(static_cast<size_t>(std::min<int>(b1, static_cast<int>(text.size())))));
  return std::max(b1, b2);
}

void DrawEndFinderLines(ScreenContext& p, bool on) {
  SetColour(p, on ? colour::kLightCyan : colour::kGrey);
  PrintAt(p, 2, 3, "Automatic End");
  // "On " is padded to three characters so that it overwrites all of "Off".
  PrintAt(p, 3, 3, std::string("Finder Is ") + (on ? "On " : "Off"));
}

}  // namespace pel
