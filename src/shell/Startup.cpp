#include "shell/Startup.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "data/PhraseListFile.h"
#include "data/ReferenceDataFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/Palettes.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "screen/platform/ProgramEnd.h"
#include "screen/platform/SystemInfo.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "shell/HomeInUse.h"
#include "shell/HotKeys.h"
#include "shell/MainMenu.h"
#include "shell/NewHome.h"
#include "shell/SaveOnSignal.h"
#include "shell/ShellHooks.h"
#include "shell/ShutDown.h"
#include "shell/StartUpProblems.h"
#include "shell/TitleScreen.h"

namespace pel {

namespace {

// The error number of a failure the platform gave no number for.
constexpr int kInternalError = 51;
// The exit status of a run ended by a signal whose work was not all saved.
constexpr int kUnsavedExitStatus = 1;

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Makes the home directory the current one; false when it cannot be
// entered (the handler then absorbs the failure and the program stays
// where it was started).
bool EnterHomeDirectory(Program& p) {
  const ErrorContextScope entering(p, context::kEnteringHome);
  Attempt(p, [&] { return p.dos.changeDirectory(p.startup.homeDirectory); });
  return !entering.abandoned();
}

void ApplySwitch(Program& p, char letter, const std::string& value) {
  StartupState& s = p.startup;
  switch (letter) {
    case 'A': s.alternativeColours = true; break;
    case 'B': p.video().setMonochrome(true); break;
    case 'C': p.video().setMonochrome(false); break;
    case 'D': s.homeDirectory = value; break;
    case 'E':
      if (s.adapterState == 0) s.adapterState = 1;
      break;
    case 'H': {
      s.helpDirectory = value;
      // A path of this system ends in its own separator.
      if (!value.empty() && value[0] == '/') {
        if (value.back() != '/') s.helpDirectory += '/';
      } else if (!(value.size() == 2 && value[1] == ':') && (value.empty() || value.back() != '\\')) {
        s.helpDirectory += '\\';
      }
      break;
    }
    case 'M': s.memoryReport = true; break;
    case 'W': s.defaultFileMode = true; break;
    default: break;
  }
}

}  // namespace

namespace {

// A value of /D or /H that is a path of this system ("/Dhome/me" would be
// a DOS path; "/D/home/me/reports" is the host's): it starts with "/",
// keeps its letters as typed, since the host's names are case sensitive,
// and runs over the slashes inside it to the next blank followed by "/"
// (the next switch) or the end.
bool TakesHostPath(char letter) { return letter == 'D' || letter == 'H'; }

// Whether the value at `from` is such a path: "/" and a name of two letters
// or more. "/D/M" stays an empty /D followed by /M, as a one-letter word
// after a slash is the next switch.
bool StartsHostPath(const std::string& tail, size_t from) {
  const auto endsWord = [&](size_t at) { return at >= tail.size() || tail[at] == ' ' || tail[at] == '/'; };
  return from < tail.size() && tail[from] == '/' && !endsWord(from + 1) && !endsWord(from + 2);
}

// Calls `use` with the letter and the value of every switch of the command
// tail ("/Dd:\school /M": 'D' with "D:\SCHOOL", then 'M' with ""). The
// letters and DOS values are upper-cased; host paths are kept as typed.
template <typename Use>
void ForEachSwitch(const std::string& typed, Use use) {
  const std::string tail = RaiseLetters(typed);
  size_t at = tail.find('/');
  while (at != std::string::npos && at + 1 < tail.size()) {
    const char letter = tail[at + 1];
    const bool hostPath = TakesHostPath(letter) && StartsHostPath(tail, at + 2);
    size_t next = hostPath ? tail.find(" /", at + 2) : tail.find('/', at + 1);
    if (hostPath && next != std::string::npos) ++next;
    const size_t valueEnd = next == std::string::npos ? tail.size() : next;
    const std::string& source = hostPath ? typed : tail;
    const std::string value = at + 2 < valueEnd ? TrimBlanks(source.substr(at + 2, valueEnd - at - 2)) : std::string();
    use(letter, value);
    at = next;
  }
}

}  // namespace

void ParseCommandLine(Program& p, const std::string& tail) {
  ForEachSwitch(tail, [&](char letter, const std::string& value) { ApplySwitch(p, letter, value); });
}

bool WantsDefaultFile(const std::string& tail) {
  bool wanted = false;
  ForEachSwitch(tail, [&](char letter, const std::string&) { wanted = wanted || letter == 'W'; });
  return wanted;
}

void CheckDisplayAdapter(Program& p) {
  bool monochrome = false;
  if (!p.machine.egaInformation(monochrome)) {
    p.startup.adapterState = 0;
    return;
  }
  p.startup.adapterState = -1;
  p.video().setMonochrome(monochrome);
  if (!monochrome) p.machine.defaultPaletteLoading = false;
}

std::string SelectDrive(Program& p, const std::string& path, const std::string& previous) {
  if (path.size() < 2 || path[1] != ':' || !IsDriveLetter(path[0])) return previous;
  const std::string before = std::string(1, p.dos.currentDrive()) + ":";
  Attempt(p, [&] { return p.dos.selectDrive(path[0]); });
  return before;
}

int DefaultSchoolYear(const CivilDate& today) {
  const int y = today.year % 100;
  int year = today.month > 8 ? y + 1 : y;
  if (year < 80) {
    year += 100;
  } else if (year < 93) {
    year = 93;
  }
  return year;
}

void SizeCacheFromMemory(Program& p) {
  const MemoryFigures m = MeasureMemoryFigures();
  // Texts are kept in the same memory as the data here, so the free text
  // space is all of the free memory again; what is held back for texts is
  // at most what a separate text space could ever hold (64 KB), or the
  // cache could never have a slot.
  constexpr int64_t kTextSpaceLimit = 65536;
  SizePhraseListCache(p, m.freeData - std::min(m.freeText, kTextSpaceLimit));
}

namespace {

// Copies a file of the data installed with the program into the current
// directory; a copy that cannot be made leaves the directory as it was.
void CopyInstalledFile(Program& p, const char* name) {
  std::string bytes;
  if (p.dos.readFile(p.startup.installedData + name, bytes)) return;
  (void)p.dos.replaceFile(name, bytes);
}

}  // namespace

bool FurnishNewHome(Program& p) {
  if (p.startup.installedData.empty()) return false;
  // A file already there is never replaced: the reference data holds the
  // teacher's own added words, the settings the teacher's choices.
  bool fresh = false;
  if (!p.dos.exists(kSettingsFileName) && !p.dos.exists(kOlderSettingsFileName)) {
    CopyInstalledFile(p, kSettingsFileName);
    fresh = p.dos.exists(kSettingsFileName);
  }
  if (!p.dos.exists(kReferenceFileName)) CopyInstalledFile(p, kReferenceFileName);
  return fresh;
}

void StartUp(Program& p, const std::string& tail, const std::string& peldir) {
  StartupState& s = p.startup;
  p.machine.printScreenStatus = 1;
  s.savedLockBits = static_cast<uint8_t>(p.machine.keyboard.shiftFlags() & 0x70);
  // The installed data is read by host path, from wherever the program lies.
  if (!s.installedData.empty()) p.dos.admitHostDirectory(s.installedData);
  LoadPalettes(p);
  InstallHotKeys(p);
  InstallDefaultSettings(p.settings);
  s.schoolYear = DefaultSchoolYear(p.machine.today());
  s.schoolYearText = SchoolYearText(s.schoolYear);
  CheckDisplayAdapter(p);
  // A host path ("/home/me/records") keeps its case: the host's names are
  // case sensitive where DOS names are not.
  s.homeDirectory = !peldir.empty() && peldir[0] == '/' ? peldir : RaiseLetters(peldir);
  if (!tail.empty()) ParseCommandLine(p, tail);
  const std::string& home = s.homeDirectory;
  if (home.size() == 2 && IsDriveLetter(home[0]) && home[1] == ':') s.homeDirectory += '.';

  if (s.defaultFileMode) {
    if (!home.empty() && EnterHomeDirectory(p)) SelectDrive(p, home, "");
    // The defaults must not land under a copy that is running there.
    const LockOutcome lock = LockHomeDirectory(p);
    if (lock == LockOutcome::HeldElsewhere || lock == LockOutcome::Refused) {
      p.startup.closingNotes.push_back(lock == LockOutcome::Refused
                                           ? "The home directory cannot be locked (" + p.homeLock.reason() +
                                                 "): nothing was written."
                                           : "The home directory is in use by " + LockHolderText(p) +
                                                 ": nothing was written.");
      EndProgram(0);
    }
    if (WriteSettingsFile(p, true) && lock == LockOutcome::Unavailable) NoteUnlockedHome(p);
    p.homeLock.release();
    EndProgram(0);
  }
  if (s.adapterState == 0) EndProgram(0);

  p.machine.setScreenRows(25);
  p.video().setWritePage(page::kShown);
  p.video().setShownPage(page::kShown);
  p.machine.keyboard.setShiftFlags(0);
  if (!home.empty() && EnterHomeDirectory(p)) s.startDrive = SelectDrive(p, home, s.startDrive);
  switch (LockHomeDirectory(p)) {
    case LockOutcome::Held: break;
    case LockOutcome::Unavailable: NoteUnlockedHome(p); break;
    case LockOutcome::HeldElsewhere:
    case LockOutcome::Refused:
      // Another copy works here, or may: nothing is read or written by
      // this one.
      ShowMainFrame(p, 25);
      HomeInUseDialog(p);
      EndProgram(0);
  }

  const bool newHome = FurnishNewHome(p);
  UseHomeMapping(p);
  ReadSettingsFile(p);
  if (newHome) SetUpNewHome(p);
  ReadSchoolNames(p);
  ShowTitleScreen(p, s.alternativeColours ? -1 : 0);
  ShowMainFrame(p, 25);
  if (p.settings.areaCount == 0) {
    s.startupProblemsShown = true;
    StartUpProblemsDialog(p);
  }
  if (p.settings.areaCount == 0) return;

  LoadReferenceData(p, s.startupProblemsShown);
  if (p.settings.isOn(Setting::InternalPhraseListCaching)) SizeCacheFromMemory(p);
  s.menuReached = true;
  MainMenu(p);
  CopyPage(p, page::kShown, page::kBehindDialog);
  bool settingsWritten = false;
  if (p.settings.isOn(Setting::SaveSettingsOnExit)) {
    settingsWritten = WriteSettingsFile(p, false);
    // The names file goes with the settings file: when the teacher has
    // given up writing that one, the same question is not asked again for
    // this one (the names were saved when they were typed).
    if (settingsWritten) WriteSchoolNames(p);
  }
  if (p.reference.changed) SaveReferenceData(p, !settingsWritten);
  SetColour(p, -1, colour::kBlack);
}

int RunProgram(Program& p, const std::string& tail, const std::string& peldir, std::ostream& out) {
  InstallShellHooks(p);
  ProgramEnd end;
  try {
    StartUp(p, tail, peldir);
  } catch (const ProgramEnd& e) {
    end = e;
  } catch (const std::bad_alloc&) {
    end = ProgramEnd{dos::kOutOfMemory, {}};
  } catch (const std::exception&) {
    end = ProgramEnd{kInternalError, {}};
  }
  Console& console = p.machine.console();
  // A run ended by a signal, or by a failure the program cannot go on
  // after, first saves what is marked changed, unattended; what could not
  // be saved is said in the closing lines.
  const bool signalled = console.endRequested();
  const bool fatal = end.error != 0 && end.error != kExitRequestError;
  const bool allSaved = signalled || fatal ? SaveOnSignal(p) : true;
  const ShutDownLines lines = ShutDown(p, end);
  // The terminal is given back as it was: the cleared screen of the end is
  // never drawn on it.
  console.restore();
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    // After an error the lines stay up for two seconds before the closing
    // "Ending.", the last line.
    if (lines.pauseAfterError && i + 1 == lines.lines.size()) {
      out.flush();
      console.sleep(2.0);
    }
    out << lines.lines[i] << "\n";
  }
  out.flush();
  // A run ended by a signal that could not save everything did not end
  // cleanly, and says so to whoever started it.
  return signalled && !allSaved ? kUnsavedExitStatus : 0;
}

}  // namespace pel
