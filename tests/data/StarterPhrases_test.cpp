// The starter phrase lists shipped for the 16 default record areas: built
// by make_phrase_lists, which refuses a faulty source, and read by the
// phrase list loader like any teacher's list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/PhraseCodes.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so callers that care about the difference check that it
// exists first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StarterPhrases, EveryDefaultAreaHasABankThatLoadsAndPassesThePhraseCheck) {
  const fs::path built = fs::path(PELMORIN_BINARY_DIR) / "share" / "PHRASES";
  testing::DataHome h;
  h.mkdir("PHRASES");
  int listPhrases = 0;
  for (int area = 1; area <= static_cast<int>(DefaultAreaNames().size()); ++area) {
    const fs::path file = built / PhraseListFileName(area);
    ASSERT_TRUE(fs::exists(file)) << file;
    // The loader reads from the program's own data directory, so each built list is copied there
    // under the same name first.
    h.write("PHRASES/" + PhraseListFileName(area), ReadFile(file));
    ASSERT_TRUE(LoadPhraseList(h.program, area)) << area;
    // These start afresh for each area, while listPhrases runs on over all of them.
    int count = 0, withName = 0, withWordOrNumber = 0;
    for (int slot = 1; slot <= kPhraseSlots; ++slot) {
      const std::string& phrase = h.program.phraseList.phrase(slot);
      if (phrase.empty()) {
        // The bank fills its slots from A on, without gaps.
        for (int later = slot; later <= kPhraseSlots; ++later) EXPECT_TRUE(h.program.phraseList.phrase(later).empty());
        // An empty slot ends the list, which also means that front() below is never called on an
        // empty phrase.
        break;
      }
      ++count;
      EXPECT_EQ(CheckPhrase(phrase), 0) << area << ": " << phrase;
      EXPECT_LE(phrase.size(), 253u);
      // The phrases that go on a list begun by another need no name.
      const bool continuesAList = phrase.front() == '[' && phrase.find('$') == std::string::npos;
      // A phrase counts as naming the child if it has a $ code or continues a list, so withName
      // equals count only when no phrase fails both tests.
      if (phrase.find('$') != std::string::npos || continuesAList) ++withName;
      if (phrase.find_first_of("^#") != std::string::npos) ++withWordOrNumber;
      if (phrase.front() == '[') ++listPhrases;
    }
    EXPECT_GE(count, 8) << DefaultAreaNames()[static_cast<size_t>(area - 1)];
    EXPECT_LE(count, 15) << DefaultAreaNames()[static_cast<size_t>(area - 1)];
    EXPECT_EQ(withName, count) << "every phrase names the child in area " << area;
    EXPECT_GE(withWordOrNumber, 2) << "area " << area;
  }
  // A total over all areas, so a single area may have no list phrases.
  EXPECT_GE(listPhrases, 9);
}

TEST(StarterPhrases, TheBuilderRefusesAFaultySourceAndWritesNothing) {
  const fs::path tool = fs::path(PELMORIN_BINARY_DIR) / "make_phrase_lists";
  if (!fs::exists(tool)) GTEST_SKIP() << "make_phrase_lists is not built";
  // The process number keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("pel-starter-" + std::to_string(::getpid()));
  const struct {
    const char* what;
    std::string source;
  } cases[] = {
      {"a phrase the phrase check refuses", "@area 1 Speaking and Listening\n$2 listens well.\n"},
      {"brackets inside a phrase", "@area 1 Speaking and Listening\n$+2 likes [songs].\n"},
      {"five codes", "@area 5 Maths\n$+2 scored # # # # #.\n"},
      {"a phrase without its closing mark", "@area 1 Speaking and Listening\n$+2 listens well\n"},
      {"a phrase too long", "@area 1 Speaking and Listening\n$+2 " + std::string(260, 'x') + ".\n"},
      {"a character outside code page 437", "@area 1 Speaking and Listening\n$+2 likes \xe2\x82\xac.\n"},
      {"the wrong area name", "@area 2 Writing\n$+2 writes well.\n"},
      {"no such area", "@area 17 Extra\n$+2 writes well.\n"},
      {"a phrase before any area", "$+2 writes well.\n"},
      {"an area twice", "@area 1 Speaking and Listening\n$+2 a.\n@area 1 Speaking and Listening\n$+2 b.\n"},
  };
  for (const auto& c : cases) {
    // Cleared for every case, so an "out" directory found afterwards can only come from this run
    // of the tool.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(dir / "source.txt", std::ios::binary) << c.source;
    const std::string command =
        tool.string() + " " + (dir / "source.txt").string() + " " + (dir / "out").string() + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << c.what;
    // Holds even where the fault comes late: in the last case the first area is good, yet nothing
    // of it may be written.
    EXPECT_FALSE(fs::exists(dir / "out")) << c.what;
  }
  // A good source: accents in code page 437, a list phrase, the codes.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A # that starts a line makes it a comment, and blank lines are skipped. Brackets are accepted
  // here because they enclose the whole phrase.
  std::ofstream(dir / "source.txt", std::ios::binary)
      << "# comment\n@area 1 Speaking and Listening\n\n$+2 sings in the café ^AV.\n[$+2 enjoys drama]\n";
  const std::string command = tool.string() + " " + (dir / "source.txt").string() + " " + (dir / "out").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The é, two bytes in the UTF-8 source, becomes the single byte 0x82. Each phrase is put in
  // quotes and ended by CR LF, in a file numbered after its area.
  EXPECT_EQ(ReadFile(dir / "out" / "PHRASE1.DAT"), "\"$+2 sings in the caf\x82 ^AV.\"\r\n\"[$+2 enjoys drama]\"\r\n");
  std::error_code ignored;
  // The form with an error code does not throw, so a failed clean-up cannot fail the test.
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace pel
