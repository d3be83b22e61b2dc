// The spelling companion as the class review uses it: a small dictionary
// of its own answered word by word (UTF-8, repeated words, words that
// cannot be one line of the exchange), a directory without the dictionary,
// and companions that cannot be found, end at once, answer nonsense or
// stop in the middle, none of which may take the program down (a write to
// a companion that has gone raises no SIGPIPE) or leave a child behind.

#include "screen/platform/SpellChecker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace pel {
namespace {

namespace fs = std::filesystem;

struct SpellCheckerTest : ::testing::Test {
  fs::path root;
  void SetUp() override {
    char pattern[] = "/tmp/pel-spell-XXXXXX";
    root = ::mkdtemp(pattern);
  }
  void TearDown() override {
    ::unsetenv("PELMORIN_DICTIONARY_DIR");
    fs::remove_all(root);
  }
  void write(const std::string& name, const std::string& bytes) { std::ofstream(root / name, std::ios::binary) << bytes; }
  // A companion that is a script of its own.
  std::string script(const std::string& name, const std::string& body) {
    write(name, "#!/bin/sh\n" + body);
    ::chmod((root / name).c_str(), 0755);
    return (root / name).string();
  }
  // No child of the test is left unreaped.
  static bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }
};

TEST_F(SpellCheckerTest, AnswersFromTheDictionaryInTheDirectorySet) {
  write("en_GB.aff", "SET UTF-8\n");
  write("en_GB.dic", "4\ncolour\nbehaviour\nnaïve\nwell-being\n");
  ::setenv("PELMORIN_DICTIONARY_DIR", root.c_str(), 1);
  {
    SpellChecker speller;
    ASSERT_TRUE(speller.load("en_GB")) << speller.where();
    EXPECT_TRUE(speller.started());
    EXPECT_TRUE(speller.loaded());
    EXPECT_EQ(speller.where(), (root / "en_GB.aff").string());
    const struct {
      std::string word;
      bool known;
    } cases[] = {
        {"colour", true},     {"color", false},        {"naïve", true},          {"colour", true},
        {"behaviour", true},  {"", false},             {"colour\ncolor", false}, {"colour\r", false},
        {std::string("colour\0x", 8), false},          {"Colour", true},         {"behavior", false},
    };
    for (const auto& c : cases) EXPECT_EQ(speller.knows(c.word), c.known) << c.word;
    EXPECT_TRUE(speller.loaded());  // nothing above broke the exchange
  }
  EXPECT_TRUE(noChildLeft());
}

TEST_F(SpellCheckerTest, ADirectoryWithoutTheDictionaryIsWhereItLooked) {
  ::setenv("PELMORIN_DICTIONARY_DIR", root.c_str(), 1);
  SpellChecker speller;
  EXPECT_FALSE(speller.load("en_GB"));
  EXPECT_TRUE(speller.started());
  EXPECT_FALSE(speller.loaded());
  EXPECT_EQ(speller.where(), root.string());
  EXPECT_FALSE(speller.knows("colour"));
  EXPECT_TRUE(noChildLeft());
}

TEST_F(SpellCheckerTest, ACompanionThatCannotServeIsSaidSo) {
  const struct {
    std::string name;
    std::string body;  // empty: no such file
    std::string where;
  } cases[] = {
      {"absent", "", "could not be started"},
      {"ends", "exit 0\n", "did not answer"},
      {"chatter", "echo hello there\n", "answered what it should not: hello there"},
  };
  for (const auto& c : cases) {
    const std::string path = c.body.empty() ? (root / c.name).string() : script(c.name, c.body);
    SpellChecker speller(path);
    EXPECT_FALSE(speller.load("en_GB")) << c.name;
    EXPECT_FALSE(speller.started()) << c.name;
    EXPECT_FALSE(speller.loaded()) << c.name;
    EXPECT_NE(speller.where().find(c.where), std::string::npos) << c.name << ": " << speller.where();
    EXPECT_FALSE(speller.knows("colour")) << c.name;
  }
  EXPECT_TRUE(noChildLeft());
}

TEST_F(SpellCheckerTest, ACompanionThatStopsLetsTheRestPassUnchecked) {
  // Loads, answers one word, then goes: the next question is written to a
  // socket nobody reads.
  const std::string path = script("stops", "echo found /dict/en_GB.aff\nread word\necho +\nexit 0\n");
  {
    SpellChecker speller(path);
    ASSERT_TRUE(speller.load("en_GB")) << speller.where();
    EXPECT_EQ(speller.where(), "/dict/en_GB.aff");
    EXPECT_TRUE(speller.knows("colour"));
    for (const char* word : {"qwzx", "another", "more"}) EXPECT_TRUE(speller.knows(word)) << word;
    EXPECT_FALSE(speller.loaded());
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(SpellCompanion, FoundBesideTheProgramThenWhereInstalled) {
  std::string looked;
  EXPECT_EQ(SpellCompanionFor("", looked), "");
  // The tests run from the build directory, where the companion is built.
  const std::string beside = std::string(PELMORIN_BINARY_DIR) + "/pelmorin-spell";
  EXPECT_EQ(SpellCompanionFor(std::string(PELMORIN_BINARY_DIR) + "/pelmorin", looked), beside);
  EXPECT_EQ(SpellCompanionFor("/nonexistent/bin/pelmorin", looked), "");
  EXPECT_EQ(looked.rfind("/nonexistent/bin, /nonexistent/", 0), 0u) << looked;
  EXPECT_NE(looked.find("libexec/pelmorin"), std::string::npos) << looked;
}

}  // namespace
}  // namespace pel
