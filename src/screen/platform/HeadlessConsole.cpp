/*
 * Builds a queue of script steps and plays it back to the program through poll(), while present()
 * keeps a copy of the page last shown for the test to read. The builder methods append to steps_
 * and return the console so calls can be chained. A poll() that may wait consumes one step from
 * the front; one that merely looks takes just the leading type-ahead. Pasted text travels as a
 * callback step that fills pasted_, which takePastedText() then empties.
 */
#include "screen/platform/HeadlessConsole.h"

#include <sstream>

namespace pel {

HeadlessConsole::HeadlessConsole() { shown_.fill(Cell{}); }

void HeadlessConsole::addNames(std::string_view names, bool typedAhead) {
  size_t i = 0;
  while (i < names.size()) {
    while (i < names.size() && names[i] == ' ') ++i;
    if (i >= names.size()) break;
    size_t j = names.find(' ', i);
    if (j == std::string_view::npos) j = names.size();
    const std::string_view name = names.substr(i, j - i);
    // Num Lock is read here, while the script is built, so setNumLock() affects names added after
    // it and not strokes already queued.
    const auto s = StrokeForName(name, numLock_);
    if (!s) throw std::invalid_argument("unknown key name: " + std::string(name));
    steps_.push_back(Strokes{*s, typedAhead});
    i = j;
  }
}

HeadlessConsole& HeadlessConsole::keys(std::string_view names) {
  addNames(names, false);
  return *this;
}

HeadlessConsole& HeadlessConsole::typeAhead(std::string_view names) {
  addNames(names, true);
  return *this;
}

HeadlessConsole& HeadlessConsole::text(std::string_view characters) {
  // The cast keeps bytes above 127 from turning negative where char is signed.
  for (char c : characters) steps_.push_back(Strokes{StrokeForCharacter(static_cast<uint8_t>(c)), false});
  return *this;
}

HeadlessConsole& HeadlessConsole::stroke(const KeyStroke& s) {
  steps_.push_back(Strokes{s, false});
  return *this;
}

HeadlessConsole& HeadlessConsole::wait(double seconds) {
  steps_.push_back(Wait{seconds});
  return *this;
}

HeadlessConsole& HeadlessConsole::paste(std::string_view characters) {
  // The step runs later, when the caller's characters may be gone, so it captures its own copy.
  std::string text(characters);
  return then([this, text] { pasted_ += text; });
}

bool HeadlessConsole::takePastedText(std::string& text) {
  if (pasted_.empty()) return false;
  text = std::move(pasted_);
  // A moved-from string has unspecified contents; clearing it makes the next call return false.
  pasted_.clear();
  return true;
}

HeadlessConsole& HeadlessConsole::then(std::function<void()> check) {
  steps_.push_back(std::move(check));
  return *this;
}

void HeadlessConsole::present(const VideoMemory& video) {
  shown_ = video.page(video.shownPage());
  rows_ = video.rows();
  ++presents_;
}

bool HeadlessConsole::poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) {
  // With no room, even a call that could wait ends here: it isn't counted in waits_ and cannot
  // throw ScriptExhausted.
  if (timeoutMs == 0 || room == 0) {
    // Only type-ahead is waiting when the program merely looks, and only
    // as much of it as there is room for is taken.
    bool any = false;
    while (!steps_.empty() && room > 0) {
      auto* s = std::get_if<Strokes>(&steps_.front());
      if (!s || !s->typedAhead) break;
      strokes.push_back(s->stroke);
      steps_.pop_front();
      --room;
      any = true;
    }
    return any;
  }
  ++waits_;
  for (;;) {
    if (steps_.empty()) throw ScriptExhausted();
    Step& step = steps_.front();
    if (auto* check = std::get_if<std::function<void()>>(&step)) {
      // Moved out and popped first, so the step is already gone if the check throws or itself
      // polls.
      auto f = std::move(*check);
      steps_.pop_front();
      f();
      return false;  // the program looks at what the check may have changed
    }
    if (auto* w = std::get_if<Wait>(&step)) {
      // A program waiting for ever lets the whole wait pass.
      const double slice = timeoutMs < 0 ? w->seconds : timeoutMs / 1000.0;
      if (w->seconds <= slice) {
        seconds_ += w->seconds;
        steps_.pop_front();
      } else {
        seconds_ += slice;
        w->seconds -= slice;
      }
      return false;
    }
    auto& s = std::get<Strokes>(step);
    strokes.push_back(s.stroke);
    steps_.pop_front();
    return true;
  }
}

std::string HeadlessConsole::row(int r) const {
  std::string line;
  // The limit is kMaxRows, not rows_, so rows below the presented height can be read too.
  if (r < 1 || r > kMaxRows) return line;
  for (int c = 1; c <= kColumns; ++c) line += static_cast<char>(shown_[static_cast<size_t>((r - 1) * kColumns + c - 1)].ch);
  return line;
}

std::string HeadlessConsole::screenText() const {
  std::string all;
  for (int r = 1; r <= rows_; ++r) all += row(r) + "\n";
  return all;
}

Cell HeadlessConsole::cell(int r, int c) const {
  if (r < 1 || r > kMaxRows || c < 1 || c > kColumns) return {};
  return shown_[static_cast<size_t>((r - 1) * kColumns + c - 1)];
}

std::string DumpPage(const VideoMemory& video, int page, bool attributes) {
  std::ostringstream out;
  static const char* kHex = "0123456789ABCDEF";
  for (int r = 1; r <= video.rows(); ++r) {
    for (int c = 1; c <= kColumns; ++c) out << static_cast<char>(video.cell(page, r, c).ch);
    out << '\n';
    if (attributes) {
      // High digits come first, then a row of low ones: attribute 0x1F gives 1 here and F beneath
      // it.
      for (int c = 1; c <= kColumns; ++c) out << kHex[video.cell(page, r, c).attr >> 4];
      out << '\n';
      for (int c = 1; c <= kColumns; ++c) out << kHex[video.cell(page, r, c).attr & 15];
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace pel
