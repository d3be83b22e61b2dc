#pragma once
// All keyboard input: the key reader that turns the BIOS buffer's pairs
// into key codes, and the small prompts built on it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screen/HelpTopic.h"
#include "screen/platform/BiosKeys.h"

namespace pel {

struct ScreenContext;

// Key codes the screens compare against.
namespace key {
constexpr int kEscape = 1;
constexpr int kPrintRequest = 256;
constexpr int kBackspace = 414;
constexpr int kTab = 415;
constexpr int kEnter = 428;
constexpr int kF1 = 459;   // F1-F10: 459-468
constexpr int kF11 = 469;
constexpr int kF12 = 470;
constexpr int kHome = 471;
constexpr int kUp = 472;
constexpr int kPgUp = 473;
constexpr int kLeft = 475;
constexpr int kRight = 477;
constexpr int kEnd = 479;
constexpr int kDown = 480;
constexpr int kPgDn = 481;
constexpr int kIns = 482;
constexpr int kDel = 483;
constexpr int kShiftTab = 927;
constexpr int kShiftIns = 994;
constexpr int kCtrl2 = 1427;
constexpr int kCtrlBackspace = 1438;
constexpr int kCtrlW = 1441;
constexpr int kCtrlE = 1442;
constexpr int kCtrlR = 1443;
constexpr int kCtrlT = 1444;
constexpr int kCtrlY = 1445;
constexpr int kCtrlI = 1447;
constexpr int kCtrlO = 1448;
constexpr int kCtrlEnter = 1452;
constexpr int kCtrlA = 1454;
constexpr int kCtrlS = 1455;
constexpr int kCtrlD = 1456;
constexpr int kCtrlF = 1457;
constexpr int kCtrlG = 1458;
constexpr int kCtrlH = 1459;
constexpr int kCtrlC = 1470;
constexpr int kCtrlB = 1472;
constexpr int kCtrlN = 1473;
constexpr int kCtrlM = 1474;
constexpr int kCtrlLeft = 1539;
constexpr int kCtrlRight = 1540;
constexpr int kCtrlEnd = 1541;
constexpr int kCtrlPgDn = 1542;
constexpr int kCtrlHome = 1543;
constexpr int kCtrlPgUp = 1556;
constexpr int kCtrlUp = 1565;
constexpr int kCtrlDown = 1569;
constexpr int kCtrlDel = 1571;
constexpr int kAltA = 301;  // Alt + phrase letter: 301-340
constexpr int kAlt1 = 327;  // Alt+1 to Alt+9: 327-335
}  // namespace key

// How often the screens that watch the clock while they wait (the title
// screen's border, the key code screen's lock states) look again.
constexpr int kKeyPollMilliseconds = 50;

// The Alt table: key codes for Alt with the keys of scan codes 2-50.
int AltKeyCode(int scan);
// True for the characters the reader returns as themselves.
bool IsPrintableKeyCharacter(int ch);

// Waits for a key (servicing the hot keys meanwhile) and returns its code;
// raise: letters come upper case, and keys typed ahead are dropped first.
int ReadKey(ScreenContext& p, bool raise);
// As ReadKey with letters upper case, but keys already waiting are kept: a
// terminal delivers keys typed quickly together, and each must count.
int ReadRaisedKey(ScreenContext& p);
// The key code the reader makes of one stroke taken with the shift byte
// as it then stands; 0 for a stroke it ignores.
int KeyCodeOf(const KeyStroke& stroke, uint8_t shiftFlags, bool raise);
void FlushKeyboard(ScreenContext& p);
// The one-shot three-second timer of the word chooser's search letters:
// the hot key servicing runs it out while a key is awaited and then calls
// `expired` (with the cursor kept where it was).
void StartSearchTimer(ScreenContext& p, std::function<void()> expired);
void StopSearchTimer(ScreenContext& p);
// How long the key reader may wait before the next timer event needs it:
// the time left on the search timer, or -1 (for ever) when none runs.
int TrapWaitMilliseconds(ScreenContext& p);
constexpr double kSearchTimerSeconds = 3.0;

// A line of a numbered list chosen by typing its number: a digit key names
// lines 1-9 and 0 line 10; typed within kTwoDigitSeconds of a digit from 1
// up (previousKey, `elapsed` seconds before), it joins that digit to name
// lines 10 and up. Two digits past lastLine are not joined, and a single
// digit past it names no line.
constexpr double kTwoDigitSeconds = 1.5;
struct TypedLine {
  int line = 0;         // the line named; 0 for none
  bool joined = false;  // the key completed two digits: the next starts afresh
};
TypedLine LineOfTypedDigit(int key, int previousKey, double elapsed, int lastLine);
// One of the allowed letters, or the escape marker.
std::string AskChoice(ScreenContext& p, std::string_view allowed, HelpTopic helpTopic);
// HelpTopic::None: Ctrl+H only beeps.
void WaitForSpacebar(ScreenContext& p, HelpTopic helpTopic, bool showLine, bool beep);
// A question ending in the codes it takes: questionStart, the codes
// separated by "/", and ")". It is shown in a one-line window when it fits
// in 72 characters, otherwise in a two-line message window (colour 6).
// Returns the code chosen or the escape marker.
std::string AskCodeChoice(ScreenContext& p, std::string_view questionStart, std::string_view codes, HelpTopic topic);

}  // namespace pel
