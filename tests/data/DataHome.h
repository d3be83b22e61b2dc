#pragma once
// A program on a headless console whose current directory is a fresh,
// empty home directory (drive C:), with 16 record areas. Files are put
// there and looked at by their host names.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ProgramHarness.h"

namespace pel::testing {

struct DataHome : ProgramHarness {
  DataHome() {
    char pattern[] = "/tmp/pel-data-XXXXXX";
    root = ::mkdtemp(pattern);
    for (char letter = 'A'; letter <= 'Z'; ++letter) program.dos.mapDrive(letter, "");
    program.dos.mapDrive('C', root.string());
    program.dos.selectDrive('C');
    program.dos.changeDirectory("C:\\");
    program.settings.areaCount = 16;
    program.settings[Setting::NameCapitalisation] = "On";
    program.settings[Setting::InternalPhraseListCaching] = "On";
  }
  ~DataHome() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

  // Paths relative to the home directory, with "/" between directories.
  void write(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << bytes;
  }
  // As many characters of row r from column c as want has.
  std::string at(int r, int c, const std::string& want) const {
    return text(r, c, c + static_cast<int>(want.size()) - 1);
  }
  void mkdir(const std::string& path) const { std::filesystem::create_directories(root / path); }
  bool exists(const std::string& path) const { return std::filesystem::exists(root / path); }
  std::string read(const std::string& path) const {
    std::ifstream in(root / path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void makeReadOnly(const std::string& path) const {
    std::filesystem::permissions(root / path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
  }
  // Permission checks do not apply to the superuser.
  static bool Privileged() { return ::geteuid() == 0; }

  std::filesystem::path root;
};

// The bytes of a fixture in tests/fixtures/data.
inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PELMORIN_SOURCE_DIR) + "/tests/fixtures/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace pel::testing
