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

// The bits of a definition's shift byte: the keys held and the locks on
// as the stroke is made.
namespace held {
constexpr int kShift = 1;
constexpr int kCtrl = 4;
constexpr int kAlt = 8;
constexpr int kScrollLock = 16;  // no definition covers Scroll Lock
constexpr int kNumLock = 32;
constexpr int kCapsLock = 64;
constexpr int kExtended = 128;  // the key of an enhanced keyboard's own block
}  // namespace held

// The scan codes of the hot keys.
constexpr int kScanX = 45;
constexpr int kScanP = 25;
constexpr int kScanPrintScreen = 55;  // also the keypad's "*", with Shift

struct Definition {
  int shiftByte;
  int scan;
  int handler;
  // The Caps Lock variants also cover Caps Lock with Num Lock once the
  // main menu has seen Num Lock on.
  bool followsNumLock = false;
};

// Definitions 15-25 as armed at start.
constexpr std::array<Definition, 11> kDefinitions = {{
    {held::kCtrl, kScanX, kColourSwitch},
    {held::kCtrl | held::kNumLock, kScanX, kColourSwitch},
    {held::kCtrl | held::kCapsLock, kScanX, kColourSwitch, true},
    {held::kCtrl, kScanP, kTitleScreen},
    {held::kCtrl | held::kNumLock, kScanP, kTitleScreen},
    {held::kCtrl | held::kCapsLock, kScanP, kTitleScreen, true},
    {held::kExtended, kScanPrintScreen, kPrintRequest},
    {held::kExtended | held::kNumLock, kScanPrintScreen, kPrintRequest},
    {held::kExtended | held::kCapsLock, kScanPrintScreen, kPrintRequest, true},
    {held::kNumLock | held::kShift, kScanPrintScreen, kPrintRequest},
    {held::kShift, kScanPrintScreen, kPrintRequest},
}};

const Definition& DefinitionOf(int number) { return kDefinitions[static_cast<size_t>(number - kFirstHotKey)]; }

int StrokeShiftByte(const KeyStroke& s) {
  int b = 0;
  if (s.shiftFlags & (shift::kLeftShift | shift::kRightShift)) b |= held::kShift;
  if (s.shiftFlags & shift::kCtrl) b |= held::kCtrl;
  if (s.shiftFlags & shift::kAlt) b |= held::kAlt;
  if (s.shiftFlags & shift::kScrollLock) b |= held::kScrollLock;
  if (s.shiftFlags & shift::kNumLock) b |= held::kNumLock;
  if (s.shiftFlags & shift::kCapsLock) b |= held::kCapsLock;
  if (s.extended) b |= held::kExtended;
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
    SavedScreen saved(p, page::kBehindTitle);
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
  const Definition& d = DefinitionOf(definition);
  return d.followsNumLock ? d.shiftByte + p.traps.rememberedNumLock : d.shiftByte;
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
  if (numLock != p.traps.rememberedNumLock) p.traps.rememberedNumLock = held::kNumLock - p.traps.rememberedNumLock;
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
    const double elapsed = p.machine.secondsSince(p.traps.timerStart);
    if (elapsed >= kSearchTimerSeconds) SearchTimerFired(p);
  }
}

}  // namespace pel
