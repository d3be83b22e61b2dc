#include "shell/HotKeys.h"

#include <algorithm>
#include <array>
#include <vector>

#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/Screen.h"
#include "shell/TitleScreen.h"

namespace pel {

namespace {

constexpr int kColourSwitch = 1;
constexpr int kTitleScreen = 2;
constexpr int kPrintRequest = 3;

struct Definition {
  int shiftByte;
  int scan;
  int handler;
};

// Definitions 15-25 as armed at start.
constexpr std::array<Definition, 11> kDefinitions = {{
    {4, 45, kColourSwitch},
    {36, 45, kColourSwitch},
    {68, 45, kColourSwitch},
    {4, 25, kTitleScreen},
    {36, 25, kTitleScreen},
    {68, 25, kTitleScreen},
    {128, 55, kPrintRequest},
    {160, 55, kPrintRequest},
    {192, 55, kPrintRequest},
    {33, 55, kPrintRequest},
    {1, 55, kPrintRequest},
}};

const Definition& DefinitionOf(int number) { return kDefinitions[static_cast<size_t>(number - kFirstHotKey)]; }

int StrokeShiftByte(const KeyStroke& s) {
  int b = 0;
  if (s.shiftFlags & (shift::kLeftShift | shift::kRightShift)) b |= 1;
  if (s.shiftFlags & shift::kCtrl) b |= 4;
  if (s.shiftFlags & shift::kAlt) b |= 8;
  if (s.shiftFlags & shift::kScrollLock) b |= 16;  // no definition covers Scroll Lock
  if (s.shiftFlags & shift::kNumLock) b |= 32;
  if (s.shiftFlags & shift::kCapsLock) b |= 64;
  if (s.extended) b |= 128;
  return b;
}

void PrintRequest(Program& p) {
  auto portNumber = [&p] {
    const std::string& port = p.settings[Setting::PrinterPort];
    return port.size() >= 4 ? port[3] - '0' : 1;
  };
  if (portNumber() > p.printers.portCount()) p.settings[Setting::PrinterPort] = "LPT1:";
  if (portNumber() <= p.printers.portCount()) p.traps.injectedKey = key::kPrintRequest;
}

bool TrapStroke(Program& p, const KeyStroke& stroke) {
  const int number = MatchHotKey(p, stroke);
  if (number == 0) return false;
  if (DefinitionOf(number).handler == kPrintRequest) {
    // Handled as the key is seen: the key reader clears the injected key
    // when it starts, so a Print Screen pressed while no key is being read
    // (on the title screen, say) is lost rather than printing later.
    PrintRequest(p);
    return true;
  }
  if (!p.traps.ctrlXPEnabled) return true;  // dropped while switched off
  p.traps.pendingHotKeys.push_back(number);
  return true;
}

// Ctrl+P: the title screen over whatever is up, then everything back.
void TitleScreenOverCurrent(Program& p) {
  const int row = CursorRow(p);
  const int col = CursorColumn(p);
  const int attribute = ScreenAttribute(p, row, col > 1 ? col - 1 : col);
  {
    SavedScreen saved(p, 3);
    ShowTitleScreen(p, 0);
  }
  SetColour(p, attribute & 15, (attribute & 0x70) / 16);
  Locate(p, row, col);
}

void SearchTimerFired(Program& p) {
  StopSearchTimer(p);
  const int row = CursorRow(p);
  const int col = CursorColumn(p);
  if (p.traps.timerExpired) p.traps.timerExpired();
  Locate(p, row, col);
}

}  // namespace

void InstallHotKeys(Program& p) {
  p.traps.rememberedNumLock = 0;
  p.traps.ctrlXPEnabled = true;
  p.traps.pendingHotKeys.clear();
  p.machine.keyTrap = [&p](const KeyStroke& stroke) { return TrapStroke(p, stroke); };
}

int HotKeyShiftByte(const Program& p, int definition) {
  if (definition < kFirstHotKey || definition > kLastHotKey) return -1;
  const int base = DefinitionOf(definition).shiftByte;
  if (definition == 17 || definition == 20 || definition == 23) return base + p.traps.rememberedNumLock;
  return base;
}

int HotKeyScanCode(int definition) {
  if (definition < kFirstHotKey || definition > kLastHotKey) return -1;
  return DefinitionOf(definition).scan;
}

int MatchHotKey(const Program& p, const KeyStroke& stroke) {
  const int state = StrokeShiftByte(stroke);
  for (int n = kFirstHotKey; n <= kLastHotKey; ++n) {
    if (HotKeyScanCode(n) == stroke.scan && HotKeyShiftByte(p, n) == state) return n;
  }
  return 0;
}

void EnableColourAndTitleKeys(Program& p, bool on) {
  p.traps.ctrlXPEnabled = on;
  if (!on) {
    // Presses already raised but not yet handled go too.
    auto& pending = p.traps.pendingHotKeys;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](int n) { return DefinitionOf(n).handler != kPrintRequest; }),
                  pending.end());
  }
}

void CheckNumLock(Program& p) {
  const int numLock = p.machine.keyboard.shiftFlags() & shift::kNumLock;
  if (numLock != p.traps.rememberedNumLock) p.traps.rememberedNumLock = 32 - p.traps.rememberedNumLock;
}

void ServiceTraps(Program& p) {
  auto& pending = p.traps.pendingHotKeys;
  while (!pending.empty()) {
    const int number = pending.front();
    pending.erase(pending.begin());
    switch (DefinitionOf(number).handler) {
      case kColourSwitch: ApplyColourScheme(p, -1); break;
      case kTitleScreen: TitleScreenOverCurrent(p); break;
      default: PrintRequest(p); break;
    }
  }
  if (p.traps.timerRunning) {
    double elapsed = p.machine.timeOfDay() - p.traps.timerStart;
    if (elapsed < 0) elapsed += 86400.0;  // past midnight
    if (elapsed >= kSearchTimerSeconds) SearchTimerFired(p);
  }
}

}  // namespace pel
