/*
 * Checks the facts the program takes from its host: its argument tail, environment values, memory
 * figures and data directory. The argument cases use made-up arrays, while the others act on the
 * real process environment, stack and file system. Each test sets up its own state, so their order
 * does not matter.
 */
#include "screen/platform/SystemInfo.h"

#include <alloca.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace pel {
namespace {

TEST(CommandTail, ArgumentsAfterTheProgramNameJoinedByBlanks) {
  struct Case {
    std::vector<const char*> argv;
    const char* tail;
  };
  // Arguments are joined without quoting, so a blank inside one looks like a separator; an empty
  // argument still gets its blank, hence " /A" from "" and "/A".
  const Case cases[] = {
      {{"pelmorin"}, ""},
      {{"pelmorin", "/W"}, "/W"},
      {{"pelmorin", "/DC:\\REC", "/HC:\\HELP"}, "/DC:\\REC /HC:\\HELP"},
      {{"pelmorin", "/D/home/me/my records", "/M"}, "/D/home/me/my records /M"},
      {{"pelmorin", "", "/A"}, " /A"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(CommandTail(static_cast<int>(argv.size()), argv.data()), c.tail);
  }
}

TEST(EnvironmentValue, SetAndUnset) {
  ::setenv("PELMORIN_TEST_VALUE", "C:\\PEL", 1);
  EXPECT_EQ(EnvironmentValue("PELMORIN_TEST_VALUE"), "C:\\PEL");
  ::unsetenv("PELMORIN_TEST_VALUE");
  EXPECT_EQ(EnvironmentValue("PELMORIN_TEST_VALUE"), "");
}

// Measures from below a frame of known size.
MemoryFigures MeasureBelow(size_t bytes) {
  // The volatile writes at both ends keep the block from being optimized away; bytes must be at
  // least 1.
  volatile char* frame = static_cast<char*>(alloca(bytes));
  frame[0] = 1;
  frame[bytes - 1] = 1;
  return MeasureMemoryFigures();
}

TEST(MemoryFigures, MeasuredOnThisMachine) {
  const MemoryFigures m = MeasureMemoryFigures();
  EXPECT_GT(m.freeData, 1 << 20);
  EXPECT_GT(m.freeText, 1 << 20);
  EXPECT_GT(m.unusedStack, 0);
  rlimit stack {};
  ASSERT_EQ(::getrlimit(RLIMIT_STACK, &stack), 0);
  if (stack.rlim_cur != RLIM_INFINITY) {
    EXPECT_LT(m.unusedStack, static_cast<int64_t>(stack.rlim_cur));
    // Using more stack leaves less of it.
    const MemoryFigures deeper = MeasureBelow(256 * 1024);
    // The drop must lie between 256 and 512 KiB: the block itself, plus room for call frames.
    EXPECT_LE(deeper.unusedStack, m.unusedStack - 256 * 1024);
    EXPECT_GE(deeper.unusedStack, m.unusedStack - 512 * 1024);
  }
}

TEST(InstalledData, FoundFromWhereTheProgramLies) {
  // mkdtemp replaces the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/pel-prefix-XXXXXX";
  const std::filesystem::path prefix = ::mkdtemp(pattern);
  const std::filesystem::path program = prefix / "bin" / "pelmorin";
  std::filesystem::create_directories(program.parent_path());
  // A program whose data directory is missing (one in its build directory)
  // has no installed data.
  EXPECT_EQ(InstalledDataDirectoryFor(program.string()), "");
  EXPECT_EQ(InstalledDataDirectoryFor(""), "");
  // weakly_canonical accepts a path that does not exist yet, as here.
  const std::filesystem::path data =
      std::filesystem::weakly_canonical(program.parent_path() / PELMORIN_DATA_FROM_BIN);
  std::filesystem::create_directories(data);
  EXPECT_EQ(InstalledDataDirectoryFor(program.string()), data.string() + "/");
  std::filesystem::remove_all(prefix);
}

}  // namespace
}  // namespace pel
