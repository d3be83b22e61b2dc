#pragma once
// Everything the program holds for a run, in one place: the screen context
// (the machine it runs on and the state of the screen kit), the settings,
// the single instance of each kind of data and the state of the screens
// that lasts between calls. A test builds a fresh Program on a headless
// console; nothing is kept anywhere else.
//
// A Program is connected to the shell's services (help, the hot keys, the
// dialogs of the shared keys, the word-processor directory's repair form)
// by InstallShellHooks (shell/ShellHooks.h): RunProgram and the export
// command do it for a run, the test harness for each test. Until then help
// only beeps and the other shared keys do nothing. The failure policy is
// the Program's own.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "program/FileQuestions.h"
#include "model/ClassList.h"
#include "model/PhraseList.h"
#include "model/PupilRecord.h"
#include "model/ReferenceData.h"
#include "model/Settings.h"
#include "model/SubjectDescriptions.h"
#include "screen/ScreenContext.h"
#include "screen/platform/HomeLock.h"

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
  bool menuReached = false;  // the main menu has run: the end of the run saves
  int titleBlockColour = 0;  // colour counter of the title screen's border, 1-4
  // Lines for the console at the end of the run, before "Ending.": what the
  // teacher should know about the run that no dialog told.
  std::vector<std::string> closingNotes;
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

// What the file guard asks of the screens above it, installed with the
// shell's hooks.
struct DataHooks {
  // The word-processor directory's repair form, for a probe that finds the
  // directory missing: WordProcessorDirectory then holds the directory
  // given, nothing, or the declined mark in front (see data/FileGuard.h).
  // The screen behind the record writer's message (page 1) is shown first.
  std::function<void()> repairWordProcessorDirectory;
  // The file guard's questions and news (program/FileQuestions.h); without
  // it every question gets its unattended answer.
  FileQuestionAsker askAboutFile;
};

struct Program : ScreenContext {
  explicit Program(Console& console) : ScreenContext(console) {}

  StartupState startup;
  HomeLock homeLock;  // held for the whole run
  HelpState help;
  DataHooks dataHooks;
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

  int sessionsInSchoolYear() const override;
  int recordAreaCount() const override;
  bool fractionCreationOn() const override;
  std::string printerPortWord(std::string_view typed) const override;

  // The failure policy (program/FailurePolicy.cpp).
  FailureOutcome handleFailure(const DosError& failure) override;
};

}  // namespace pel
