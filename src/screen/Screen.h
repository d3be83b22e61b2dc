#pragma once
// Text output on the page being written: the cursor, the colour pair in
// force, printing at the cursor, clearing and copying pages. The kit and
// every screen draw through these.

#include <string>
#include <string_view>

namespace pel {

struct ScreenContext;

int ScreenRows(ScreenContext& p);  // 25, 43 or 50
void Locate(ScreenContext& p, int row, int col);
int CursorRow(ScreenContext& p);
int CursorColumn(ScreenContext& p);
void ShowCursor(ScreenContext& p, bool visible);
void SetCursorBlock(ScreenContext& p, bool block);
// Sets the colours in force; a negative background keeps the current one.
void SetColour(ScreenContext& p, int foreground, int background = -1);
uint8_t CurrentAttribute(ScreenContext& p);
// Prints at the cursor in the colours in force; the cursor moves on, to the
// next row after column 80. Nothing is written below the last row.
void Print(ScreenContext& p, std::string_view text);
void PrintAt(ScreenContext& p, int row, int col, std::string_view text);
// Prints and moves the cursor to column 1 of the next row.
void PrintLine(ScreenContext& p, std::string_view text);
// Clears the page written in the colours in force; the cursor goes home.
void ClearScreen(ScreenContext& p);
void CopyPage(ScreenContext& p, int from, int to);
// The character and attribute of a cell of the page written.
int ScreenChar(ScreenContext& p, int row, int col);
int ScreenAttribute(ScreenContext& p, int row, int col);
std::string Repeat(char c, int count);

// The sixteen colours by their numbers (the attribute nibbles), shown
// through the colour scheme in force. Backgrounds are 0-7.
namespace colour {
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;
constexpr int kWhite = 7;
constexpr int kGrey = 8;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;
}  // namespace colour

// The pages of the video memory by what they hold.
namespace page {
constexpr int kShown = 0;            // the page shown, which the program writes
constexpr int kBehindDialog = 1;     // the screen behind a dialog or window
constexpr int kBehindHelp = 2;       // the screen behind the help viewer
constexpr int kBehindTitle = 3;      // the screen behind the title screen of Ctrl+P
constexpr int kBehindFailure = 4;    // the screen behind a failure dialog or message
constexpr int kBehindDirectory = 5;  // the screen behind the missing-directory dialog
constexpr int kListing = 5;          // the page a listing of record files is written on
constexpr int kProgress = 6;         // a progress window kept while records are changed
}  // namespace page

// A dialog's hold on the screen behind it: the shown page is copied to
// `page` when the guard is made, and copied back, with the background
// reset to black, when it goes, however the dialog is left.
class SavedScreen {
 public:
  explicit SavedScreen(ScreenContext& p, int page = page::kBehindDialog);
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  // Puts the saved screen back now (the guard still restores it at the end).
  void restore();

 private:
  ScreenContext& p_;
  int page_;
};

}  // namespace pel
