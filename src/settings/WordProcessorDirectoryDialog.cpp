// The word-processor directory dialog in its two forms: the menu form
// (Ctrl+W) edits the directory in force; the repair form is opened by the
// file guard when that directory is missing or cannot be reached.

#include <string>
#include <vector>

#include "program/Program.h"
#include "screen/FieldEditor.h"
#include "screen/FormField.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/DosFiles.h"
#include "settings/OptionDialogs.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Every blank is removed from the path typed.
constexpr FormField kPathForm[] = {
    {.row = 14, .column = 16, .width = 45, .maxLength = 45, .lastRow = 14, .kind = FieldKind::Text,
     .squeezeBlanks = 0},
};

// Room for the directory in the repair window's second line, before
// ", is invalid.".
constexpr size_t kShownDirectoryRoom = 39;

void MarkDeclined(Program& p) {
  std::string& directory = p.settings[Setting::WordProcessorDirectory];
  directory.insert(directory.begin(), kDeclinedDirectoryMark);
}

// The directory typed, as the setting holds it. A directory of this system
// typed as such ("/home/me/reports", or "~/reports" below the user's home
// directory) becomes the DOS path that reaches it through the drives; one
// that no drive holds, or that is not there, is tidied as any other text
// and found invalid when a record file is written.
std::string TypedDirectory(const Program& p, const std::string& typed) {
  std::string host;
  if (typed.front() == '/') {
    host = typed;
  } else if (typed == "~" || typed.rfind("~/", 0) == 0) {
    const std::string home = DosFiles::DefaultDriveC();
    if (!home.empty()) host = home + typed.substr(1);
  }
  if (!host.empty()) {
    const std::string dos = p.dos.dosPathOf(host);
    if (!dos.empty()) return dos;
  }
  return NormaliseDirectory(typed);
}

enum class PathForm { Menu, Repair };

// The path form both forms end in. Escape leaves the setting alone from the
// menu and marks it declined for the file guard.
void EditDirectoryPath(Program& p, PathForm form, const std::string& start) {
  OpenWindow(p, 5, 52, colour::kBrown);
  Print(p, "Type the correct word processor files path below:");
  std::vector<std::string> fields = {start};
  if (!EditField(p, fields, kPathForm, HelpTopic::WordProcessorPath)) {
    if (form == PathForm::Repair) MarkDeclined(p);
    return;
  }
  p.settings[Setting::WordProcessorDirectory] = fields[0].empty() ? std::string() : TypedDirectory(p, fields[0]);
}

// The directory as the repair window names it: a directory too long for
// the window keeps its end, where the names that differ usually are.
std::string ShownDirectory(const std::string& directory) {
  if (directory.empty()) return "{none}";
  if (directory.size() <= kShownDirectoryRoom) return directory;
  return "..." + directory.substr(directory.size() - (kShownDirectoryRoom - 3));
}

}  // namespace

void WordProcessorDirectoryDialog(Program& p) {
  SavedScreen saved(p);
  EditDirectoryPath(p, PathForm::Menu, p.settings[Setting::WordProcessorDirectory]);
}

void RepairWordProcessorDirectory(Program& p) {
  SavedScreen saved(p);
  OpenWindow(p, 5, 54, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Sorry!  The current word processor files directory,");
  PrintAt(p, row + 1, 15, ShownDirectory(p.settings[Setting::WordProcessorDirectory]) + ", is invalid.");
  PrintAt(p, row + 2, 15, "Do you want to enter the correct one? (Y/N)");
  p.machine.beep();
  if (AskChoice(p, "YN", HelpTopic::InvalidWordProcessorDirectory) != "Y") {
    MarkDeclined(p);
    return;
  }
  saved.restore();
  EditDirectoryPath(p, PathForm::Repair, "C:\\");
}

}  // namespace pel
