#pragma once
// Text output on the page being written: the cursor, the colour pair in
// force, printing at the cursor, clearing and copying pages. The kit and
// every screen draw through these.

#include <string>
#include <string_view>

namespace pel {

struct Program;

int ScreenRows(Program& p);  // 25, 43 or 50
void Locate(Program& p, int row, int col);
int CursorRow(Program& p);
int CursorColumn(Program& p);
void ShowCursor(Program& p, bool visible);
void SetCursorBlock(Program& p, bool block);
// Sets the colours in force; a negative background keeps the current one.
void SetColour(Program& p, int foreground, int background = -1);
uint8_t CurrentAttribute(Program& p);
// Prints at the cursor in the colours in force; the cursor moves on, to the
// next row after column 80. Nothing is written below the last row.
void Print(Program& p, std::string_view text);
void PrintAt(Program& p, int row, int col, std::string_view text);
// Prints and moves the cursor to column 1 of the next row.
void PrintLine(Program& p, std::string_view text);
// Clears the page written in the colours in force; the cursor goes home.
void ClearScreen(Program& p);
void CopyPage(Program& p, int from, int to);
// The character and attribute of a cell of the page written.
int ScreenChar(Program& p, int row, int col);
int ScreenAttribute(Program& p, int row, int col);
std::string Repeat(char c, int count);

}  // namespace pel
