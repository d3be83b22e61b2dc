// The layering check (scripts/check-layers.sh) run over small source trees:
// it passes includes down and within a folder and prints the folder graph;
// it refuses includes upward, folders it has no floor for, includes of such
// folders, two folders that include each other and a circle of folders.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace pel {
namespace {

namespace fs = std::filesystem;

// The status stays at -1 when the shell cannot be started or does not end by exiting, so such a
// run matches neither the 0 nor the 1 that the tests expect.
struct CheckRun {
  int status = -1;
  std::string output;
};

// Writes the files (path below src/, contents) into a fresh tree and runs
// the check over it.
CheckRun CheckTree(const std::vector<std::pair<std::string, std::string>>& files) {
  // The process number keeps test processes that run at once apart, and the counter keeps the runs
  // within one process apart. With pid 500 the second tree is pel-layers-500-2.
  static int trees = 0;
  const fs::path root = fs::temp_directory_path() /
                        ("pel-layers-" + std::to_string(::getpid()) + "-" + std::to_string(++trees));
  const fs::path src = root / "src";
  for (const auto& [path, text] : files) {
    fs::create_directories((src / path).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script reads it. Its folder must exist by then, as ofstream makes none.
    std::ofstream(src / path) << text;
  }
  // PELMORIN_SOURCE_DIR has to be a string literal, since it is joined to its neighbours at
  // compile time. 2>&1 puts the error stream into the same pipe, so a message is found whichever
  // stream the script writes it to.
  const std::string command =
      "bash " PELMORIN_SOURCE_DIR "/scripts/check-layers.sh " + src.string() + " 2>&1";
  CheckRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // pclose waits for the script and returns a wait status, not the exit code, so the code has to
    // be taken out with the macros. It comes after the reading loop has met the end of the output.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // With an error code given, remove_all does not throw, so a tree that cannot be deleted does not
  // fail the test.
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return run;
}

TEST(LayerCheck, PassesIncludesDownAndWithinAFolderAndPrintsTheGraph) {
  // Several included headers, such as program/Program.h, are not in the tree: the check has to
  // judge an include by its path alone. The tree also holds a system include, blanks around the #
  // and main.cpp, which lies in no folder but gets a line of its own in the graph.
  const CheckRun run = CheckTree({
      {"screen/platform/Machine.h", "#pragma once\n#include <string>\n"},
      {"screen/Screen.h", "#pragma once\n#include \"screen/platform/Machine.h\"\n"},
      {"data/ClassListFile.cpp", "#include \"program/Program.h\"\n#include \"model/Settings.h\"\n"},
      {"data/FieldLines.cpp", "#include \"FieldLines.h\"\n"},  // a neighbour, named alone
      {"data/FieldLines.h", "#pragma once\n"},
      {"printing/PrintListing.cpp", "#include \"help/Help.h\"\n#include \"rendering/EntryRendering.h\"\n"},
      {"classlist/SetSchoolYearScreen.cpp", "#include \"classlist/PupilDetailsForm.h\"\n"},
      {"output/RecordFileWriter.cpp", "  #  include \"rendering/EntryRendering.h\"\n"},
      {"composition/RecordEntryEditor.cpp", "#include \"editors/PhraseListScreen.h\"\n"},
      {"shell/MainMenu.cpp", "#include \"classlist/ClassListScreen.h\"\n#include \"composition/RecordAreaScreen.h\"\n"},
      {"main.cpp", "#include \"shell/Startup.h\"\n"},
  });
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("none against it"), std::string::npos) << run.output;
  // One line per folder, lowest first, naming what it includes.
  const char* lines[] = {"screen/platform/  -> (nothing)\n", "screen/           -> screen/platform/\n",
                         "data/             -> model/ program/\n", "printing/         -> help/ rendering/\n",
                         "shell/            -> classlist/ composition/\n", "main.cpp          -> shell/\n"};
  // Each search starts where the last line was found, so the lines must come in this order, though
  // lines of other folders may stand between them. A missing line leaves the position alone, and
  // the rest are still checked.
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = run.output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << run.output;
    if (found != std::string::npos) at = found;
  }
}

TEST(LayerCheck, RefusesWhatRunsAgainstTheOrder) {
  struct Case {
    const char* what;
    std::string path;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"the kit reaching the shell", "screen/KeyInput.cpp", "#include <array>\n\n#include \"shell/HotKeys.h\"\n",
       "screen/KeyInput.cpp:3: includes \"shell/HotKeys.h\" (floor 14) from floor 2"},
      {"the platform reaching the kit", "screen/platform/Machine.cpp", "#include \"screen/Screen.h\"\n",
       "(floor 2) from floor 1"},
      {"a data kind reaching the run's state", "model/ClassList.cpp", "#include \"program/Program.h\"\n",
       "(floor 4) from floor 3"},
      {"data reaching a screen", "data/PupilRecordFile.cpp", "#include \"classlist/NameFormatting.h\"\n",
       "(floor 11) from floor 5"},
      {"data reaching a settings dialog", "data/FileGuard.cpp", "#include \"settings/OptionDialogs.h\"\n",
       "(floor 8) from floor 5"},
      {"printing reaching the area list", "printing/Listings.cpp", "#include \"composition/RecordAreaScreen.h\"\n",
       "(floor 13) from floor 10"},
      {"an editor reaching the record editor", "editors/PhraseListScreen.cpp",
       "#include \"composition/RecordEntryEditor.h\"\n", "(floor 13) from floor 12"},
      {"a screen reaching the shell", "editors/PhraseListScreen.cpp", "#include \"shell/Startup.h\"\n",
       "(floor 14) from floor 12"},
      {"a folder without a floor", "extras/Thing.cpp", "#include \"screen/Screen.h\"\n",
       "extras/Thing.cpp: its folder has no floor"},
      {"an include of such a folder", "data/Thing.cpp", "#include \"vendor/lib.h\"\n",
       "includes \"vendor/lib.h\", whose folder has no floor"},
  };
  for (const Case& c : cases) {
    // Each case has a tree of its own with a single file, so the fault reported can come only from
    // that file.
    const CheckRun run = CheckTree({{c.path, c.text}});
    // Exactly 1 is asked for: a script that bash cannot find also ends with a status other than 0,
    // but with 127.
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
  }
}

// Folders that include each other, and a circle through three, are named
// as such besides the upward include that closes them.
TEST(LayerCheck, RefusesAMutualIncludeAndACircle) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  };
  // Going by the floors in the test above, only one include in each case runs upward: settings (8)
  // to classlist (11), and classlist (11) to composition (13). The circle is expected to be named
  // from classlist/ on, although the files are given starting with composition/.
  const Case cases[] = {
      {"classlist and settings both ways",
       {{"classlist/ClassListScreen.cpp", "#include \"settings/OptionDialogs.h\"\n"},
        {"settings/SetSchoolYearScreen.cpp", "#include \"classlist/PupilDetailsForm.h\"\n"}},
       "folders classlist/ and settings/ include each other"},
      {"composition, editors and classlist in a circle",
       {{"composition/RecordAreaScreen.cpp", "#include \"editors/SubjectDescriptionsEditor.h\"\n"},
        {"editors/PhraseListScreen.cpp", "#include \"classlist/ClassListScreen.h\"\n"},
        {"classlist/ClassListScreen.cpp", "#include \"composition/EditPupilRecords.h\"\n"}},
       "include circle: classlist/ -> composition/ -> editors/ -> classlist/"},
  };
  for (const Case& c : cases) {
    const CheckRun run = CheckTree(c.files);
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
    // The closing count must appear besides the named circle, where a tree in order gets "none
    // against it".
    EXPECT_NE(run.output.find("fault(s) against it"), std::string::npos) << c.what << "\n" << run.output;
  }
}

}  // namespace
}  // namespace pel
