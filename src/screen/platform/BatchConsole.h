#pragma once
// A console for work done without a screen (writing a class's record files
// from the command line): nothing is shown, the clock is the system's, and
// every question a screen asks is answered with Escape, which everywhere
// means "abort" or "leave it". Each question is counted and the text of
// the screen at that moment kept, so that the caller can report what went
// wrong instead of carrying on as if nothing had.

#include <string>
#include <vector>

#include "screen/platform/Console.h"

namespace pel {

class BatchConsole : public Console {
 public:
  void present(const VideoMemory& video) override;
  bool poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) override;
  void beep() override {}
  int availableRows() const override { return 50; }
  double secondsSinceMidnight() override;
  CivilDate today() override;
  void sleep(double) override {}
  // A screen that asks again and again (a drive that stays out of reach)
  // is ended after this many questions, through the program's orderly end.
  static constexpr int kMostQuestions = 200;
  bool endRequested() const override { return questions_ > kMostQuestions; }

  // Questions answered so far, and the shown text of the last one: the
  // non-blank rows of the screen without their frames, joined by blanks.
  int questions() const { return questions_; }
  const std::string& lastQuestion() const { return lastQuestion_; }

 private:
  std::string shownText_;
  std::string lastQuestion_;
  int questions_ = 0;
};

}  // namespace pel
