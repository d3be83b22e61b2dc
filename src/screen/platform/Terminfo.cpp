#include "screen/platform/Terminfo.h"

#include <dlfcn.h>

#include <string>
#include <string_view>

namespace pel {

namespace {

// The terminfo library is loaded only when a terminal's line-drawing set
// is wanted, which is only for a terminal that is not sent UTF-8: linked
// in, it would be loaded and relocated at every start. Its functions as
// its header declares them; a terminal description is opaque here.
using SetupTerm = int (*)(const char* term, int fd, int* status);
using GetString = char* (*)(const char* name);
using SetTerm = void* (*)(void* terminal);
using DeleteTerm = int (*)(void* terminal);

struct TerminfoLibrary {
  SetupTerm setupterm = nullptr;
  GetString tigetstr = nullptr;
  SetTerm setCurterm = nullptr;
  DeleteTerm delCurterm = nullptr;
  bool loaded() const { return setupterm && tigetstr && setCurterm && delCurterm; }
};

// Loaded once and kept for the run; a system without it gives none.
const TerminfoLibrary& Library() {
  static const TerminfoLibrary library = [] {
    TerminfoLibrary lib;
    void* handle = ::dlopen("libtinfo.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) handle = ::dlopen("libtinfo.so", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return lib;
    lib.setupterm = reinterpret_cast<SetupTerm>(::dlsym(handle, "setupterm"));
    lib.tigetstr = reinterpret_cast<GetString>(::dlsym(handle, "tigetstr"));
    lib.setCurterm = reinterpret_cast<SetTerm>(::dlsym(handle, "set_curterm"));
    lib.delCurterm = reinterpret_cast<DeleteTerm>(::dlsym(handle, "del_curterm"));
    return lib;
  }();
  return library;
}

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

std::string StringCapability(const TerminfoLibrary& lib, const char* name) {
  const char* value = lib.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

// setupterm's "OK".
constexpr int kTerminfoOk = 0;

}  // namespace

std::optional<LineDrawingSet> LineDrawingOf(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  const TerminfoLibrary& lib = Library();
  if (!lib.loaded()) return std::nullopt;
  // The entry is read into a terminal description of its own and let go
  // again: the program draws without curses, so none stays in force.
  void* before = lib.setCurterm(nullptr);
  int status = 0;
  std::optional<LineDrawingSet> set;
  if (lib.setupterm(term, -1, &status) == kTerminfoOk) {
    LineDrawingSet found;
    found.acsc = StringCapability(lib, "acsc");
    found.smacs = StringCapability(lib, "smacs");
    found.rmacs = StringCapability(lib, "rmacs");
    found.enacs = StringCapability(lib, "enacs");
    if (!found.acsc.empty()) set = std::move(found);
  }
  // Putting the one before back hands back the description just read.
  if (void* read = lib.setCurterm(before); read != nullptr) lib.delCurterm(read);
  return set;
}

}  // namespace pel
