// The help file compiler refuses a faulty source without writing anything,
// and compiles the shipped one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pel {
namespace {

namespace fs = std::filesystem;

// The test runs the make_help_file program through the shell and judges it by its exit status and
// by whether the target file exists, so it is skipped when the tool is not built.
TEST(HelpCompiler, RefusesAFaultySourceAndWritesNothing) {
  const fs::path tool = fs::path(PELMORIN_BINARY_DIR) / "make_help_file";
  if (!fs::exists(tool)) GTEST_SKIP() << "make_help_file is not built";
  const fs::path dir = fs::temp_directory_path() / ("pel-help-compiler-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path source = dir / "bad.txt";
  const fs::path target = dir / "PELM_V22.HLP";
  // The body line has 74 characters, one more than the 73 a help line may hold.
  std::ofstream(source) << "@topic 1 Too long\n" << std::string(74, 'x') << "\n";
  const std::string command = tool.string() + " " + source.string() + " " + target.string() + " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(fs::exists(target));

  // The shipped source compiles.
  const std::string good = tool.string() + " " PELMORIN_SOURCE_DIR "/share/help/PELM_V22.txt " + target.string();
  // The target was just found absent, so its presence after this command comes from this run.
  EXPECT_EQ(std::system(good.c_str()), 0);
  EXPECT_TRUE(fs::exists(target));
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace pel
