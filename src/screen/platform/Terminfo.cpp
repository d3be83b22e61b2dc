#include "screen/platform/Terminfo.h"

#include <string>
#include <string_view>

// Last: the header's capability macros must not reach anything above.
#include <term.h>

namespace pel {

namespace {

// A capability string without its padding ("$<5>", "$<2*/>"): the delays
// are for terminals at speeds no terminal runs at now, and tputs would
// need the line speed to turn them into bytes.
std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string StringCapability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

}  // namespace

std::optional<LineDrawingSet> LineDrawingOf(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  // The entry is read into a terminal description of its own and let go
  // again: the program draws without curses, so none stays in force.
  TERMINAL* before = ::set_curterm(nullptr);
  int status = 0;
  std::optional<LineDrawingSet> set;
  // 0 is curses' OK, which its other header defines.
  if (::setupterm(term, -1, &status) == 0 && cur_term != nullptr) {
    LineDrawingSet found;
    found.acsc = StringCapability("acsc");
    found.smacs = StringCapability("smacs");
    found.rmacs = StringCapability("rmacs");
    found.enacs = StringCapability("enacs");
    if (!found.acsc.empty()) set = std::move(found);
    ::del_curterm(cur_term);
  }
  ::set_curterm(before);
  return set;
}

}  // namespace pel
