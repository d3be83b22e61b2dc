#include "screen/platform/Machine.h"

#include <vector>

#include "screen/platform/ProgramEnd.h"

namespace pel {

void Machine::pump(int timeoutMs) {
  int wait = keyboard.empty() && pastedText.empty() ? timeoutMs : 0;
  if (wait != 0) console_->present(video);
  std::vector<KeyStroke> strokes;
  // A hot key takes no slot, so the console is asked again while it gives
  // strokes and the buffer still has room.
  for (;;) {
    strokes.clear();
    const int room = keyboard.room();
    const bool got = console_->poll(wait, static_cast<size_t>(room), strokes);
    std::string pasted;
    if (console_->takePastedText(pasted)) pastedText += pasted;
    if (console_->endRequested()) EndProgram(0);
    // A console that knows the lock keys (Num, Caps, Scroll Lock) keeps the
    // lock bits of the shift-state byte in step with them.
    uint8_t locks = 0;
    if (console_->readLocks(locks)) {
      const uint8_t lockMask = shift::kScrollLock | shift::kNumLock | shift::kCapsLock;
      keyboard.setShiftFlags(static_cast<uint8_t>((keyboard.shiftFlags() & ~lockMask) | (locks & lockMask)));
    }
    bool trapped = false;
    for (const KeyStroke& s : strokes) {
      if (keyTrap && keyTrap(s)) {
        trapped = true;
        continue;
      }
      if (!keyboard.push(s)) console_->beep();  // a console that gave more than it was asked for
    }
    if (!got || !trapped || keyboard.room() == 0) return;
    wait = 0;
  }
}

void Machine::discardTypeAhead() {
  // Each look takes at most a buffer's worth; what it took is thrown away
  // and the next look takes more, until nothing is waiting.
  do {
    keyboard.flush();
    pump(0);
  } while (!keyboard.empty());
  pastedText.clear();
}

bool Machine::takePending(KeyStroke& stroke) {
  pump(0);
  if (keyboard.empty()) return false;
  stroke = keyboard.take();
  return true;
}

bool Machine::egaInformation(bool& monochromeDisplay) const {
  monochromeDisplay = false;
  return true;
}

bool Machine::setScreenRows(int rows) {
  if (rows != 25 && rows != 43 && rows != 50) return false;
  if (rows > console_->availableRows() && !console_->growRows(rows)) return false;
  video.setRows(rows);
  if (defaultPaletteLoading) video.restoreDefaultPalette();
  return true;
}

double Machine::timeOfDay() { return console_->secondsSinceMidnight(); }

double Machine::secondsSince(double start) {
  constexpr double kSecondsPerDay = 86400.0;
  const double elapsed = timeOfDay() - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

CivilDate Machine::today() { return CivilFromDays(DaysFromCivil(console_->today()) + dateOffsetDays_); }

bool Machine::setToday(const CivilDate& date) {
  if (!IsValidDate(date) || date.year < 1980 || date.year > 2099) return false;
  dateOffsetDays_ = DaysFromCivil(date) - DaysFromCivil(console_->today());
  return true;
}

void Machine::present() { console_->present(video); }

void Machine::pause(double seconds) {
  console_->present(video);
  console_->sleep(seconds);
}

void Machine::beep() { console_->beep(); }

// Howard Hinnant's civil calendar algorithms.
long DaysFromCivil(const CivilDate& d) {
  long y = d.year - (d.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (d.month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + d.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsValidDate(const CivilDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kDays[d.month - 1];
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && leap) last = 29;
  return d.day <= last;
}

}  // namespace pel
