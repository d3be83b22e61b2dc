/*
 * Runs the whole program on a console without a screen and measures what its screens cost to send
 * to a terminal. Keys, waits and callbacks are queued on the console first; the program, or its
 * title screen alone, then works through the queue while the console copies each new screen. The
 * recorded screens go to one of two measures, the program's own renderer or curses drawing to a
 * temporary file. Both carry their state from frame to frame, so the order of the frames matters.
 */
#include "support/ScriptedSession.h"

// Has to stand before the curses header, which declares cchar_t, setcchar and mvwadd_wch only when
// wide characters are asked for.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "program/Program.h"
#include "screen/platform/Cp437Unicode.h"
#include "screen/Palettes.h"
#include "shell/HotKeys.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel::testing {

namespace {

// A headless console that keeps a copy of every screen it is asked to
// show that differs from the last.
struct RecordingConsole : HeadlessConsole {
  std::vector<VideoMemory> frames;
  uint64_t lastGeneration = 0;
  void present(const VideoMemory& video) override {
    HeadlessConsole::present(video);
    // The generation number decides, not a comparison of cells. As the count starts at 0, a page
    // still at generation 0 is not kept.
    if (video.generation() == lastGeneration) return;
    lastGeneration = video.generation();
    frames.push_back(video);
  }
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Script(HeadlessConsole& c) {
  c.keys("Space");            // past the title screen
  c.keys("D");                // START-UP PROBLEMS: the default record areas
  c.keys("Ctrl+H");           // help on the main menu
  for (int i = 0; i < 8; ++i) c.keys("Down");
  for (int i = 0; i < 4; ++i) c.keys("Up");
  c.keys("Esc");
  c.keys("2 C 3");            // the class list: its directory made, Year 3
  c.text("190").keys("Enter");  // sessions
  const char* const pupils[][3] = {{"smith", "tom", "010318"}, {"adams", "sam", "150917"},
                                   {"jones", "ann", "020218"}, {"brown", "lee", ""},
                                   {"patel", "ravi", "311217"}};
  for (const auto& pupil : pupils) {
    c.keys("Enter").text(pupil[0]).keys("Enter").text(pupil[1]).keys("Enter").text(pupil[2]).keys("Enter");
    c.keys("End");
  }
  c.keys("Esc 7");
}

// The low four bits of the attribute pick the foreground and the next three the background; the
// top bit is left out. So 0x1F and 0x9F both give entry 15 on entry 1.
std::pair<uint32_t, uint32_t> Resolved(const TerminalRenderer& renderer, const VideoMemory& v, uint8_t attr) {
  return renderer.coloursOf(v.palette()[attr & 15], v.palette()[(attr >> 4) & 7], v.monochrome());
}

}  // namespace

std::vector<VideoMemory> RecordScriptedSession(const std::string& shareDirectory) {
  RecordingConsole console;
  console.setDate(CivilDate{2026, 12, 22});
  std::vector<VideoMemory> frames;
  {
    Program program(console);
    InstallShellHooks(program);
    TempHome home(program.dos);
    home.write("PELMORIN.INF", ReadFile(shareDirectory + "/PELMORIN.INF"));
    home.write("PELM_V22.HLP", ReadFile(shareDirectory + "/PELM_V22.HLP"));
    // Only queues the keys, so it comes before RunProgram, which uses them up.
    Script(console);
    std::ostringstream out;
    RunProgram(program, "", "", out);
  }
  return std::move(console.frames);
}

FormKeyFrames RecordFormKeys(const std::string& shareDirectory) {
  RecordingConsole console;
  console.setDate(CivilDate{2026, 12, 22});
  FormKeyFrames result;
  // Marks the frame the key before made.
  auto mark = [&](std::vector<size_t>& kind) {
    // Runs later, at its place in the queue, so the vector passed in must outlive RunProgram. A
    // key that brings no new frame marks the frame before it again.
    console.then([&console, &kind] { kind.push_back(console.frames.size() - 1); });
  };
  {
    Program program(console);
    InstallShellHooks(program);
    TempHome home(program.dos);
    home.write("PELMORIN.INF", ReadFile(shareDirectory + "/PELMORIN.INF"));
    home.write("PELM_V22.HLP", ReadFile(shareDirectory + "/PELM_V22.HLP"));
    console.keys("Space D 2 C 3");
    console.text("190").keys("Enter");
    console.keys("Enter");  // the first pupil's form
    for (const char* field : {"smith", "tom", "010318"}) {
      // Sent one character at a time so that each has its own mark: the three fields give 5 + 3 +
      // 6 = 14 typed marks and 3 for Enter.
      for (const char* ch = field; *ch != '\0'; ++ch) {
        console.text(std::string(1, *ch));
        mark(result.typed);
      }
      console.keys("Enter");
      mark(result.nextField);
    }
    console.keys("Esc Esc 7");
    std::ostringstream out;
    RunProgram(program, "", "", out);
  }
  result.frames = std::move(console.frames);
  return result;
}

std::vector<size_t> FrameBytes(const std::vector<VideoMemory>& frames, ColourDepth depth) {
  TerminalRenderer renderer(depth);
  std::vector<size_t> bytes;
  std::string out;
  for (const VideoMemory& v : frames) {
    out.clear();
    renderer.render(v, out);
    bytes.push_back(out.size());
  }
  return bytes;
}

std::vector<VideoMemory> RecordTitleTurns(int rows, int turns) {
  RecordingConsole console;
  {
    Program program(console);
    InstallShellHooks(program);
    LoadPalettes(program);
    InstallHotKeys(program);
    program.machine.setScreenRows(rows);
    // With 4 turns the wait of 2.1 seconds ends at 36002.2, after the fourth turn at 36002.0 and
    // before a fifth at 36002.5.
    console.setTime(36000.1);
    // The first turn comes at 36000.5, then one each half second.
    console.wait(0.5 * turns + 0.1);
    console.keys("Space");
    ShowTitleScreen(program, 0);
  }
  // The first frame is the title screen as drawn; the frames after the key
  // are the screen cleared again.
  std::vector<VideoMemory> frames;
  for (const VideoMemory& v : console.frames) {
    if (frames.size() == static_cast<size_t>(turns) + 1) break;
    frames.push_back(v);
  }
  return frames;
}

size_t RendererBytes(const std::vector<VideoMemory>& frames, ColourDepth depth, const GlyphTable& glyphs) {
  TerminalRenderer renderer(depth);
  renderer.setGlyphs(glyphs);
  if (!frames.empty()) renderer.setSize(std::max(frames.front().rows(), 25), kColumns);
  size_t bytes = 0;
  std::string out;
  for (size_t i = 0; i < frames.size(); ++i) {
    out.clear();
    renderer.render(frames[i], out);
    // The first frame is still rendered, as the later ones are drawn on top of it, but its bytes
    // are not counted.
    if (i > 0) bytes += out.size();
  }
  return bytes;
}

size_t CursesBytes(const std::vector<VideoMemory>& frames, ColourDepth depth) {
  if (frames.empty()) return 0;
  // Curses writes through the file's descriptor, so its output goes to a
  // temporary file whose size is read after every frame.
  FILE* out = ::tmpfile();
  FILE* in = ::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return 0;
  auto written = [&] {
    ::fflush(out);
    struct stat st {};
    return ::fstat(::fileno(out), &st) == 0 ? static_cast<size_t>(st.st_size) : size_t{0};
  };
  // The size must be in the environment before newterm, since the output is a file and has no
  // window size to ask for.
  const int rows = frames.front().rows();
  ::setenv("LINES", std::to_string(rows).c_str(), 1);
  ::setenv("COLUMNS", "80", 1);
  const char* term = depth == ColourDepth::TrueColour ? "xterm-direct" : "xterm-256color";
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) {
    ::fclose(out);
    ::fclose(in);
    return 0;
  }
  set_term(screen);
  start_color();
  // Colours as the program's renderer resolves them: 16 ANSI colours,
  // the 256-colour cube, or red, green and blue.
  TerminalRenderer colours(depth);
  std::map<std::pair<uint32_t, uint32_t>, int> pairs;
  auto pairOf = [&](uint32_t fg, uint32_t bg) {
    // Numbers start at 1 because curses keeps pair 0 for the default colours. Colours met before
    // find their old number, and only a new pair is set up.
    auto [it, added] = pairs.emplace(std::make_pair(fg, bg), static_cast<int>(pairs.size()) + 1);
    if (added) init_extended_pair(it->second, static_cast<int>(fg), static_cast<int>(bg));
    return it->second;
  };
  size_t before = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const VideoMemory& v = frames[i];
    // Rows beyond those of the first frame are cut off, as the curses screen was made to its size.
    for (int r = 1; r <= v.rows() && r <= rows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const Cell cell = v.cell(0, r, c);
        const auto [fg, bg] = Resolved(colours, v, cell.attr);
        int pair = pairOf(fg, bg);
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
        if (cell.ch == 0) text[0] = L' ';
        cchar_t wide;
        // The pair goes in through the last argument, which takes a full int; the short before it
        // is then ignored.
        setcchar(&wide, text, A_NORMAL, 0, &pair);
        // Cells count from 1 here and from 0 in curses. The bottom right cell is written although
        // curses reports an error there, so the result is not checked.
        mvwadd_wch(stdscr, r - 1, c - 1, &wide);
      }
    }
    curs_set(v.cursorVisible() ? 1 : 0);
    // Comes after the cells, because writing each one moves the cursor.
    wmove(stdscr, v.cursorRow() - 1, v.cursorCol() - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (i == 0) before = written();
  }
  // Read before endwin, which sends closing sequences of its own that belong to no frame.
  const size_t bytes = written() - before;
  endwin();
  delscreen(screen);
  ::fclose(out);
  ::fclose(in);
  return bytes;
}

}  // namespace pel::testing
