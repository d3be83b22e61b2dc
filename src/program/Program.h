#pragma once
// Everything the program holds for a run, in one place: the screen context
// (the machine it runs on and the state of the screen kit), the settings,
// the single instance of each kind of data and the state of the screens
// that lasts between calls. A test builds a fresh Program on a headless
// console; nothing is kept anywhere else.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/ClassList.h"
#include "data/PhraseList.h"
#include "data/PupilRecord.h"
#include "data/ReferenceData.h"
#include "data/SubjectDescriptions.h"
#include "screen/ScreenContext.h"
#include "settings/Settings.h"

namespace pel {

// Start-up state, held for the whole run.
struct StartupState {
  std::string homeDirectory;
  std::string helpDirectory;
  std::string startDrive;  // "C:" or empty
  int adapterState = -1;   // 0 none, -1 EGA or better, 1 none but /E given
  bool alternativeColours = false;
  bool memoryReport = false;
  bool defaultFileMode = false;
  bool defaultFileWritten = false;
  uint8_t savedLockBits = 0;
  int schoolYear = 0;  // school year number, 93-179
  std::string schoolYearText;
  bool startupProblemsShown = false;
  int titleBlockColour = 0;  // colour counter of the title screen's border, 1-4
};

// The help viewer's search state.
struct HelpState {
  std::string directory;
  bool triedStartDrive = false;
  bool triedCurrentDirectory = false;
  bool triedPeldir = false;
  bool initialised = false;
};

// Class list screen state kept between calls.
struct ClassListScreenState {
  int currentSlot = 0;
  int lastShownYear = 0;
};

struct Program : ScreenContext {
  explicit Program(Console& console) : ScreenContext(console) {}

  StartupState startup;
  HelpState help;
  ClassListScreenState classListScreen;

  Settings settings;
  ClassList classList;
  PhraseList phraseList;
  PhraseListCache phraseCache;
  SubjectDescriptions descriptions;
  PupilRecord record;
  ReferenceData reference;

  int sessionsInSchoolYear() const override;
  int recordAreaCount() const override;
  bool fractionCreationOn() const override;
  std::string printerPortWord(std::string_view typed) const override;
};

}  // namespace pel
