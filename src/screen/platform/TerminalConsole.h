#pragma once
// The console a person uses: the terminal the program was started in,
// switched to raw input and its alternate screen while the program runs
// and put back as it was on every way out (normal end, fatal error, a
// termination or hang-up signal, a crash).
//
// Output is the shown page drawn by the TerminalRenderer; input is turned
// into BIOS key strokes by TerminalInput. The window is titled "PELMORIN",
// with "(Scroll Lock)" while Scroll Lock is on; a window smaller than the
// screen is asked to grow and gets its own size back at the end. Inside
// tmux the outer terminal is asked, through tmux, to send Alt as Escape.
// Environment:
//   PELMORIN_COLOURS  "24bit", "256" or "16" to choose the colour depth
//                     (otherwise taken from COLORTERM and TERM)
//   PELMORIN_ESCAPE_MS  how long (5-1000 ms; default 25, 500 over a
//                     TERM=linux link that is no console) the rest of a
//                     key's escape sequence may take before ESC counts as
//                     Escape
//   TERM=linux        the Linux console: shift and lock state are read
//                     from the keyboard driver, function keys by its keymap
//   TMUX, TERM=tmux*, TERM=screen*  tmux or screen: Alt arriving as an
//                     accented letter is told of once
//   LC_ALL, LC_CTYPE, LANG  the terminal's character set: where it is not
//                     UTF-8 the terminal is asked (or TERM tells) whether
//                     it shows UTF-8 all the same; if not, frames are drawn
//                     with terminfo's line-drawing set for TERM

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/platform/Console.h"
#include "screen/platform/TerminalInput.h"
#include "screen/platform/TerminalOutput.h"

namespace pel {

struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalConsole : public Console {
 public:
  // Takes over the terminal. Throws TerminalUnavailable when the process
  // has no terminal. Only one may exist at a time.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const VideoMemory& video) override;
  bool poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) override;
  bool readLocks(uint8_t& lockBits) override;
  void beep() override;
  int availableRows() const override;
  bool growRows(int rows) override { return growTo(rows); }
  double secondsSinceMidnight() override;
  CivilDate today() override;
  void sleep(double seconds) override;
  bool endRequested() const override;
  void noteSaveInProgress(const std::string& what) override;
  bool takePastedText(std::string& text) override;
  void restore() override;

  // How keys are read and colours shown, for the key code screen.
  std::string description() const;

 private:
  void enterProgramMode();
  void applyRawMode();
  void serviceSignals();
  void readSize();
  void writeAll(const std::string& bytes);
  void readLinuxLocks();
  void showScrollLockInTitle();
  // Asks the window to grow to `rows` rows and 80 columns where it is
  // smaller, and waits a moment for it; true when it is large enough.
  bool growTo(int rows);
  void showNotice(bool frameWritten);
  // Decides, at the first start, the character set the terminal is sent.
  void chooseCharacterSet();
  void useCharacterSet(bool utf8);
  // Reads what the terminal sends for up to `seconds`, keys and pastes
  // kept for the program, until it reports its cursor's position.
  std::optional<TerminalInput::CursorReport> awaitCursorReport(double seconds);
  // Takes the bytes read from the terminal at time `at` (Now()); true
  // when a paste came whole.
  bool takeInput(std::string_view bytes, double at);
  // The probe's answer came after its wait: what it says holds from now.
  void takeLateProbeAnswer();
  // Moves up to `room` of the keys held back onto `strokes`.
  void handOverHeld(size_t room, std::vector<KeyStroke>& strokes);
  // Takes the bytes one read gave (it asked for `want`); true when they
  // ended a paste, which is then handed over at once with any keys that
  // came with it.
  bool takeRead(std::string_view bytes, size_t want, size_t room, std::vector<KeyStroke>& strokes);

  int inFd_ = -1;
  int outFd_ = -1;
  bool ownFd_ = false;
  bool linuxConsole_ = false;
  bool closed_ = false;
  std::string pasted_;  // pasted text not yet taken by the machine
  // Keys read and decoded but not yet taken (a key of several characters,
  // or more keys than the buffer had room for in one read).
  std::vector<KeyStroke> held_;
  TerminalRenderer renderer_;
  TerminalInput input_;
  const VideoMemory* lastVideo_ = nullptr;
  double lastByteTime_ = 0;
  double lastEmptyLook_ = -1;  // when a look last found nothing waiting
  // Whether a read of the terminal waits for a byte (its file is not set
  // not to wait, and it has not been found returning at once).
  bool readWaits_ = true;
  double escapeWait_ = 0.025;
  bool titleScrollLock_ = false;  // the Scroll Lock state the window title shows
  bool linuxLink_ = false;        // TERM=linux, but no console: a link from one
  bool tmux_ = false;
  size_t restoreLength_ = 0;      // the restore bytes before the window size
  std::pair<int, int> sizeBefore_{0, 0};  // rows and columns, once the window was asked to grow
  bool growRefused_ = false;
  bool tellAboutMeta_ = false;    // Alt as accented letters is still to be told of
  double noticeUntil_ = 0;
  bool noticeShown_ = false;
  std::string frame_;
  bool charsetChosen_ = false;
  bool probeOutstanding_ = false;  // the terminal was asked and has not answered yet
  std::string codeset_;            // the locale's character set
};

}  // namespace pel
