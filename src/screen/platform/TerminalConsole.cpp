#include "screen/platform/TerminalConsole.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

#include "screen/platform/SystemInfo.h"
#include "screen/platform/TerminalCharset.h"
#include "screen/platform/Terminfo.h"

namespace pel {

namespace {

// How long the rest of an escape sequence may take to arrive before a
// lone ESC counts as the Escape key; PELMORIN_ESCAPE_MS sets it for slow
// connections (from 5 to 1000 milliseconds).
constexpr double kEscapeWaitSeconds = 0.025;

// Over a link that says TERM=linux but is no console (ssh from one), the
// bytes of a cursor or function key carry no Ctrl or Shift, and Escape
// then the key is the way to give them (Alt with the key stands for Ctrl
// with it): the wait is as long as tmux's, so that a person can do it.
constexpr double kLinuxLinkEscapeWaitSeconds = 0.5;

double EscapeWaitSeconds(double fallback) {
  if (const char* ms = std::getenv("PELMORIN_ESCAPE_MS")) {
    char* end = nullptr;
    const long v = std::strtol(ms, &end, 10);
    if (end != ms && *end == '\0' && v >= 5 && v <= 1000) return static_cast<double>(v) / 1000.0;
  }
  return fallback;
}

// How long a terminal asked to grow has to report its new size, and how
// often the request is made again meanwhile (a window still being mapped
// when the program starts may miss the first).
constexpr double kResizeWaitSeconds = 1.0;
constexpr double kResizeRepeatSeconds = 0.25;
// The size a screen of 25 rows needs.
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// The probe of the terminal's character set: é (two bytes in UTF-8, both
// printable characters in the 8-bit sets, neither a C1 control) written
// at the start of the second row, then the cursor's position asked for.
// The second row, because a report for the first (CSI 1 ; n R) is what
// Shift+F3 and its chords send. The row is cleared again at once.
constexpr int kProbeRow = 2;
constexpr int kProbeColumn = 1;
constexpr std::string_view kCharsetProbe = "\x1b[2;1H\xc3\xa9\x1b[6n\r\x1b[K";
// How long the answer is waited for: a round trip over a slow link, which
// is all a terminal that does not answer costs at start. An answer that
// comes later still decides, and the screen is drawn again by it.
constexpr double kProbeWaitSeconds = 0.3;

// The Linux console's keycodes of F1 to F10, F11 and F12.
constexpr int kConsoleFunctionKeycodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};

// Which key sends each function key string in the console's keymap; the
// kernel's default where the keymap cannot be read.
FunctionKeyMap ReadConsoleFunctionKeys(int fd) {
  static constexpr Key kKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,  Key::F6,
                                  Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
  FunctionKeyMap map;
  for (const int table : {K_NORMTAB, K_SHIFTTAB}) {
    for (size_t i = 0; i < std::size(kConsoleFunctionKeycodes); ++i) {
      kbentry entry{};
      entry.kb_table = static_cast<unsigned char>(table);
      entry.kb_index = static_cast<unsigned char>(kConsoleFunctionKeycodes[i]);
      if (::ioctl(fd, KDGKBENT, &entry) != 0) return FunctionKeyMap::KernelDefault();
      if (KTYP(entry.kb_value) != KT_FN || KVAL(entry.kb_value) >= FunctionKeyMap::kStrings) continue;
      auto& slot = (table == K_NORMTAB ? map.plain : map.shifted)[KVAL(entry.kb_value)];
      if (slot == Key::None) slot = kKeys[i];
    }
  }
  return map;
}

// The terminal is tmux (directly, or as what a program inside it sees).
bool InsideTmux() {
  const char* term = std::getenv("TERM");
  const char* tmux = std::getenv("TMUX");
  return (tmux != nullptr && *tmux != '\0') || (term != nullptr && std::string_view(term).starts_with("tmux"));
}

bool InsideScreenOrTmux() {
  const char* term = std::getenv("TERM");
  return InsideTmux() || (term != nullptr && std::string_view(term).starts_with("screen"));
}

// A control sequence for the terminal tmux runs in, passed through tmux
// (where its allow-passthrough option lets it).
std::string ThroughTmux(std::string_view sequence) {
  std::string out = "\x1bPtmux;";
  for (char c : sequence) {
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  out += "\x1b\\";
  return out;
}

std::string WindowSizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// What the teacher is told once where tmux or screen turns Alt into
// accented letters (the outer terminal sends Alt as 8-bit meta).
constexpr std::string_view kMetaNotice =
    " Alt arrives as accents here: press Esc, then the key; or see Keys in README ";
// How long the notice stays.
constexpr double kNoticeSeconds = 10.0;
// How long a paste may pause before it counts as ended without its end
// marker, so that a terminal that loses the marker cannot keep every key
// from the program.
constexpr double kPasteSilenceSeconds = 2.0;
// How long a look at the terminal that found nothing more waiting stands
// for a look now.
constexpr double kFreshLookSeconds = 0.001;

// How long the program has, after a termination signal, to come back to
// the keyboard and end in order.
constexpr unsigned kOrderlyEndSeconds = 2;
// How long a save in progress then may still take (a slow disk, a network
// file system) before the disk counts as hung and the run is ended.
constexpr unsigned kHungDiskSeconds = 30;
// The exit status of a run cut off in the middle of a save.
constexpr int kSaveCutOffStatus = 1;

// What the signal handlers need to put the terminal back. The process
// drives one terminal, and a handler can reach nothing but statics, so
// this is the one piece of state kept outside the console object; it is
// filled in before any handler is installed and the restore bytes are
// ready-made so that a handler only has to write(2) them.
struct RestoreState {
  int fd = -1;     // the terminal written to
  int inFd = -1;   // the terminal whose settings were saved
  termios saved{};
  char bytes[256] = {};
  size_t length = 0;
  volatile sig_atomic_t active = 0;  // the terminal is in the program's mode
  volatile sig_atomic_t endRequested = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  // The save on the way out in progress, as the line that says it was not
  // saved (ready-made for write(2) in a handler), and whether its time was
  // already lengthened once.
  char unsaved[512] = {};
  volatile sig_atomic_t unsavedLength = 0;
  volatile sig_atomic_t saveLengthened = 0;
  bool installed = false;
  bool atexitRegistered = false;
};

RestoreState g_restore;

void RestoreTerminalNow() {
  if (!g_restore.active) return;
  g_restore.active = 0;
  size_t done = 0;
  while (done < g_restore.length) {
    const ssize_t n = ::write(g_restore.fd, g_restore.bytes + done, g_restore.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::tcsetattr(g_restore.inFd, TCSAFLUSH, &g_restore.saved);
}

extern "C" void OnEndSignal(int sig) {
  if (g_restore.endRequested) {
    // A closed terminal hangs up twice: once to the program, once more when
    // the shell that owned the terminal has gone. Only that repeat leaves
    // the program its time to save and end in order.
    if (sig == SIGHUP) return;
    // Any other second signal: do not wait for the program any longer.
    RestoreTerminalNow();
    ::_exit(0);
  }
  g_restore.endRequested = 1;
  ::alarm(kOrderlyEndSeconds);
}

// The terminal has gone (hung up, closed) without a signal: the program
// ends in order within the same time as after one.
void RequestEndInOrder() {
  if (g_restore.endRequested) return;
  g_restore.endRequested = 1;
  ::alarm(kOrderlyEndSeconds);
}

void WriteAll(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

extern "C" void OnAlarm(int) {
  const int savedErrno = errno;
  // The program did not come back to the keyboard in time to end in order.
  // The terminal is given back now, whatever the program is doing.
  RestoreTerminalNow();
  if (g_restore.unsavedLength > 0 && !g_restore.saveLengthened) {
    // A save is being written (a slow disk): it may finish, within the
    // bound for a disk that hangs.
    g_restore.saveLengthened = 1;
    ::alarm(kHungDiskSeconds);
    errno = savedErrno;
    return;
  }
  if (g_restore.unsavedLength > 0) {
    WriteAll(STDOUT_FILENO, g_restore.unsaved, static_cast<size_t>(g_restore.unsavedLength));
    ::_exit(kSaveCutOffStatus);
  }
  ::_exit(0);
}

extern "C" void OnCrash(int sig) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  errno = savedErrno;
  // The handler was installed to reset itself: the signal now takes its
  // default action (a core dump), as it would have without us.
  ::raise(sig);
}

extern "C" void OnResize(int) { g_restore.resized = 1; }

extern "C" void OnContinue(int) { g_restore.continued = 1; }

extern "C" void OnStop(int) {
  RestoreTerminalNow();
  ::kill(::getpid(), SIGSTOP);
  // Running again: the console takes the terminal back at its next look.
  g_restore.continued = 1;
}

void RestoreAtExit() { RestoreTerminalNow(); }

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void InstallHandlers() {
  if (g_restore.installed) return;
  g_restore.installed = true;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Install(sig, OnEndSignal, 0);
  Install(SIGALRM, OnAlarm, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS})
    Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
  // Not restarted: a wait for a key that is a read of the terminal is cut
  // short, so that a resize or a return from a stop is dealt with at once
  // (every system call of the program takes EINTR as "try again").
  Install(SIGWINCH, OnResize, 0);
  Install(SIGTSTP, OnStop, 0);
  Install(SIGCONT, OnContinue, 0);
  if (!g_restore.atexitRegistered) {
    g_restore.atexitRegistered = true;
    std::atexit(RestoreAtExit);
  }
}

void UninstallHandlers() {
  if (!g_restore.installed) return;
  g_restore.installed = false;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP,
                  SIGSYS, SIGWINCH, SIGTSTP, SIGCONT})
    ::signal(sig, SIG_DFL);
}

double Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool IsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "linux";
}

ColourDepth ChosenDepth() {
  if (const char* chosen = std::getenv("PELMORIN_COLOURS")) {
    const std::string_view v(chosen);
    if (v == "16") return ColourDepth::Colours16;
    if (v == "256") return ColourDepth::Colours256;
    if (v == "24bit" || v == "truecolor" || v == "truecolour") return ColourDepth::TrueColour;
  }
  return ColourDepthFor(std::getenv("COLORTERM"), std::getenv("TERM"));
}

}  // namespace

TerminalConsole::TerminalConsole() : renderer_(ChosenDepth()) {
  if (g_restore.fd >= 0) throw TerminalUnavailable("the terminal is already in use by this program");
  if (!TerminalAddressesCursor(std::getenv("TERM"))) {
    throw TerminalUnavailable(std::string("this program needs a terminal that can move its cursor about the screen, "
                                          "and TERM says this one (") +
                              std::getenv("TERM") + ") cannot; run it in a terminal window such as xterm");
  }
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    inFd_ = STDIN_FILENO;
    outFd_ = STDOUT_FILENO;
  } else {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw TerminalUnavailable("this program needs a terminal to run in");
    inFd_ = outFd_ = fd;
    ownFd_ = true;
  }
  termios saved{};
  if (::tcgetattr(inFd_, &saved) != 0) {
    if (ownFd_) ::close(inFd_);
    throw TerminalUnavailable("the terminal's settings cannot be read");
  }
  linuxConsole_ = IsLinuxConsole();
  input_.setLinuxConsole(linuxConsole_);
  input_.setEraseIsBackspaceByte(saved.c_cc[VERASE] == 0x08);
  bool virtualConsole = false;
  if (linuxConsole_) {
    char state = TIOCL_GETSHIFTSTATE;
    virtualConsole = ::ioctl(inFd_, TIOCLINUX, &state) == 0;
    if (virtualConsole) input_.setFunctionKeyMap(ReadConsoleFunctionKeys(inFd_));
  }
  linuxLink_ = linuxConsole_ && !virtualConsole;
  escapeWait_ = EscapeWaitSeconds(linuxLink_ ? kLinuxLinkEscapeWaitSeconds : kEscapeWaitSeconds);
  tmux_ = InsideTmux();
  tellAboutMeta_ = InsideScreenOrTmux();
  renderer_.setLinuxCursorShapes(linuxConsole_);

  // The bytes that put the terminal back, made once so that a signal
  // handler can send them as they are.
  std::string restoreBytes;
  if (!linuxConsole_) {
    restoreBytes += "\x1b[23;0t";      // the window title the terminal had, from its title stack
    restoreBytes += "\x1b[<u";         // pop the keyboard protocol flags we pushed
    restoreBytes += "\x1b[>4m";        // modifyOtherKeys back to the terminal's default
    restoreBytes += "\x1b[?1036;1039r";  // Meta- and Alt-send-Escape as they were
    restoreBytes += "\x1b[?2026l";     // no frame left open
    restoreBytes += "\x1b>";           // numeric keypad
  }
  restoreBytes += "\x1b[?2004l";       // pasted text no longer bracketed
  restoreBytes += "\x1b[0m\x1b[?7h";   // plain colours, autowrap
  restoreBytes += linuxConsole_ ? "\x1b[?0c" : "\x1b[0 q";  // the terminal's own cursor shape
  restoreBytes += "\x1b[?25h";         // cursor shown
  if (linuxConsole_) restoreBytes += "\x1b[2J\x1b[H";  // the console has no alternate screen
  restoreBytes += "\x1b[?1049l";       // the normal screen back
  // Alt in the terminal tmux runs in as it was (tmux passes nothing on
  // while the program's screen is the alternate one).
  if (tmux_) restoreBytes += ThroughTmux("\x1b[?1036;1039r");
  g_restore.fd = outFd_;
  g_restore.inFd = inFd_;
  g_restore.saved = saved;
  std::memcpy(g_restore.bytes, restoreBytes.data(), restoreBytes.size());
  g_restore.length = restoreBytes.size();
  restoreLength_ = restoreBytes.size();
  g_restore.endRequested = 0;
  g_restore.resized = 0;
  g_restore.continued = 0;

  if (linuxConsole_) {
    const int fd = inFd_;
    input_.setModifierSource([fd]() -> std::optional<Modifiers> {
      char state = TIOCL_GETSHIFTSTATE;
      if (::ioctl(fd, TIOCLINUX, &state) != 0) return std::nullopt;
      Modifiers m;
      m.shift = (state & (1 << KG_SHIFT)) != 0;
      m.ctrl = (state & (1 << KG_CTRL)) != 0;
      m.alt = (state & (1 << KG_ALT)) != 0;
      return m;
    });
  }

  InstallHandlers();
  enterProgramMode();
}

TerminalConsole::~TerminalConsole() {
  restore();
  UninstallHandlers();
  if (ownFd_) ::close(inFd_);
  g_restore.fd = -1;
  g_restore.inFd = -1;
}

void TerminalConsole::applyRawMode() {
  termios raw = g_restore.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // No signals from the keyboard: Ctrl+C, Ctrl+Z and Ctrl+\ are keys here.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // A read waits for one byte at least: a wait for a key with no time
  // limit is the read itself. Every other read follows a look that found
  // bytes waiting.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(inFd_, TCSAFLUSH, &raw);
}

void TerminalConsole::enterProgramMode() {
  applyRawMode();
  g_restore.active = 1;
  std::string enter;
  // tmux takes xterm's Alt-sends-Escape request itself: the terminal it
  // runs in is asked too, so that Alt does not arrive there as an accented
  // letter. One sequence to each passage (xterm takes no more), and before
  // the alternate screen, where tmux passes nothing on.
  if (tmux_ && !linuxConsole_) enter += ThroughTmux("\x1b[?1036;1039s") + ThroughTmux("\x1b[?1036;1039h");
  enter += "\x1b[?1049h\x1b[?7l\x1b[?25l";
  // Bracketed paste: pasted text comes marked as such, so that it goes
  // into the field being typed in instead of acting as keys (the Linux
  // console brackets a selection pasted with the mouse too).
  enter += "\x1b[?2004h";
  if (!linuxConsole_) {
    // Alt+key as ESC key in xterm, whether its Alt key counts as Meta or
    // as Alt there.
    enter += "\x1b[?1036;1039s\x1b[?1036;1039h";
    enter += "\x1b[>4;2m";              // modifyOtherKeys: Ctrl+I, Ctrl+M and friends told apart
    // Ask which modifyOtherKeys level the terminal took: only its answer
    // tells that Ctrl+H comes as a sequence, leaving the bare BS byte to
    // Ctrl+Backspace (a terminal in between may take the request without
    // doing it).
    enter += "\x1b[?4m";
    // Application keypad: keypad Enter comes as its own sequence instead
    // of a CR or LF that could not be told from Enter or Ctrl+J.
    enter += "\x1b=";
    // Kitty keyboard protocol: disambiguate (1), alternate keys (4), all
    // keys as escape codes (8) with their text (16); then ask what the
    // terminal took, so that its answer tells us it speaks the protocol.
    enter += "\x1b[>29u\x1b[?u";
    // The window is named after the program; the title it had goes on the
    // terminal's title stack and comes back at the end.
    enter += "\x1b[22;0t";
    enter += WindowTitleSequence(input_.locks().scrollLock);
    titleScrollLock_ = input_.locks().scrollLock;
  }
  writeAll(enter);
  readSize();
  if (!charsetChosen_) chooseCharacterSet();
  if (!renderer_.glyphs().enableLineDrawing.empty()) writeAll(renderer_.glyphs().enableLineDrawing);
  growTo(kScreenRows);
  renderer_.invalidate();
}

void TerminalConsole::chooseCharacterSet() {
  charsetChosen_ = true;
  codeset_ = EnvironmentCodeset();
  // A UTF-8 locale: UTF-8, with no question asked.
  if (CodesetIsUtf8(codeset_)) return;
  // The set may be left for the line-drawing one from here on: the
  // terminal is given its own set back at the end, whatever the probe says
  // (leaving it is harmless where it was never entered).
  if (const auto lines = LineDrawingOf(std::getenv("TERM")); lines && !lines->rmacs.empty()) {
    if (restoreLength_ + lines->rmacs.size() <= sizeof g_restore.bytes) {
      std::memcpy(g_restore.bytes + restoreLength_, lines->rmacs.data(), lines->rmacs.size());
      restoreLength_ += lines->rmacs.size();
      g_restore.length = restoreLength_;
    }
  }
  // Another locale does not settle it: a UTF-8 terminal reached over ssh
  // often comes with LANG=C, or a locale this system lacks, and shows
  // UTF-8 well. What the terminal does with a UTF-8 character does.
  CursorProbe probe = CursorProbe::Unanswered;
  if (renderer_.terminalRows() >= kProbeRow) {
    writeAll(std::string(kCharsetProbe));
    probeOutstanding_ = true;
    if (const auto report = awaitCursorReport(kProbeWaitSeconds)) {
      probeOutstanding_ = false;
      probe = ProbeAnswerFor(kProbeColumn, report->column);
    }
  }
  useCharacterSet(TerminalTakesUtf8(codeset_, probe, std::getenv("TERM")));
}

void TerminalConsole::useCharacterSet(bool utf8) {
  renderer_.setGlyphs(utf8 ? Utf8Glyphs() : GlyphsFor(codeset_, LineDrawingOf(std::getenv("TERM"))));
  // What the terminal is sent is what its keyboard types in.
  input_.setTypedCharacters(utf8 ? std::nullopt : TypedCharactersOf(codeset_));
}

std::optional<TerminalInput::CursorReport> TerminalConsole::awaitCursorReport(double seconds) {
  const double until = Now() + seconds;
  char buf[4096];
  for (;;) {
    if (auto report = input_.takeCursorReport()) return report;
    const double now = Now();
    if (now >= until || g_restore.endRequested) return std::nullopt;
    // A lone ESC typed meanwhile is the Escape key once its wait is over.
    if (input_.pending() && now - lastByteTime_ >= escapeWait_) input_.expire(held_);
    double wake = until;
    if (input_.pending()) wake = std::min(wake, lastByteTime_ + escapeWait_);
    pollfd pfd{inFd_, POLLIN, 0};
    const int r = ::poll(&pfd, 1, std::max(1, static_cast<int>(std::ceil((wake - now) * 1000.0))));
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (r <= 0) continue;
    const ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n > 0) {
      takeInput(std::string_view(buf, static_cast<size_t>(n)), Now());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has gone: nothing more will come.
      return std::nullopt;
    }
  }
}

void TerminalConsole::takeLateProbeAnswer() {
  if (!probeOutstanding_) return;
  const auto report = input_.takeCursorReport();
  if (!report) return;
  probeOutstanding_ = false;
  const bool utf8 = TerminalTakesUtf8(codeset_, ProbeAnswerFor(kProbeColumn, report->column), std::getenv("TERM"));
  if (utf8 == renderer_.glyphs().utf8()) return;
  useCharacterSet(utf8);
  if (lastVideo_ != nullptr && g_restore.active && !closed_) {
    frame_.clear();
    renderer_.render(*lastVideo_, frame_);
    if (!frame_.empty()) writeAll(frame_);
  }
}

bool TerminalConsole::growTo(int rows) {
  const int columns = std::max(renderer_.terminalColumns(), kScreenColumns);
  rows = std::max(rows, renderer_.terminalRows());
  if (renderer_.terminalRows() >= rows && renderer_.terminalColumns() >= kScreenColumns) return true;
  // The Linux console has no window to grow, and a terminal that did not
  // grow once is not asked again.
  if (linuxConsole_ || growRefused_ || closed_) return false;
  if (sizeBefore_.first == 0) {
    sizeBefore_ = {renderer_.terminalRows(), renderer_.terminalColumns()};
    // The window gets its own size back at the end, on every way out.
    const std::string back = WindowSizeRequest(sizeBefore_.first, sizeBefore_.second);
    if (restoreLength_ + back.size() <= sizeof g_restore.bytes) {
      std::memcpy(g_restore.bytes + restoreLength_, back.data(), back.size());
      g_restore.length = restoreLength_ + back.size();
    }
  }
  const std::string request = WindowSizeRequest(rows, columns);
  writeAll(request);
  const double until = Now() + kResizeWaitSeconds;
  double again = Now() + kResizeRepeatSeconds;
  while (Now() < until) {
    if (Now() >= again) {
      writeAll(request);
      again += kResizeRepeatSeconds;
    }
    readSize();
    if (renderer_.terminalRows() >= rows && renderer_.terminalColumns() >= kScreenColumns) {
      g_restore.resized = 0;
      renderer_.invalidate();
      return true;
    }
    timespec ts{0, 10'000'000};
    ::nanosleep(&ts, nullptr);
  }
  growRefused_ = true;
  return false;
}

void TerminalConsole::readSize() {
  winsize ws{};
  int rows = 25;
  int cols = 80;
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  renderer_.setSize(rows, cols);
}

void TerminalConsole::serviceSignals() {
  if (closed_) return;
  // Only a terminal taken back or resized is drawn again here: the frame
  // of the program's own changes goes out whole when it next waits, in one
  // write, not piecemeal each time it merely looks at the keyboard.
  bool disturbed = false;
  if (g_restore.continued) {
    disturbed = true;
    // Running again after a stop: whoever had the terminal meanwhile may
    // have changed its modes and its screen.
    g_restore.continued = 0;
    if (g_restore.active) {
      applyRawMode();
      readSize();
      renderer_.invalidate();
    } else {
      enterProgramMode();
    }
  }
  if (g_restore.resized) {
    g_restore.resized = 0;
    disturbed = true;
    readSize();
    renderer_.invalidate();
  }
  if (disturbed && lastVideo_ != nullptr && g_restore.active) {
    frame_.clear();
    renderer_.render(*lastVideo_, frame_);
    if (!frame_.empty()) writeAll(frame_);
    showNotice(!frame_.empty());
  }
}

void TerminalConsole::writeAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN) {
        pollfd pfd{outFd_, POLLOUT, 0};
        ::poll(&pfd, 1, 100);
      }
      continue;
    }
    if (n <= 0) {
      // The terminal has gone (hung up): end the program in order.
      RequestEndInOrder();
      return;
    }
    done += static_cast<size_t>(n);
  }
}

void TerminalConsole::present(const VideoMemory& video) {
  lastVideo_ = &video;
  if (closed_ || !g_restore.active) return;
  if (g_restore.resized || g_restore.continued) {
    serviceSignals();
    return;
  }
  frame_.clear();
  renderer_.render(video, frame_);
  if (!frame_.empty()) writeAll(frame_);
  showNotice(!frame_.empty());
}

void TerminalConsole::showNotice(bool frameWritten) {
  if (noticeUntil_ == 0) return;
  if (Now() >= noticeUntil_) {
    // Gone: the screen underneath comes back whole.
    noticeUntil_ = 0;
    renderer_.invalidate();
    if (lastVideo_ != nullptr) {
      frame_.clear();
      renderer_.render(*lastVideo_, frame_);
      writeAll(frame_);
    }
    return;
  }
  if (!frameWritten && noticeShown_) return;
  noticeShown_ = true;
  // On the window's last row, over whatever is there; the cursor and
  // colours go back as they were, so the next frame carries on from them.
  std::string bytes = "\x1b" "7\x1b[" + std::to_string(renderer_.terminalRows()) + ";1H\x1b[0;7m";
  // Letters, out of the line-drawing set; which set the terminal is in
  // afterwards is then not known for sure.
  bytes += renderer_.glyphs().leaveLineDrawing;
  renderer_.forgetLineDrawing();
  bytes += kMetaNotice.substr(0, static_cast<size_t>(std::max(renderer_.terminalColumns(), 0)));
  bytes += "\x1b" "8";
  writeAll(bytes);
}

void TerminalConsole::readLinuxLocks() {
  if (!linuxConsole_) return;
  char flags = 0;
  if (::ioctl(inFd_, KDGKBLED, &flags) != 0) return;
  LockState locks;
  // The console's own Scroll Lock holds its output, so Scroll Lock is the
  // one switched by Ctrl+Alt+S here too.
  locks.scrollLock = input_.locks().scrollLock;
  locks.numLock = (flags & K_NUMLOCK) != 0;
  locks.capsLock = (flags & K_CAPSLOCK) != 0;
  input_.setLocks(locks);
}

bool TerminalConsole::poll(int timeoutMs, size_t room, std::vector<KeyStroke>& strokes) {
  const size_t before = strokes.size();
  const double deadline =
      timeoutMs < 0 ? std::numeric_limits<double>::infinity() : Now() + timeoutMs / 1000.0;
  char buf[4096];
  bool looked = false;  // the terminal has been looked at at least once
  for (;;) {
    serviceSignals();
    if (g_restore.endRequested) {
      // Back at the keyboard: the machine ends the program in order now.
      // The alarm stays set: saving the work and the closing lines get
      // what is left of the time, and no more.
      return strokes.size() > before;
    }
    if (!held_.empty()) {
      // While the window is too small to show the screen, keys are held
      // back from the program, so that nothing happens out of sight.
      const int rows = lastVideo_ != nullptr ? lastVideo_->rows() : 25;
      if (renderer_.tooSmall(rows)) {
        held_.clear();
      } else {
        handOverHeld(room, strokes);
      }
      if (strokes.size() > before) return true;
    }
    // A full buffer: what was typed stays in the terminal's input queue.
    if (room == 0) return false;
    const double now = Now();
    if (input_.pasting() && now - lastByteTime_ >= kPasteSilenceSeconds) {
      input_.endPaste();
      std::string text;
      while (input_.takePaste(text)) pasted_ += text;
      return true;
    }
    // The short wait after an ESC has run out: unless the rest of the
    // sequence is already waiting to be read, the ESC stands alone.
    const bool escapeDue = input_.pending() && now - lastByteTime_ >= escapeWait_;
    if (now >= deadline && looked && !escapeDue) return false;
    double until = deadline;
    if (input_.pending()) until = std::min(until, lastByteTime_ + escapeWait_);
    if (input_.pasting()) until = std::min(until, lastByteTime_ + kPasteSilenceSeconds);
    const int waitMs = now >= deadline || escapeDue ? 0
                       : std::isinf(until)          ? -1
                                                    : std::max(1, static_cast<int>(std::ceil((until - now) * 1000.0)));
    looked = true;
    // Only looking, straight after a look that found nothing more waiting
    // (the read of the key just dealt with emptied the terminal's queue):
    // that look stands for this one. The system call is saved at every
    // key of a screen that throws away what was typed ahead before it
    // reads a key.
    if (waitMs == 0 && !escapeDue && !input_.pending() && !input_.pasting() &&
        now - lastEmptyLook_ < kFreshLookSeconds)
      return false;  // as a look that found nothing (nothing was held back either)
    // Only as many bytes as the keyboard buffer has room for keys (a key
    // is at least one byte): the rest stays in the terminal's queue. A
    // paste is text, not keys, and is read whole.
    const size_t want = input_.pasting() ? sizeof buf : std::min(room, sizeof buf);
    if (waitMs < 0 && readWaits_) {
      // Nothing to wait for but a key: the read waits for it, one system
      // call instead of a look and a read.
      const ssize_t n = ::read(inFd_, buf, want);
      if (n > 0) {
        if (takeRead(std::string_view(buf, static_cast<size_t>(n)), want, room, strokes)) return true;
        continue;
      }
      // A signal: dealt with at the top of the loop. Anything else (a
      // terminal that does not wait, gone, or set to return at once by
      // someone else) is left to a look, from now on.
      if (!(n < 0 && errno == EINTR)) readWaits_ = false;
      continue;
    }
    pollfd pfd{inFd_, POLLIN, 0};
    const int r = ::poll(&pfd, 1, waitMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      RequestEndInOrder();
      continue;
    }
    if (r == 0) {
      lastEmptyLook_ = Now();
      if (escapeDue) input_.expire(held_);
      continue;
    }
    const ssize_t n = ::read(inFd_, buf, want);
    if (n > 0) {
      if (takeRead(std::string_view(buf, static_cast<size_t>(n)), want, room, strokes)) return true;
    } else {
      lastEmptyLook_ = -1;
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) RequestEndInOrder();
      }
    }
  }
}

void TerminalConsole::handOverHeld(size_t room, std::vector<KeyStroke>& strokes) {
  const size_t take = std::min(room, held_.size());
  strokes.insert(strokes.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(take));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(take));
}

bool TerminalConsole::takeRead(std::string_view bytes, size_t want, size_t room, std::vector<KeyStroke>& strokes) {
  // A read that took less than it had room for emptied the queue.
  const double readAt = Now();
  lastEmptyLook_ = bytes.size() < want ? readAt : -1;
  const bool pasted = takeInput(bytes, readAt);
  takeLateProbeAnswer();
  if (pasted) handOverHeld(room, strokes);
  return pasted;
}

bool TerminalConsole::takeInput(std::string_view bytes, double at) {
  lastByteTime_ = at;
  readLinuxLocks();
  input_.feed(bytes, held_);
  showScrollLockInTitle();
  if (tellAboutMeta_ && input_.metaCharacterSeen()) {
    tellAboutMeta_ = false;
    noticeUntil_ = Now() + kNoticeSeconds;
    noticeShown_ = false;
  }
  std::string text;
  bool pasted = false;
  while (input_.takePaste(text)) {
    pasted_ += text;
    pasted = true;
  }
  return pasted;
}

void TerminalConsole::showScrollLockInTitle() {
  // The Linux console has no window title.
  if (linuxConsole_ || !g_restore.active || input_.locks().scrollLock == titleScrollLock_) return;
  titleScrollLock_ = input_.locks().scrollLock;
  writeAll(WindowTitleSequence(titleScrollLock_));
}

bool TerminalConsole::readLocks(uint8_t& lockBits) {
  readLinuxLocks();
  lockBits = input_.locks().bits();
  return true;
}

void TerminalConsole::beep() {
  if (!closed_) writeAll("\a");
}

int TerminalConsole::availableRows() const {
  // A 25-row screen is always possible: a shorter window shows the
  // request for a larger one until it is resized.
  return std::max(renderer_.terminalRows(), 25);
}

double TerminalConsole::secondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

CivilDate TerminalConsole::today() { return LocalToday(); }

void TerminalConsole::sleep(double seconds) {
  const double until = Now() + std::max(seconds, 0.0);
  for (;;) {
    const double left = until - Now();
    if (left <= 0 || g_restore.endRequested) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(left);
    ts.tv_nsec = static_cast<long>((left - static_cast<double>(ts.tv_sec)) * 1e9);
    ::nanosleep(&ts, nullptr);
  }
}

bool TerminalConsole::endRequested() const { return g_restore.endRequested != 0; }

void TerminalConsole::noteSaveInProgress(const std::string& what) {
  if (what.empty()) {
    g_restore.unsavedLength = 0;
    return;
  }
  std::string line = "Not saved: " + what + " (the disk did not answer in time).\n";
  if (line.size() > sizeof g_restore.unsaved) line.resize(sizeof g_restore.unsaved);
  g_restore.unsavedLength = 0;  // never half a line for the handler
  std::copy(line.begin(), line.end(), g_restore.unsaved);
  g_restore.unsavedLength = static_cast<sig_atomic_t>(line.size());
}

bool TerminalConsole::takePastedText(std::string& text) {
  if (pasted_.empty()) return false;
  text = std::move(pasted_);
  pasted_.clear();
  return true;
}

void TerminalConsole::restore() {
  if (closed_) return;
  closed_ = true;
  ::alarm(0);
  RestoreTerminalNow();
}

std::string TerminalConsole::description() const {
  std::string d;
  if (linuxConsole_) {
    d = "Linux console";
  } else if (input_.kittyProtocol()) {
    d = "kitty keyboard protocol";
  } else if (input_.otherKeysLevel() >= 2) {
    d = "xterm keys, modifyOtherKeys 2";
  } else {
    d = "xterm keys";
  }
  if (tmux_) d += input_.metaCharacterSeen() ? ", tmux: Alt is Esc, key" : ", tmux";
  switch (renderer_.depth()) {
    case ColourDepth::TrueColour: d += ", 24-bit colour"; break;
    case ColourDepth::Colours256: d += ", 256 colours"; break;
    case ColourDepth::Colours16: d += ", 16 colours"; break;
  }
  const GlyphTable& glyphs = renderer_.glyphs();
  if (!glyphs.utf8()) {
    d += ", " + (glyphs.codeset == "ANSI_X3.4-1968" ? std::string("ASCII") : glyphs.codeset);
    if (glyphs.usesLineDrawing()) d += " and line drawing";
  }
  return d;
}

}  // namespace pel
