#pragma once
// A console without a terminal, for tests: a scripted keyboard, a clock the
// script controls and the screen as the person would see it.
//
// The script is a queue of steps, taken in order whenever the program
// waits for input:
//   keys("Ctrl+W Enter")  key strokes by name, separated by blanks
//   text("Smith")         characters typed one by one
//   stroke(KeyStroke)     a raw BIOS pair with its shift flags
//   wait(1.5)             the clock moves on while the program waits
//   then([&]{ ... })      runs when the program next waits for a key
// A program that waits when the script has run out gets ScriptExhausted,
// so a screen that does not end when a test expects it fails the test
// instead of hanging it. It is no std::exception, so that the program's
// own last-resort handling of failures lets it through to the test.

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/platform/Console.h"

namespace pel {

struct ScriptExhausted {
  const char* what() const noexcept { return "the program waits for a key but the script has run out"; }
};

class HeadlessConsole : public Console {
 public:
  HeadlessConsole();

  // Script.
  HeadlessConsole& keys(std::string_view names);
  HeadlessConsole& text(std::string_view characters);
  HeadlessConsole& stroke(const KeyStroke& stroke);
  HeadlessConsole& wait(double seconds);
  HeadlessConsole& then(std::function<void()> check);
  // Strokes that are already waiting in the buffer when the program next
  // looks (type-ahead), so a flush of the keyboard discards them.
  HeadlessConsole& typeAhead(std::string_view names);
  bool scriptDone() const { return steps_.empty(); }
  // The Num Lock state that keypad keys named in the script are typed with.
  void setNumLock(bool on) { numLock_ = on; }

  // Clock.
  void setTime(double secondsSinceMidnight) { seconds_ = secondsSinceMidnight; }
  void setDate(const CivilDate& date) { date_ = date; }

  // What is shown: the last presented page, as text (one line per row,
  // code page 437 bytes) or cell by cell.
  std::string row(int row) const;
  std::string screenText() const;
  Cell cell(int row, int col) const;
  int presentedRows() const { return rows_; }
  int beeps() const { return beeps_; }
  int presentCount() const { return presents_; }
  // How many times the program has waited for input (looks that may wait).
  int waitCount() const { return waits_; }
  void setAvailableRows(int rows) { availableRows_ = rows; }
  // A window that, asked to grow, grows to at most `rows` rows.
  void setGrowsTo(int rows) { growsTo_ = rows; }
  int growRequests() const { return growRequests_; }
  // As a hang-up or a termination signal does: the program ends in order
  // at its next look at the keyboard.
  void requestEnd() { endRequested_ = true; }
  // Text pasted into the terminal, handed to the program at its next look
  // (a step of the script like the others).
  HeadlessConsole& paste(std::string_view characters);

  // Console.
  void present(const VideoMemory& video) override;
  bool poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) override;
  void beep() override { ++beeps_; }
  int availableRows() const override { return availableRows_; }
  bool growRows(int rows) override {
    ++growRequests_;
    if (rows <= growsTo_) availableRows_ = std::max(availableRows_, rows);
    return rows <= availableRows_;
  }
  double secondsSinceMidnight() override { return seconds_; }
  CivilDate today() override { return date_; }
  void sleep(double seconds) override { seconds_ += seconds; }
  bool endRequested() const override { return endRequested_; }
  bool takePastedText(std::string& text) override;

 private:
  struct Wait {
    double seconds;
  };
  int waits_ = 0;
  struct Strokes {
    KeyStroke stroke;
    bool typedAhead;
  };
  using Step = std::variant<Strokes, Wait, std::function<void()>>;
  void addNames(std::string_view names, bool typedAhead);

  std::deque<Step> steps_;
  Page shown_{};
  int rows_ = 25;
  double seconds_ = 36000.0;  // 10:00
  CivilDate date_{2026, 12, 22};
  int beeps_ = 0;
  int presents_ = 0;
  int availableRows_ = 50;
  int growsTo_ = 0;
  int growRequests_ = 0;
  bool numLock_ = false;
  bool endRequested_ = false;
  std::string pasted_;
};

// A page of video memory as text, one line per row ("\n" after each), and
// with attributes: each cell as its character followed by nothing; rows of
// attribute digits in hexadecimal follow each text row when `attributes`.
std::string DumpPage(const VideoMemory& video, int page, bool attributes = false);

}  // namespace pel
