#pragma once
// The PC as the program sees it: video memory, the keyboard buffer, the
// BIOS bytes the program reads and writes, the clock and the beeper, all
// backed by one console. Nothing above the platform layer talks to the
// console directly.

#include <cstdint>
#include <functional>

#include "screen/platform/Console.h"
#include "screen/platform/Keyboard.h"
#include "screen/platform/VideoMemory.h"

namespace pel {

class Machine {
 public:
  explicit Machine(Console& console) : console_(&console) {}

  VideoMemory video;
  Keyboard keyboard;

  // Byte 0050:0000: 1 while the program traps Print Screen itself.
  uint8_t printScreenStatus = 0;
  // Video BIOS default-palette loading on mode changes (int 10h AX=1200h/1201h, BL=31h).
  bool defaultPaletteLoading = true;

  // Called for every key stroke before it enters the buffer; returns true
  // when a hot key took it (it then never reaches the buffer).
  std::function<bool(const KeyStroke&)> keyTrap;

  // Moves waiting input into the keyboard buffer, as much as it has room
  // for: the rest waits in the console (the terminal's input queue) for the
  // next look, so no key is lost to a burst. With nothing waiting and a
  // timeout other than 0, the screen is shown first and the machine waits
  // for input at most `timeoutMs` (for ever when it is negative): frames
  // reach the terminal only when the program waits, not from the keyboard
  // checks in between.
  void pump(int timeoutMs);
  // Throws away every key typed ahead: the buffer's and whatever is still
  // waiting in the console behind it. Hot keys among them still work.
  void discardTypeAhead();
  // Text pasted into the terminal and not yet typed into a field (the key
  // reader hands it to the field being edited, and drops it elsewhere).
  std::string pastedText;
  // Shows the screen now: before slow work (a file written, a printout) so
  // that the window telling of it is seen while it runs.
  void present();
  // The platform's own keyboard read without waiting (int 16h AH=1/0):
  // takes one stroke if one is waiting.
  bool takePending(KeyStroke& stroke);

  // Int 10h AH=12h BL=10h: EGA information. False means no EGA or better.
  bool egaInformation(bool& monochromeDisplay) const;
  // Switches the screen between 25, 43 and 50 rows. Returns false (the BIOS
  // refusal, error 5) when the console cannot show that many rows.
  bool setScreenRows(int rows);

  double timeOfDay();  // seconds since midnight, with fraction
  // The seconds since a time of day; a time of day before `start` lies
  // past midnight, on the next day.
  double secondsSince(double start);
  CivilDate today();
  // DOS set-date: the program uses this date from now on (the machine's own
  // clock is not touched). Returns false for an impossible date.
  bool setToday(const CivilDate& date);
  void pause(double seconds);
  void beep();

  Console& console() { return *console_; }

 private:
  Console* console_;
  long dateOffsetDays_ = 0;
};

// Day numbers for date arithmetic (days since 1970-01-01).
long DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(long days);
bool IsValidDate(const CivilDate& date);

}  // namespace pel
