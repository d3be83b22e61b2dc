#pragma once
// A fresh program on a headless console, for screen tests:
//
//   ProgramHarness h;
//   h.console.keys("Down Down Enter").then([&] { EXPECT_EQ(h.row(7), ...); }).keys("Esc");
//   RunScreen(h.program);
//
// Each test builds its own harness, so no state passes between tests.

#include <string>

#include "program/Program.h"
#include "screen/platform/HeadlessConsole.h"
#include "shell/ShellHooks.h"

namespace pel::testing {

struct ProgramHarness {
  ProgramHarness() : program(console) { InstallShellHooks(program); }
  HeadlessConsole console;
  Program program;

  // The page written, as text: row r without its line end.
  std::string row(int r) const;
  // Columns [from, to] of row r of page 0.
  std::string text(int r, int from, int to) const;
  // As many characters of row r from column c as `want` has.
  std::string at(int r, int c, const std::string& want) const {
    return text(r, c, c + static_cast<int>(want.size()) - 1);
  }
  Cell cell(int r, int c, int page = 0) const { return program.machine.video.cell(page, r, c); }
  int foreground(int r, int c) const { return cell(r, c).attr & 15; }
  int background(int r, int c) const { return (cell(r, c).attr >> 4) & 7; }
  std::string dump(int page = 0, bool attributes = false) const;
};

}  // namespace pel::testing
