/*
 * Stands in for a screen and keyboard: present reduces the shown page to one line of text, and a
 * poll that would wait takes that text as the question and answers with Escape. The text is that
 * of the latest present, so the screen has to be presented before the poll for lastQuestion to be
 * current.
 */
#include "screen/platform/BatchConsole.h"

#include "screen/platform/SystemInfo.h"

namespace pel {

namespace {

// Frame and shadow characters of code page 437 (179-223) are not text.
bool IsText(uint8_t c) { return c >= 32 && c != 127 && !(c >= 176 && c <= 223); }

}  // namespace

void BatchConsole::present(const VideoMemory& video) {
  shownText_.clear();
  const int page = video.shownPage();
  for (int row = 1; row <= video.rows(); ++row) {
    std::string line;
    for (int col = 1; col <= 80; ++col) {
      const uint8_t c = video.cell(page, row, col).ch;
      line += IsText(c) ? static_cast<char>(c) : ' ';
    }
    const size_t first = line.find_first_not_of(' ');
    // Blank rows add nothing, not even a separator.
    if (first == std::string::npos) continue;
    const size_t last = line.find_last_not_of(' ');
    if (!shownText_.empty()) shownText_ += ' ';
    shownText_ += line.substr(first, last - first + 1);
  }
}

bool BatchConsole::poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) {
  // Such a poll is not counted as a question.
  if (timeoutMs == 0 || room == 0) return false;  // nothing is typed ahead
  ++questions_;
  lastQuestion_ = shownText_;
  strokes.push_back(KeyStroke{0x1B, 0x01, 0, false});
  return true;
}

double BatchConsole::secondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

CivilDate BatchConsole::today() { return LocalToday(); }

}  // namespace pel
