/*
 * Takes a form from the first key to the finished texts. EditField opens the fields in order
 * through EditLine, which runs the key loop and reports Escape or Shift+Tab only by marker
 * characters in the text itself. After the last field the texts are checked in order; a failure
 * re-opens that field, and the teacher passes through the fields after it again before the checks
 * are repeated. Only when all pass are blanks squeezed and texts finished. Cut text lives in the
 * ScreenContext and so outlasts a single field.
 */
#include "screen/FieldEditor.h"

#include <algorithm>

#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/KeyInput.h"
#include "screen/PhraseCodes.h"
#include "screen/Screen.h"
#include "screen/ScreenContext.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

bool IsDigitKey(int k) { return k >= '0' && k <= '9'; }

// The text a key inserts into a field, or nothing for a key that inserts
// nothing. Space counts only when the text is not empty.
std::string InsertionOf(int k, bool textEmpty) {
  // In a text field EditLine uses up each key that yields text here, so codes 33 to 255 never
  // reach its command switch. A key may give two characters, so callers must go by the length of
  // the result.
  if (k == ' ') return textEmpty ? std::string() : std::string(" ");
  if (k >= 33 && k <= 255) return std::string(1, static_cast<char>(k));
  if (k >= key::kF1 && k <= key::kF12) return std::string(FKeyCodeText(k));
  switch (k) {
    case key::kCtrl2: return "\xFD";     // 253 ²
    case key::kCtrlO: return "\xF8";     // 248 °
    case key::kCtrlD: return "\xF6";     // 246 ÷
    case key::kCtrlB: return "\xE1";     // 225 ß
    case key::kCtrlM: return "\xC4\xC4";  // 196 196, a dash
    default: return {};
  }
}

// The start of the word before the cursor: at least one step left, then on
// until the character before is a blank.
int WordStart(const std::string& text, int cursor) {
  // With "one two" and cursor 7 the loop stops at 4, just behind the blank. A cursor of 0 becomes
  // -1 in the first step, which the max below puts right.
  int at = cursor;
  do {
    --at;
  } while (at > 0 && text[static_cast<size_t>(at - 1)] != ' ');
  return std::max(at, 0);
}

// Ctrl+Left and Ctrl+Backspace go to the start of the text when there is no
// earlier word to stop at.
bool NoWordBefore(const std::string& text, int cursor) {
  const auto blank = text.find(' ');
  // Looks at the first blank of the text: in "one two" with cursor 4 it is at 3, not below 4 - 1,
  // so only the first word lies before the cursor.
  return blank == std::string::npos || static_cast<int>(blank) >= cursor - 1;
}

// Where the cursor goes when it moves to the line at screen row
// cursorRow + offset of a wrapped field; the cursor itself when no line of
// the text lies on that row.
int MapToLine(const std::string& text, int width, int firstRow, int column, int cursor, int cursorRow,
              int cursorColumn, int offset) {
  const int target = cursorRow + offset;
  const int length = static_cast<int>(text.size());
  std::string_view rest = text;
  int start = 0;
  for (int lineRow = firstRow; !rest.empty(); ++lineRow) {
    const int lineBreak = FindLineBreak(rest, width);
    if (lineRow == target) {
      const int c = cursorColumn - column;
      // Keeps the screen column: a line starting at offset 9 in column 10, with the cursor in
      // column 14, gives 9 + 4 = 13.
      if (c < lineBreak) return start + c;
      const int end = start + lineBreak;
      // On a shorter line the cursor stops on its last character, because the next offset no
      // longer belongs to that line. Where the text ends with the line, it may stand behind the
      // text.
      return end < length ? end - 1 : end;
    }
    rest.remove_prefix(static_cast<size_t>(lineBreak));
    start += lineBreak;
    while (!rest.empty() && rest.front() == ' ') {
      rest.remove_prefix(1);
      ++start;
    }
  }
  return cursor;
}

void ShowDate(ScreenContext& p, const std::string& text, int row, int column, int cursor) {
  auto group = [&](size_t from, size_t count) {
    std::string g = from < text.size() ? text.substr(from, count) : std::string();
    if (g.size() < 2) g.resize(2, ' ');
    return g;
  };
  PrintAt(p, row, column, group(0, 2) + "/" + group(2, 2) + "/" + group(4, std::string::npos));
  // Skips the slashes: cursor 2 gives 3 and cursor 4 gives 6. Cursor 6 would give 9, so one is
  // taken off to stand right behind the last digit, at 8.
  Locate(p, row, column + (3 * cursor) / 2 - (cursor == 6 ? 1 : 0));
}

}  // namespace

int FormRowOffset(ScreenContext& p) {
  switch (p.video().rowsMinusOne()) {
    case 42: return 9;
    case 49: return 12;
    default: return 0;
  }
}

void EditLine(ScreenContext& p, std::string& text, int row, int column, int width, int maxLength, int lastRow,
              int neighbours, int kind, int& cursor, HelpTopic helpTopic) {
  const ErrorContextScope editing(p, context::kEditingLine);
  FlushKeyboard(p);
  width = std::max(width, 1);  // a missing width column must not stall the wrapping
  bool overwrite = kind == field::kDate;
  int length = static_cast<int>(text.size());
  // The character a failed check points at is marked on entry only.
  int markColour = colour::kBrightWhite;
  // EditField normally opens a field with the cursor at the end, so a smaller value means a failed
  // check, including -1 for an empty text.
  if (cursor < length) {
    markColour = colour::kLightGreen;
    if (cursor < 0) cursor = length;
    if (length >= maxLength) overwrite = true;
  }
  cursor = std::min(cursor, length);
  // One buffer per kind, so characters cut from a text field cannot be inserted into a number or
  // date field.
  std::string& cut = p.editor.cutBuffers[static_cast<size_t>(std::clamp(kind, 0, 3))];

  for (;;) {
    length = static_cast<int>(text.size());
    if (kind == field::kDate) {
      ShowDate(p, text, row, column, cursor);
    } else {
      PrintWrapped(p, text, row, column, width, lastRow, cursor);
    }
    // Read back after drawing, since the wrapping decides where the character offset lands on the
    // screen; the line moves below start from this place.
    const int cursorRow = CursorRow(p);
    const int cursorColumn = CursorColumn(p);
    if (cursorRow <= lastRow) {
      if (cursorColumn <= 80) {
        const std::string under(1, static_cast<char>(ScreenChar(p, cursorRow, cursorColumn)));
        SetColour(p, markColour);
        PrintAt(p, cursorRow, cursorColumn, under);
        Locate(p, cursorRow, cursorColumn);
      }
      SetCursorBlock(p, overwrite);
      ShowCursor(p, true);
      SetColour(p, colour::kBrightWhite);
    }
    markColour = colour::kBrightWhite;

    const int k = ReadKey(p, false);
    const bool inside = cursor < length;

    // The date field: Space and Tab step through the groups, or fill in
    // the leading zero of a group typed as a single digit.
    if ((k == ' ' || k == key::kTab) && kind == field::kDate &&
        (length < maxLength || (length == maxLength && overwrite && cursor < maxLength))) {
      if (overwrite && inside) {
        ++cursor;
        if (k == key::kTab && cursor % 2 == 1 && cursor < length) ++cursor;
      } else if (cursor < maxLength) {
        // At an odd cursor the zero goes in front of the digit just typed: "3" with cursor 1
        // becomes "03" with cursor 2. At an even one it starts the group.
        text.insert(static_cast<size_t>(cursor % 2 == 1 ? cursor - 1 : cursor), "0");
        ++cursor;
      }
      continue;
    }

    const std::string insertion = InsertionOf(k, text.empty());
    if (!insertion.empty()) {
      const bool minusAtOrAfter = text.find('-', static_cast<size_t>(cursor)) != std::string::npos;
      // A minus sign only ever stands first, so a second one is refused.
      const bool minusAllowed = k == '-' && cursor == 0 && maxLength == 4 &&
                                (text.empty() || text[0] != '-' || overwrite);
      if (kind == field::kText || (IsDigitKey(k) && !minusAtOrAfter) || minusAllowed) {
        const int n = static_cast<int>(insertion.size());
        int room = maxLength;
        // Characters typed over take no new room: with a maximum of 4, "1234" and cursor 1, 4 + 1
        // fits in 4 + 1. At cursor 4 there is nothing to replace, so the key is dropped.
        if (overwrite && cursor + n <= maxLength) room += n;
        // A leading minus sign does not count towards a maximum of 4, so "-1234" can be typed.
        if (maxLength == 4 && ((!text.empty() && text[0] == '-') || k == '-')) room += 1;
        if (length + n <= room) {
          const size_t replaced = overwrite ? static_cast<size_t>(std::min(n, length - cursor)) : 0;
          text.replace(static_cast<size_t>(cursor), replaced, insertion);
          cursor += n;
        }
        continue;
      }
    }

    const auto at = static_cast<size_t>(std::max(cursor, 0));
    // The cursor stays within 0 to length, which substr and erase rely on. In this switch continue
    // waits for the next key, while break ends the edit.
    switch (k) {
      case key::kBackspace:
        if (cursor > 0) {
          cut = text.substr(at - 1, 1);
          text.erase(at - 1, 1);
          --cursor;
        }
        continue;
      case key::kDel:
        if (inside) {
          cut = text.substr(at, 1);
          text.erase(at, 1);
        }
        continue;
      case key::kShiftIns:
        if (static_cast<int>(cut.size()) + length <= maxLength) {
          text.insert(at, cut);
          cursor += static_cast<int>(cut.size());
        }
        continue;
      case key::kIns:
        overwrite = !overwrite;
        continue;
      case key::kUp:
        if (cursorRow > row) cursor = MapToLine(text, width, row, column, cursor, cursorRow, cursorColumn, -1);
        continue;
      case key::kCtrlUp:
        if (cursorRow > row) {
          cursor = MapToLine(text, width, row, column, cursor, cursorRow, cursorColumn, row - cursorRow);
        }
        continue;
      case key::kLeft:
        if (cursor > 0) --cursor;
        continue;
      case key::kRight:
        if (inside) ++cursor;
        continue;
      case key::kDown:
        if (maxLength > width) cursor = MapToLine(text, width, row, column, cursor, cursorRow, cursorColumn, 1);
        continue;
      case key::kCtrlDown:
        if (maxLength > width) {
          // Tries rows from below the field upwards. MapToLine returns the cursor unchanged where
          // there is no line, so the first change is the last line of the text.
          for (int offset = lastRow - row + 3; offset >= 1; --offset) {
            const int moved = MapToLine(text, width, row, column, cursor, cursorRow, cursorColumn, offset);
            if (moved != cursor) {
              cursor = moved;
              break;
            }
          }
        }
        continue;
      case key::kHome:
        cursor = 0;
        continue;
      case key::kCtrlLeft:
        cursor = NoWordBefore(text, cursor) ? 0 : WordStart(text, cursor);
        continue;
      case key::kCtrlBackspace:
      case key::kCtrlHome: {
        const int from = k == key::kCtrlHome || NoWordBefore(text, cursor) ? 0 : WordStart(text, cursor);
        cut = text.substr(static_cast<size_t>(from), at - static_cast<size_t>(from));
        text.erase(static_cast<size_t>(from), at - static_cast<size_t>(from));
        cursor = from;
        continue;
      }
      case key::kCtrlRight: {
        const auto blank = text.find(' ', at);
        cursor = blank == std::string::npos ? length : static_cast<int>(blank) + 1;
        continue;
      }
      case key::kEnd:
        cursor = length;
        continue;
      case key::kCtrlDel:
      case key::kCtrlEnd: {
        const auto blank = k == key::kCtrlDel ? text.find(' ', at) : std::string::npos;
        // The blank goes with the word: "one two" with cursor 0 finds 3, cuts 3 - 0 + 1 = 4
        // characters and leaves "two".
        const size_t count = blank == std::string::npos ? std::string::npos : blank - at + 1;
        cut = text.substr(at, count);
        text.erase(at, count);
        continue;
      }
      case key::kEscape:
        text = kEscapeMarker;
        break;
      case key::kShiftTab:
        if ((neighbours & neighbour::kPreceding) == 0) continue;
        text.insert(text.begin(), kShiftTabMark);
        break;
      case key::kTab:
        // In the last field Tab does nothing; Enter is what completes the form.
        if ((neighbours & neighbour::kFollowing) == 0) continue;
        break;
      case key::kCtrlH:
        ShowCursor(p, false);
        p.showHelp(helpTopic, "$");
        ShowCursor(p, true);
        continue;
      case key::kEnter:
        break;
      default:
        continue;
    }
    break;
  }
  ShowCursor(p, false);
}

bool EditField(ScreenContext& p, std::vector<std::string>& fields, std::span<const FormField> form, HelpTopic topic) {
  const int count = static_cast<int>(std::min(fields.size(), form.size()));
  const int offset = FormRowOffset(p);
  auto fieldText = [&](int n) -> std::string& { return fields[static_cast<size_t>(n - 1)]; };
  auto fieldOf = [&](int n) -> const FormField& { return form[static_cast<size_t>(n - 1)]; };
  auto maximumOf = [&](int n) {
    const int maximum = fieldOf(n).maxLength;
    if (maximum >= 0) return maximum;
    // The other field's length at this moment counts: 10 characters there leave min(31 - 10, 25) =
    // 21 here, and 4 leave 25.
    const int other = -maximum;
    const int used = other <= count ? static_cast<int>(fieldText(other).size()) : 0;
    return std::min(31 - used, 25);
  };

  int n = 1;
  int cursor = count > 0 ? static_cast<int>(fieldText(1).size()) : 0;
  for (;;) {
    while (n <= count) {
      int neighbours = 0;
      if (n > 1) neighbours |= neighbour::kPreceding;
      if (n < count) neighbours |= neighbour::kFollowing;
      std::string& text = fieldText(n);
      const FormField& f = fieldOf(n);
      EditLine(p, text, f.row + offset, f.column, f.width, maximumOf(n), f.lastRow + offset, neighbours,
               static_cast<int>(f.kind), cursor, topic);
      if (text == kEscapeMarker) return false;
      if (!text.empty() && text.front() == kShiftTabMark) {
        // The mark is no part of the text and must go before the field is shown or checked again.
        text.erase(0, 1);
        n = std::max(n - 1, 1);
      } else {
        ++n;
      }
      if (n <= count) cursor = static_cast<int>(fieldText(n).size());
    }

    bool failed = false;
    for (int i = 1; i <= count && !failed; ++i) {
      if (const auto failure = CheckFieldText(p, fieldText(i), fieldOf(i).check)) {
        n = i;
        // Any position before the text means its end.
        cursor = failure->cursor < 0 ? -1 : std::min(failure->cursor, static_cast<int>(fieldText(i).size()));
        if (!failure->phraseMessage) p.machine.beep();
        failed = true;
      }
    }
    if (!failed) break;
  }

  // Squeezing first matters to the fractions: "3  1/2" must be down to one blank before
  // CreateFractions can join number and fraction. Both loops run after the checks, so their
  // results are not checked again.
  for (int i = 1; i <= count; ++i) SqueezeBlanks(fieldText(i), fieldOf(i).squeezeBlanks);
  for (int i = 1; i <= count; ++i) FinishFieldText(p, fieldText(i), fieldOf(i).finish);
  return true;
}

}  // namespace pel
