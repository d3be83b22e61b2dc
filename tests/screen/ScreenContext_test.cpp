// The screen kit reaches the help viewer and the hot keys only through the
// context's hooks, and the failure policy through the context's virtual
// handler. Without the shell's hooks help only beeps; the Program's own
// policy holds either way, and a context without one ends the program on
// any failure.

#include "screen/ScreenContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Palettes.h"
#include "screen/platform/HeadlessConsole.h"
#include "screen/platform/ProgramEnd.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::HomeHarness;

DosError FileNotFoundOnC() { return DosError{dos::kFileNotFound, "C:"}; }

// A context with nothing above it: no settings, no class list, no policy.
struct BareContext : ScreenContext {
  using ScreenContext::ScreenContext;
  int sessionsInSchoolYear() const override { return 0; }
  int recordAreaCount() const override { return 0; }
  bool fractionCreationOn() const override { return false; }
  std::string printerPortWord(std::string_view) const override { return "LPT1:"; }
};

TEST(ScreenContextHooks, WithoutAPolicyAFailureEndsTheProgram) {
  HeadlessConsole console;
  BareContext bare(console);
  bare.errors.context = context::kFileGuard;
  try {
    Attempt(bare, FileNotFoundOnC);
    ADD_FAILURE() << "the failure was not refused";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.error, dos::kFileNotFound);
    EXPECT_EQ(end.device, "C:");
  }
}

TEST(ScreenContextHooks, WithoutTheShellHelpBeepsAndTheProgramsPolicyHolds) {
  HeadlessConsole console;
  Program program(console);
  console.keys("Ctrl+H Y");
  EXPECT_EQ(AskChoice(program, "YN", HelpTopic::DeletePupil), "Y");
  EXPECT_EQ(console.beeps(), 1);

  // Under the file guard a failure is recorded and the step given up.
  program.errors.context = context::kFileGuard;
  EXPECT_FALSE(Attempt(program, FileNotFoundOnC));
  EXPECT_EQ(program.errors.recordedCode, dos::kFileNotFound);
  EXPECT_EQ(program.errors.recordedDevice, "C:");
}

TEST(ScreenContextHooks, TheShellsHooksServeTheKit) {
  ::unsetenv("PELDIR");  // the help file is looked for in the fresh home only
  HomeHarness h;         // a test program has the shell's hooks

  // Ctrl+H at a prompt opens the help viewer, which finds no help file.
  h.console.keys("Ctrl+H")
      .then([&] { EXPECT_EQ(h.text(12, 27, 53), "Unable to access help file!"); })
      .keys("Space Y");
  EXPECT_EQ(AskChoice(h.program, "YN", HelpTopic::DeletePupil), "Y");

  // A Ctrl+X raised before the key reader waits is handled while it waits.
  h.program.traps.pendingHotKeys.push_back(15);
  h.console.keys("Y");
  EXPECT_EQ(AskChoice(h.program, "YN", HelpTopic::DeletePupil), "Y");
  EXPECT_EQ(h.program.traps.colourSchemeIndex, kAlternativeScheme);
  EXPECT_TRUE(h.program.traps.pendingHotKeys.empty());
}

}  // namespace
}  // namespace pel
