#include "classlist/SetSchoolYearScreen.h"

// SET SCHOOL YEAR: the school years listed fifteen at a time, as a window
// over every school year the program keeps (1992-93 to 2078-79), with the
// sessions count of each year that has one.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "classlist/PupilDetailsForm.h"
#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "model/ClassList.h"
#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr int kShownYears = 15;
constexpr int kFirstListRow = 6;
constexpr int kYearColumn = 23;
constexpr int kSessionsColumn = 43;
constexpr int kSessionsWidth = 14;  // "(190 sessions)"
constexpr int kLastWindowStart = kLastSchoolYear - kShownYears + 1;

// The first year shown on opening: the year in force with, where the range
// allows, the two years after it.
int OpeningWindowStart(int year) {
  return std::clamp(std::min(year + 2, kLastSchoolYear) - (kShownYears - 1), kFirstSchoolYear, kLastWindowStart);
}

// The window moves no further than it must to show the chosen year.
int WindowStartShowing(int year, int start) {
  if (year < start) return year;
  if (year > start + kShownYears - 1) return year - (kShownYears - 1);
  return start;
}

// The earliest year in the window whose end year ends in the digit; every
// digit occurs in fifteen years in a row.
int YearEndingIn(int digit, int start) {
  for (int year = start; year < start + kShownYears; ++year) {
    if (year % 10 == digit) return year;
  }
  return start;
}

// The sessions counts beside the years. A count known in memory (the year
// whose class list is held, or one loaded or entered earlier in the run)
// is shown as it is; the other years' counts are read once from their own
// class list files, so that a count entered in an earlier run shows too.
// Looking creates nothing and reports nothing: a year without its
// directory, its file or a readable first line has no count.
class SessionsCounts {
 public:
  explicit SessionsCounts(Program& p) : p_(p) {}
  int of(int year) {
    const int known = p_.classList.sessionsOf(year);
    if (known != 0 || p_.classList.year == year) return known;
    std::optional<int>& read = fromFiles_[static_cast<size_t>(year)];
    if (!read) read = readFromFile(year);
    return *read;
  }

 private:
  int readFromFile(int year) { return SessionsInClassListFile(p_, year); }

  Program& p_;
  std::array<std::optional<int>, kLastSchoolYear + 1> fromFiles_{};
};

std::string SessionsNote(int count) {
  if (count == 0) return std::string(kSessionsWidth, ' ');
  char note[32];
  std::snprintf(note, sizeof note, "(%3d sessions)", count);
  return note;
}

void DrawYears(Program& p, SessionsCounts& sessions, int start, int chosen) {
  for (int i = 0; i < kShownYears; ++i) {
    const int year = start + i;
    SetColour(p, year == chosen ? colour::kBrightWhite : colour::kWhite);
    const int row = kFirstListRow + i;
    PrintAt(p, row, kYearColumn, " " + std::to_string(year + 1899) + "-" + std::to_string(year + 1900) + " ");
    PrintAt(p, row, kSessionsColumn, SessionsNote(sessions.of(year)));
  }
}

}  // namespace

void SetSchoolYear(Program& p) {
  const int remembered = p.startup.schoolYear;
  int chosen = std::clamp(remembered, kFirstSchoolYear, kLastSchoolYear);
  int start = OpeningWindowStart(chosen);
  SessionsCounts sessions(p);
  ShowMainFrame(p, 25);
  SetColour(p, colour::kYellow);
  PrintAt(p, 23, 3, "Use the arrow keys or type the last digit of the correct school year to make");
  PrintAt(p, 24, 4, "your choice.  Press " + KeyName("RETURN") + " to change the year or " + KeyName("ESCAPE") + " to exit.");
  DrawTitle(p, "SET SCHOOL YEAR");
  const ScreenKeys keys(KeyScreen::SetSchoolYear, HelpTopic::SetSchoolYear);
  for (;;) {
    start = WindowStartShowing(chosen, start);
    DrawYears(p, sessions, start, chosen);
    const int k = ReadScreenKey(p, keys);
    switch (k) {
      case key::kHome:
      case key::kCtrlHome:
        chosen = kFirstSchoolYear;
        break;
      case key::kEnd:
      case key::kCtrlEnd:
        chosen = kLastSchoolYear;
        break;
      case key::kUp:
        chosen = std::max(chosen - 1, kFirstSchoolYear);
        break;
      case key::kDown:
        chosen = std::min(chosen + 1, kLastSchoolYear);
        break;
      case key::kCtrlS:
        SessionsDialog(p, chosen, true);
        break;
      case key::kEscape:
        p.startup.schoolYear = remembered;
        return;
      case key::kEnter:
        p.startup.schoolYear = chosen;
        p.startup.schoolYearText = SchoolYearText(chosen);
        return;
      default:
        if (k >= '0' && k <= '9') chosen = YearEndingIn(k - '0', start);
        break;
    }
  }
}

}  // namespace pel
