#pragma once
// What a console gives the program: it shows the visible page of the video
// memory, delivers key strokes as the keyboard BIOS would, keeps time and
// beeps. Two implementations: the terminal a person uses and a headless one
// for tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/platform/BiosKeys.h"
#include "screen/platform/VideoMemory.h"

namespace pel {

struct CivilDate {
  int year = 2000;
  int month = 1;
  int day = 1;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Brings what the person sees up to date with the shown page, the cursor
  // and the palette. Sends only what changed.
  virtual void present(const VideoMemory& video) = 0;
  // Waits at most `timeoutMs` milliseconds (0: just look; negative: until
  // input comes or the program is asked to end) for input and appends at
  // most `room` of the key strokes that arrived; the rest stay where they
  // are (in the terminal's input queue) until there is room for them, so
  // that a burst of keys is never cut short. Returns false when nothing
  // came.
  virtual bool poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) = 0;
  // The state of the lock keys when the console can read it (the Linux
  // console can); otherwise returns false.
  virtual bool readLocks(uint8_t& lockBits) {
    (void)lockBits;
    return false;
  }
  virtual void beep() = 0;
  // Rows the console can show (a screen of 43 or 50 rows needs that many).
  virtual int availableRows() const = 0;
  // Asks for a window of at least `rows` rows (and 80 columns) where it
  // is smaller; true when it now has them.
  virtual bool growRows(int rows) { return rows <= availableRows(); }

  // Clock.
  virtual double secondsSinceMidnight() = 0;
  virtual CivilDate today() = 0;
  virtual void sleep(double seconds) = 0;

  // True once the person or the system asked the program to end (the
  // terminal hung up, SIGTERM, SIGINT): the machine then ends the program
  // in order at its next look at the keyboard.
  virtual bool endRequested() const { return false; }
  // The save on the way out (after such a request) is writing `what` ("the
  // class list -27\CLIST.DAT"); empty: no save is in progress. A save in
  // progress is let finish past the time the program has to end in order,
  // up to a bound for a disk that hangs; cut off there, the run ends
  // saying that `what` was not saved, with exit status 1.
  virtual void noteSaveInProgress(const std::string& what) { (void)what; }

  // Text pasted into the terminal since the last call (bracketed paste),
  // as code page 437 characters without control characters. Pasted text
  // never comes as key strokes.
  virtual bool takePastedText(std::string& text) {
    (void)text;
    return false;
  }

  // Leaves the console as it was found (raw mode off, normal screen back).
  virtual void restore() {}
};

}  // namespace pel
