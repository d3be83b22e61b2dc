/*
 * Puts the file guard's questions on the screen and turns the key pressed into a FileAnswer.
 * AskFileDialog picks the dialog by the kind of question; the dialogs draw a red window, wait for
 * a key and mostly put the old screen back through a SavedScreen. Go lets the file step carry on,
 * Stop gives it up, and Exit comes only from the corrupted file dialog.
 */
#include "shell/FileDialogs.h"

#include <algorithm>

#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

FileAnswer CreateDirectoryDialog(Program& p, const std::string& directory) {
  SavedScreen saved(p, page::kBehindDirectory);
  OpenWindow(p, 5, 60, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  The program cannot continue due to the absence of");
  PrintAt(p, row + 1, 12, "the directory " + DirectoryName(directory) + " on the current drive.");
  PrintAt(p, row + 2, 12, "Press C to create the directory or A to abort. (C/A)");
  p.machine.beep();
  // Only C leads to Go; whatever else AskChoice returns counts as Stop.
  return AskChoice(p, "CA", HelpTopic::MissingDirectory) == "C" ? FileAnswer::Go : FileAnswer::Stop;
}

FileAnswer CorruptedFileDialog(Program& p, const std::string& name, const std::string& directory) {
  SavedScreen saved(p);
  // The window is 55 wide, wider when the first line needs it (a long
  // file name such as DESCRPRN.DAT): it stays centred and its lines start
  // together at its first text column.
  const std::string first = "Sorry!  The file " + name + " in the directory " + DirectoryName(directory);
  constexpr int kWidth = 55;
  constexpr int kFrameColumns = 2;
  // The two extra columns are for the frame. DESCRPRN.DAT in a directory whose name has 8
  // characters makes a line of 17 + 12 + 18 + 8 = 55, so the window is 57 wide; shorter lines keep
  // 55, and kColumns is the limit.
  OpenWindow(p, 6, std::clamp(static_cast<int>(first.size()) + kFrameColumns, kWidth, kColumns), colour::kRed);
  const int row = CursorRow(p);
  // Read after the window opens, because its first text column moves with the width.
  const int column = CursorColumn(p);
  Print(p, first);
  PrintAt(p, row + 1, column, "has become corrupted.  Press D to discard the file");
  PrintAt(p, row + 2, column, "and create a new empty one, or E to exit the program");
  PrintAt(p, row + 3, column, "and attempt to repair its structure yourself. (D/E)");
  // Escape discards as D does.
  return AskChoice(p, "DE", HelpTopic::CorruptedFile) == "E" ? FileAnswer::Exit : FileAnswer::Go;
}

void ReadOnlyFileDialog(Program& p, const std::string& name, const std::string& directory) {
  SavedScreen saved(p, page::kBehindFailure);
  OpenWindow(p, 5, 57, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  The file " + name + " in the directory " + DirectoryName(directory));
  PrintAt(p, row + 1, 14, "has the read-only attribute set and cannot be updated.");
  Locate(p, row + 2, 14);
  WaitForSpacebar(p, HelpTopic::ReadOnlyFile, true, true);
}

// Saves no screen itself, unlike the other dialogs; the caller prepares what lies behind the
// window.
void NoDiskSpaceWindow(Program& p, const std::string& name, const std::string& drive) {
  OpenWindow(p, 5, 52, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  Drive " + drive + " has insufficient free disk space");
  PrintAt(p, row + 1, 16, "for the file " + name + " to be saved on it.");
  Locate(p, row + 2, 16);
  WaitForSpacebar(p, HelpTopic::NoDiskSpace, true, true);
  SetColour(p, -1, colour::kBlack);
}

void HomeTakenDialog(Program& p, const FileQuestion& q) {
  SavedScreen saved(p, 4);
  OpenWindow(p, 6, 60, colour::kRed);
  const int row = CursorRow(p);
  const int column = CursorColumn(p);
  PrintWrapped(p, FileQuestionText(q), row, column, 58, row + 2, -1);
  Locate(p, row + 3, column);
  WaitForSpacebar(p, HelpTopic::HomeInUse, true, true);
}

}  // namespace

FileAnswer AskFileDialog(Program& p, const FileQuestion& q) {
  switch (q.kind) {
    case FileQuestionKind::CreateDirectory:
      return CreateDirectoryDialog(p, q.directory);
    case FileQuestionKind::DiskProblem:
      // R means try again, so it becomes Go, and any other answer gives the step up.
      return DiskProblemDialog(p, q.consequence, q.drive) == "R" ? FileAnswer::Go : FileAnswer::Stop;
    case FileQuestionKind::Corrupted:
      return CorruptedFileDialog(p, q.name, q.directory);
    case FileQuestionKind::ReadOnly:
      ReadOnlyFileDialog(p, q.name, q.directory);
      return FileAnswer::Stop;
    case FileQuestionKind::HomeTaken:
      HomeTakenDialog(p, q);
      return FileAnswer::Stop;
    case FileQuestionKind::NoDiskSpace:
      // Over a screen in use, SavedScreen brings that screen back afterwards. Otherwise the page
      // kept behind dialogs is copied to the shown page first, and the window opens over that.
      if (q.overScreen) {
        SavedScreen screen(p, page::kBehindFailure);
        NoDiskSpaceWindow(p, q.name, q.drive);
      } else {
        CopyPage(p, page::kBehindDialog, page::kShown);
        NoDiskSpaceWindow(p, q.name, q.drive);
      }
      return FileAnswer::Stop;
  }
  // Reached only by a kind without a case; Stop keeps the file step from going ahead unasked.
  return FileAnswer::Stop;
}

}  // namespace pel
