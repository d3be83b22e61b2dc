// Every key the teacher presses passes the key reader: the stroke is taken
// from the keyboard buffer and translated into a key code (the hot keys are
// serviced through the context's hook only while it waits). This measures
// one key read from a filled buffer, and the translation alone.

#include <benchmark/benchmark.h>

#include "program/Program.h"
#include "screen/KeyInput.h"
#include "screen/platform/HeadlessConsole.h"
#include "shell/ShellHooks.h"

namespace {

using namespace pel;

const KeyStroke kStrokes[] = {
    {.ch = 'a', .scan = 30},                                         // a letter
    {.ch = 0, .scan = 72, .extended = true},                         // Up
    {.ch = 8, .scan = 35, .shiftFlags = shift::kCtrl},               // Ctrl+H
    {.ch = 0, .scan = 79, .shiftFlags = shift::kLeftShift},          // Shift+keypad 1
    {.ch = 0, .scan = 30, .shiftFlags = shift::kAlt},                // Alt+A
};

void BM_ReadKey(benchmark::State& state) {
  HeadlessConsole console;
  Program program(console);
  InstallShellHooks(program);
  size_t next = 0;
  for (auto _ : state) {
    program.machine.keyboard.push(kStrokes[next]);
    next = (next + 1) % std::size(kStrokes);
    benchmark::DoNotOptimize(ReadKey(program, false));
  }
}
BENCHMARK(BM_ReadKey);

void BM_KeyCodeOf(benchmark::State& state) {
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyCodeOf(kStrokes[next], 0, true));
    next = (next + 1) % std::size(kStrokes);
  }
}
BENCHMARK(BM_KeyCodeOf);

}  // namespace
