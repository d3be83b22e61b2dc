// The layering check (scripts/check-layers.sh) run over small source trees:
// it passes includes down and along a floor, and refuses includes upward,
// folders it has no floor for, and includes of such folders.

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

struct CheckRun {
  int status = -1;
  std::string output;
};

// Writes the files (path below src/, contents) into a fresh tree and runs
// the check over it.
CheckRun CheckTree(const std::vector<std::pair<std::string, std::string>>& files) {
  static int trees = 0;
  const fs::path root = fs::temp_directory_path() /
                        ("pel-layers-" + std::to_string(::getpid()) + "-" + std::to_string(++trees));
  const fs::path src = root / "src";
  for (const auto& [path, text] : files) {
    fs::create_directories((src / path).parent_path());
    std::ofstream(src / path) << text;
  }
  const std::string command =
      "bash " PELMORIN_SOURCE_DIR "/scripts/check-layers.sh " + src.string() + " 2>&1";
  CheckRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return run;
}

TEST(LayerCheck, PassesIncludesDownAndAlongAFloor) {
  const CheckRun run = CheckTree({
      {"screen/platform/Machine.h", "#pragma once\n#include <string>\n"},
      {"screen/Screen.h", "#pragma once\n#include \"screen/platform/Machine.h\"\n"},
      {"data/ClassListFile.cpp", "#include \"program/Program.h\"\n#include \"data/Settings.h\"\n"},
      {"data/FieldLines.cpp", "#include \"FieldLines.h\"\n"},  // a neighbour, named alone
      {"data/FieldLines.h", "#pragma once\n"},
      {"printing/PrintListing.cpp", "#include \"help/Help.h\"\n#include \"editors/PhraseListScreen.h\"\n"},
      {"settings/OptionDialogs.cpp", "#include \"classlist/PupilDetailsForm.h\"\n"},
      {"output/RecordFileWriter.cpp", "  #  include \"composition/EntryRendering.h\"\n"},
      {"shell/MainMenu.cpp", "#include \"classlist/ClassListScreen.h\"\n"},
      {"main.cpp", "#include \"shell/Startup.h\"\n"},
  });
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("none against it"), std::string::npos) << run.output;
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
       "screen/KeyInput.cpp:3: includes \"shell/HotKeys.h\" (floor 5) from floor 2"},
      {"the platform reaching the kit", "screen/platform/Machine.cpp", "#include \"screen/Screen.h\"\n",
       "(floor 2) from floor 1"},
      {"data reaching a screen", "data/PupilRecordFile.cpp", "#include \"classlist/NameFormatting.h\"\n",
       "(floor 4) from floor 3"},
      {"data reaching a settings dialog", "data/FileGuard.cpp", "#include \"settings/OptionDialogs.h\"\n",
       "(floor 4) from floor 3"},
      {"a new screen reaching the shell", "editors/PhraseListScreen.cpp", "#include \"shell/Startup.h\"\n",
       "(floor 5) from floor 4"},
      {"a folder without a floor", "extras/Thing.cpp", "#include \"screen/Screen.h\"\n",
       "extras/Thing.cpp: its folder has no floor"},
      {"an include of such a folder", "data/Thing.cpp", "#include \"vendor/lib.h\"\n",
       "includes \"vendor/lib.h\", whose folder has no floor"},
  };
  for (const Case& c : cases) {
    const CheckRun run = CheckTree({{c.path, c.text}});
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
  }
}

}  // namespace
}  // namespace pel
