#include "help/HelpViewer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/FileGuard.h"
#include "help/Help.h"
#include "help/PrintScreenNote.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/SystemInfo.h"

namespace pel {

namespace {

constexpr int kShownLines = 13;

// The help file opened through DOS: every read runs under the help file's
// error situation, so a failing disk ends in the failure message rather
// than in the end of the program.
class DosHelpBytes : public HelpBytes {
 public:
  DosHelpBytes(Program& p, int handle) : p_(p), handle_(handle) {}

  int64_t length() override {
    if (!known_) {
      const ErrorContextScope reading(p_, context::kOpeningHelp);
      int64_t bytes = 0;
      if (Attempt(p_, [&] { return p_.dos.length(handle_, bytes); })) length_ = bytes;
      known_ = true;
    }
    return length_;
  }

  bool read(int64_t position, size_t count, std::string& bytes) override {
    const ErrorContextScope reading(p_, context::kOpeningHelp);
    // DosFiles counts byte positions from 0.
    return Attempt(p_, [&] { return p_.dos.readAt(handle_, position - 1, count, bytes); }) &&
           bytes.size() == count;
  }

 private:
  Program& p_;
  int handle_;
  bool known_ = false;
  int64_t length_ = 0;
};

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

// The PELDIR directory as a directory text that a file name can follow.
std::string PeldirDirectory() {
  std::string dir = EnvironmentValue("PELDIR");
  if (dir.empty()) return dir;
  if (dir.front() == '/') {
    if (dir.back() != '/') dir += '/';
  } else if (dir.back() != '\\' && dir.back() != ':') {
    dir += '\\';
  }
  return dir;
}

bool OpenAndView(Program& p, const std::string& path, HelpTopic topic, std::string_view choice) {
  const ErrorContextScope opening(p, context::kOpeningHelp);
  int handle = -1;
  if (!Attempt(p, [&] { return p.dos.open(path, OpenMode::Read, handle); })) return false;
  DosHelpBytes bytes(p, handle);
  const bool shown = RunHelpViewer(p, bytes, topic, choice);
  p.dos.close(handle);
  return shown;
}

// Looks for the help file in the help directory, then in the places not
// yet tried (start drive, current directory, PELDIR, the data installed
// with the program), and shows the topic
// from the first place that has it. The place found and the marks last for
// the run, so a later call looks where the file was found and never
// searches a place twice.
bool FindAndShow(Program& p, HelpTopic topic, std::string_view choice) {
  HelpState& h = p.help;
  const std::string name(help::kFileName);
  for (;;) {
    std::string directory = h.directory;
    const ProbeResult probe = ProbeFile(p, FileKind::HelpRead, directory, name);
    if (probe.directoryFound && probe.hasData) return OpenAndView(p, directory + name, topic, choice);
    // The drive could not be reached, or the file is there and cannot be
    // read: stop here.
    if (probe.verdict != ProbeResult::Verdict::GoAhead) return false;
    if (h.directory.empty()) h.triedCurrentDirectory = true;
    if (!h.triedStartDrive) {
      h.triedStartDrive = true;
      h.directory = p.startup.startDrive;
    } else if (!h.triedCurrentDirectory) {
      h.triedCurrentDirectory = true;
      h.directory.clear();
    } else if (!h.triedPeldir && !PeldirDirectory().empty()) {
      h.triedPeldir = true;
      h.directory = PeldirDirectory();
    } else if (!h.triedInstalledData && !p.startup.installedData.empty()) {
      // Last, the help file installed with the program.
      h.triedPeldir = true;
      h.triedInstalledData = true;
      h.directory = p.startup.installedData;
    } else {
      h.triedPeldir = true;
      return false;
    }
  }
}

// The topics of whole screens (the main menu to the word insertion
// screen, the subject description areas, the formatting style screens and
// the shared key topics): the failure message is shown over that screen.
// Other topics serve a dialog, and the message replaces the dialog with the
// screen behind it.
bool ServesWholeScreen(HelpTopic topic) {
  auto within = [&](HelpTopic first, HelpTopic last) {
    return TopicNumber(topic) >= TopicNumber(first) && TopicNumber(topic) <= TopicNumber(last);
  };
  return within(HelpTopic::MainMenu, HelpTopic::WordInsertion) || topic == HelpTopic::ChoiceDialogKeys ||
         topic == HelpTopic::FieldEditorKeys || within(HelpTopic::SubjectDescriptionAreas, HelpTopic::CustomStyleSettings);
}

void ShowFailure(Program& p, HelpTopic topic) {
  if (!ServesWholeScreen(topic)) CopyPage(p, page::kBehindDialog, page::kShown);
  OpenWindow(p, 4, 31, colour::kRed);
  const int row = CursorRow(p);
  Print(p, "Unable to access help file!");
  Locate(p, row + 1, 27);
  WaitForSpacebar(p, HelpTopic::None, true, true);
}

}  // namespace

bool RunHelpViewer(Program& p, HelpBytes& file, HelpTopic topic, std::string_view choice) {
  HelpView view;
  if (LoadHelpTopic(file, TopicNumber(topic), choice, view) != HelpFault::None) return false;

  if (KeepsScreenBehind(topic)) CopyPage(p, page::kBehindDialog, page::kShown);
  OpenWindow(p, 17, 76, colour::kGreen);
  const int r = CursorRow(p);
  SetColour(p, colour::kYellow);
  PrintAt(p, r + 13, 3, "\xC7" + Repeat('\xC4', 74) + "\xB6");

  const int t = view.textLines;
  const int k = view.keyLines;
  const std::string blank(static_cast<size_t>(help::kLineWidth), ' ');
  const uint8_t scrollFill = p.video().monochrome() ? 0x1F : 0x2F;

  bool inKeys = false;
  int top = 1;
  bool shownKeys = false;
  int shownTop = INT_MIN;
  bool redrawAll = true;

  auto first = [&] { return inKeys ? t + 1 : 1; };
  auto last = [&] { return inKeys ? t + k : t; };
  auto lastTop = [&] { return last() - (kShownLines - 1); };
  auto drawLine = [&](int offset) {
    const int n = top + offset;
    SetColour(p, colour::kBrightWhite);
    PrintAt(p, r + offset, 4, n >= first() && n <= last() ? view.lines[static_cast<size_t>(n - 1)] : blank);
  };
  auto showSection = [&](bool keys) {
    inKeys = keys;
    top = keys ? t + 1 : 1;
  };

  for (;;) {
    // Draw: a move of one line scrolls the text with the video service and
    // writes the one new line; anything else redraws the 13 rows.
    const bool sameSection = !redrawAll && inKeys == shownKeys;
    if (sameSection && top == shownTop + 1) {
      p.video().scrollUp(r - 1, 3, r + kShownLines - 2, 75, 1, scrollFill);
      drawLine(kShownLines - 1);
    } else if (sameSection && top == shownTop - 1) {
      p.video().scrollDown(r - 1, 3, r + kShownLines - 2, 75, 1, scrollFill);
      drawLine(0);
    } else if (!sameSection || top != shownTop) {
      for (int i = 0; i < kShownLines; ++i) drawLine(i);
    }
    shownKeys = inKeys;
    shownTop = top;
    redrawAll = false;

    const bool noteShown =
        view.noteLine != 0 && view.noteLine >= std::max(top, first()) && view.noteLine <= std::min(top + 12, last());
    SetColour(p, colour::kBrightWhite);
    PrintAt(p, r + 14, 4, KeyName("RETURN") + " = Next, " + KeyName("ESCAPE") + " = Exit, I = Instructions, K = Keys");
    PrintAt(p, r + 14, 64, noteShown ? ", * = Note." : ".           ");

    // Keys typed ahead (a terminal delivers quick keys together) each count.
    const int key = ReadRaisedKey(p);
    switch (key) {
      case key::kUp:
        if (top > first()) --top;
        break;
      case key::kDown:
        if (top < lastTop()) ++top;
        break;
      case key::kEnter:
      case key::kPgDn:
        if (top < lastTop()) {
          top = std::min(top + kShownLines, lastTop());
          // A page that would start on a blank line starts one line on.
          if (key == key::kEnter && top < lastTop() && IsBlank(view.lines[static_cast<size_t>(top - 1)])) ++top;
        } else if (key == key::kEnter) {
          if (inKeys || k == 0) return true;
          showSection(true);
        }
        break;
      case key::kPgUp:
        top = std::max(top - kShownLines, first());
        break;
      case key::kHome:
        top = first();
        break;
      case key::kEnd:
        top = std::max(lastTop(), first());
        break;
      case 'I':
        showSection(false);
        break;
      case 'K':
        if (k > 0) showSection(true);
        break;
      case '*':
        if (noteShown) {
          const int answer = ShowPrintScreenNote(p, r);
          if (answer == key::kEscape) return true;
          showSection(answer == 'K');
          redrawAll = true;
        }
        break;
      case key::kEscape:
        return true;
      default:
        break;
    }
  }
}

void ShowHelp(Program& p, HelpTopic topic, std::string_view choice) {
  const int cursorRow = CursorRow(p);
  const int cursorColumn = CursorColumn(p);
  const int background = (ScreenAttribute(p, cursorRow, cursorColumn) >> 4) & 7;
  {
    SavedScreen saved(p, page::kBehindHelp);
    if (!p.help.initialised) {
      p.help.directory = p.startup.helpDirectory;
      p.help.initialised = true;
    }
    if (!FindAndShow(p, topic, choice)) ShowFailure(p, topic);
  }
  SetColour(p, p.text.foreground, background);
  Locate(p, cursorRow, cursorColumn);
}

}  // namespace pel
