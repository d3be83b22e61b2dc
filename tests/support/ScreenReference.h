#pragma once
// Screen references: the whole of a shown screen kept as a reviewable file,
// tests/fixtures/screens/<name>.txt, which a test compares with the screen.
//
//   EXPECT_TRUE(MatchesScreenReference(h.program.video(), "main_menu"));
//
// The file holds the text rows (code page 437 drawn as UTF-8, each row
// between two "|"), the attribute of every cell as a letter, a legend of
// the letters' colours, and the cursor. With PELMORIN_WRITE_SCREENS=1 in the
// environment the file is written from the screen instead and the check
// passes; review the change with git diff. A check that fails writes what
// was shown to <build directory>/screens/<name>.txt beside its reason.

#include <gtest/gtest.h>

#include <string>

#include "screen/platform/VideoMemory.h"

namespace pel::testing {

// The reference text of a page: what the file of a screen holds.
std::string ScreenReferenceText(const VideoMemory& video, int page = 0);

// Compares page 0 with the reference file of the name (see above).
::testing::AssertionResult MatchesScreenReference(const VideoMemory& video, const std::string& name);

}  // namespace pel::testing
