#pragma once
// What the screen kit works with: the machine, the DOS services and the
// printers, the colours in force, the hot key and colour scheme state, the
// field editor's cut buffers and the error situation. The run's Program
// builds on it with the settings and the data; the kit sees only this.
//
// Two services come from above the kit and are installed as hooks by the
// shell when a run is set up: servicing the hot keys and the timer while a
// key is awaited, and the help viewer behind Ctrl+H. The failure policy
// behind Attempt, and what the field checks read of the settings and the
// class list, the Program answers through the virtual functions below.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/HelpTopic.h"
#include "screen/ScreenKeys.h"
#include "screen/platform/Console.h"
#include "screen/platform/DosFiles.h"
#include "screen/platform/Machine.h"
#include "screen/platform/Printers.h"

namespace pel {

// The run-time error handling state.
struct ErrorState {
  int context = 0;  // ErrorContext
  int recordedCode = 0;
  std::string recordedDevice;
  // Nobody is there to answer (the program is saving on its way out after
  // a hang-up or a termination signal): the file dialogs take their safe
  // answer without being shown.
  bool unattended = false;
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
  std::function<void()> timerExpired;  // what the timer does when it runs out
  int rememberedNumLock = 0;
  // Hot key definitions (15-25) whose keys were pressed and whose handlers
  // have not run yet.
  std::vector<int> pendingHotKeys;
};

// The field editor's state that lasts for the run.
struct EditorState {
  std::array<std::string, 4> cutBuffers;  // by field kind 1-3
};

// What a failure comes to under the policy in force.
enum class FailureOutcome { Retry, Abandon };

// The services the shell installs.
struct ScreenHooks {
  // Runs what the hot keys and the timer have raised; called while a key
  // is awaited.
  std::function<void()> serviceTraps;
  // Shows a help topic; choice holds the keys of the prompt.
  std::function<void(HelpTopic topic, std::string_view choice)> showHelp;
  // Opens what a shared key other than help stands for (see
  // screen/ScreenKeys.h) on the screen that offers it.
  std::function<void(SharedAction action, const ScreenKeys& keys)> serveSharedKey;
};

struct ScreenContext {
  explicit ScreenContext(Console& console) : machine(console) {}
  virtual ~ScreenContext() = default;
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;

  Machine machine;
  DosFiles dos;
  Printers printers;

  ErrorState errors;
  TextState text;
  TrapState traps;
  EditorState editor;
  ScreenHooks hooks;

  VideoMemory& video() { return machine.video; }

  // The hooks, or what stands for them before the shell has installed
  // them: nothing to service, and a beep for help.
  void serviceTraps();
  void showHelp(HelpTopic topic, std::string_view choice);

  // Decides what a failure means in the error situation in force, showing
  // the dialogs the policy calls for; does not return when the program
  // must end. Here, with no policy: the program ends with the failure.
  virtual FailureOutcome handleFailure(const DosError& failure);

  // What the field checks read.
  // The sessions of the school year being worked on (0: not known).
  virtual int sessionsInSchoolYear() const = 0;
  virtual int recordAreaCount() const = 0;
  virtual bool fractionCreationOn() const = 0;
  // A typed printer port name as the port setting takes it.
  virtual std::string printerPortWord(std::string_view typed) const = 0;
};

}  // namespace pel
