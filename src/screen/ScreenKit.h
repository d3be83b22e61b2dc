#pragma once
// The drawing kit every screen is made with: the main frame, box frames,
// centred windows with their shadow, boxed titles and word-wrapped text.
// Rows and columns are 1-based.

#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenContext.h"
#include "screen/platform/VideoMemory.h"

namespace pel {

// Code page 437 characters the kit and its callers use by name.
namespace cp437 {
constexpr char kHighlightStart = '\xF4';  // 244
constexpr char kHighlightEnd = '\xF5';    // 245
constexpr char kKeyNameStart = '\xAE';    // 174, «: before a key's name in a text
constexpr char kKeyNameEnd = '\xAF';      // 175, »: after it
constexpr char kEscapeMarker = '\xD0';    // 208: what prompts return for Escape
constexpr char kShiftTabMarker = '\xD3';  // 211: what a text field returns in front after Shift+Tab
}  // namespace cp437

// The one-character text that prompts and editors return for Escape.
inline const std::string kEscapeMarker(1, cp437::kEscapeMarker);

// A key's name as the screens' texts show it: KeyName("RETURN") is
// «RETURN».
std::string KeyName(std::string_view name);

void ShowMainFrame(ScreenContext& p, int rows);
// The main frame of 25 rows with a screen's two instruction lines, the
// first at row 23 from column 3, the second at row 24 from column 4.
void ShowMainFrameWithInstructions(ScreenContext& p, std::string_view first, std::string_view second);
void DrawFrame(ScreenContext& p, int top, int left, int bottom, int right, int style);
void OpenWindow(ScreenContext& p, int height, int width, int colour);
void DrawTitle(ScreenContext& p, std::string_view text);
// mode -1: highlight markers interpreted; mode >= 0: cursor offset placed;
// mode < -1: plain printing.
void PrintWrapped(ScreenContext& p, std::string_view text, int row, int col, int width, int lastRow, int mode);
int FindLineBreak(std::string_view text, int width);

// A PrintWrapped call kept with what it left: the cells of its rectangle
// (rows `row` to `lastRow`, columns `col` to `col + width - 1`, all of
// which it writes), the cursor and the colours in force. What it leaves
// depends on nothing but the text, the rectangle, the mode, the colours it
// starts from and the screen's height, so the same call again only puts
// the kept cells back, writing just the rows that differ (moving an
// editor's highlight back and forth does not wrap the text again).
class KeptWrappedPrint {
 public:
  // As PrintWrapped; kept cells are put back when the call is the same as
  // the one kept, otherwise the text is printed and kept.
  void print(ScreenContext& p, std::string_view text, int row, int col, int width, int lastRow, int mode);

 private:
  bool sameCall(ScreenContext& p, std::string_view text, int row, int col, int width, int lastRow,
                int mode) const;
  bool kept_ = false;
  std::string text_;
  int row_ = 0, col_ = 0, width_ = 0, lastRow_ = 0, mode_ = 0, screenRows_ = 0;
  TextState before_, after_;
  int cursorRow_ = 0, cursorCol_ = 0;
  std::vector<Cell> cells_;  // the rectangle's rows one after another
};
int MessageSplitPoint(std::string_view text);
std::string NumberText(long n);
// The width of a message wrapped over three lines: the larger of b1, the
// position of the first blank at or after (length + 1) div 3 + 1, and
// MessageSplitPoint of the text after b1.
int ThreeLineSplitWidth(std::string_view text);
// The spaced title text of DrawTitle ("M A I N    M E N U").
std::string SpacedTitle(std::string_view text);

// The two-line message window: width MessageSplitPoint + 2, the message
// wrapped from row 12 at the window's first text column into two lines.
// Returns that column.
int ShowMessageWindow(ScreenContext& p, std::string_view message, int height, int colour);

// The end finder's two lines at the top left of an edit screen, bright
// while it is on.
void DrawEndFinderLines(ScreenContext& p, bool on);

}  // namespace pel
