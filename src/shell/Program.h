#pragma once
// Everything the program holds for a run, in one place: the machine it runs
// on, the settings, the single instance of each kind of data and the state
// of the screens that lasts between calls. A test builds a fresh Program on
// a headless console; nothing is kept anywhere else.

#include <array>
#include <string>
#include <vector>

#include "data/ClassList.h"
#include "data/PhraseList.h"
#include "data/PupilRecord.h"
#include "data/ReferenceData.h"
#include "data/SubjectDescriptions.h"
#include "screen/platform/Console.h"
#include "screen/platform/DosFiles.h"
#include "screen/platform/Machine.h"
#include "screen/platform/Printers.h"
#include "settings/Settings.h"

namespace pel {

// Start-up state, held for the whole run.
struct StartupState {
  std::string homeDirectory;
  std::string helpDirectory;
  std::string startDrive;  // "C:" or empty
  // The host directory of the data installed with the program ("/usr/
  // share/pelmorin/"), empty when there is none: the last place the help
  // file is looked for, and where a new home's reference data comes from.
  std::string installedData;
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

// The run-time error handling state.
struct ErrorState {
  int context = 0;  // ErrorContext
  int recordedCode = 0;
  std::string recordedDevice;
};

// The text output state of the screen kit: the colour pair in force.
struct TextState {
  int foreground = 7;
  int background = 0;
};

// Hot keys, the colour schemes and the search-letter timer.
struct TrapState {
  int injectedKey = 0;
  int colourSchemeIndex = 0;  // 0 standard, 16 alternative
  std::array<uint8_t, 48> palettes{};
  bool ctrlXPEnabled = true;
  bool timerRunning = false;
  double timerStart = 0;
  int rememberedNumLock = 0;
  // Hot key definitions (15-25) whose keys were pressed and whose handlers
  // have not run yet.
  std::vector<int> pendingHotKeys;
};

// The field editor's state that lasts for the run.
struct EditorState {
  std::array<std::string, 4> cutBuffers;  // by field kind 1-3
};

// The help viewer's search state.
struct HelpState {
  std::string directory;
  bool triedStartDrive = false;
  bool triedCurrentDirectory = false;
  bool triedPeldir = false;
  bool triedInstalledData = false;
  bool initialised = false;
};

// Class list screen state kept between calls.
struct ClassListScreenState {
  int currentSlot = 0;
  int lastShownYear = 0;
};

// Printing: the print style code last sent to the printer in this run, so
// that it goes out once and again only after the setting changes.
struct PrintingState {
  std::string lastPrintStyle;
};

// The word chooser's place in each list, kept for the run, and its
// type-ahead search letters.
struct WordChooserState {
  std::array<int, 2> page{1, 1};  // [0] adverbs, [1] adjectives
  std::array<int, 2> item{1, 1};
  std::string search;
  double searchTime = -4;  // time of day of the last search letter
};

// The subject descriptions editor's record area, kept for the run.
struct DescriptionsEditorState {
  int area = 1;
};

// The record format dialogs' places, kept for the run: the content
// options' first shown and current item, the style chosen on the styles
// screen (-1 until it is first shown) and each custom style's places.
struct RecordFormatState {
  int contentFirstShown = 1;
  int contentCurrent = 1;
  int selectedStyle = -1;
  std::array<int, 4> styleFirstShown{1, 1, 1, 1};
  std::array<int, 4> styleCurrent{1, 1, 1, 1};
};

// Phrase list screen state kept for the run: the slot last used in each
// record area and the slot shown at the top of the left column.
struct PhraseListScreenState {
  std::array<int, 18> rememberedSlot{};  // by record area 1-17; 0 stands for slot 1
  int viewOffset = 1;                    // 1-15
};

// Record editing state kept for the run: the pupil chosen last, the record
// area selected (it stays from one pupil to the next) and the area last
// chosen for its phrase list.
struct RecordEditingState {
  int pupilSlot = 0;
  int selectedArea = 0;
  int phraseArea = 0;
};

struct Program {
  explicit Program(Console& console) : machine(console) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Machine machine;
  DosFiles dos;
  Printers printers;

  StartupState startup;
  ErrorState errors;
  TextState text;
  TrapState traps;
  EditorState editor;
  HelpState help;
  ClassListScreenState classListScreen;
  PrintingState printing;
  WordChooserState wordChooser;
  DescriptionsEditorState descriptionsEditor;
  RecordFormatState recordFormat;
  PhraseListScreenState phraseListScreen;
  RecordEditingState recordEditing;

  Settings settings;
  ClassList classList;
  PhraseList phraseList;
  PhraseListCache phraseCache;
  SubjectDescriptions descriptions;
  PupilRecord record;
  ReferenceData reference;

  // Convenience.
  VideoMemory& video() { return machine.video; }
};

}  // namespace pel
