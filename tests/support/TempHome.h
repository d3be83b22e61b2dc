#pragma once
// A fresh home directory for a test: drive C: maps to a new temporary
// directory, which is also the current directory; D: maps to a second one;
// no other drive exists. Everything is removed afterwards. Paths given to
// write, read and exists are relative to C: with "/" between directories.
//
//   TempHome home(program.dos);       on its own, beside a harness
//   HomeHarness h;                    a program on a headless console with one

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "screen/platform/DosFiles.h"
#include "support/ProgramHarness.h"

namespace pel::testing {

struct TempHome {
  explicit TempHome(DosFiles& dos) {
    char pattern[] = "/tmp/pel-home-XXXXXX";
    root = ::mkdtemp(pattern);
    std::filesystem::create_directories(c());
    std::filesystem::create_directories(d());
    for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
    dos.mapDrive('C', c().string());
    dos.mapDrive('D', d().string());
    dos.selectDrive('C');
    dos.changeDirectory("C:\\");
  }
  ~TempHome() {
    // Tests make files and directories read-only; give them back first.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  std::filesystem::path c() const { return root / "C"; }
  std::filesystem::path d() const { return root / "D"; }
  void write(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories((c() / path).parent_path());
    std::ofstream(c() / path, std::ios::binary) << bytes;
  }
  void mkdir(const std::string& path) const { std::filesystem::create_directories(c() / path); }
  bool exists(const std::string& path) const { return std::filesystem::exists(c() / path); }
  std::string read(const std::string& path) const {
    std::ifstream in(c() / path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void makeReadOnly(const std::string& path) const {
    std::filesystem::permissions(c() / path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  }
  // Permission checks do not apply to the superuser.
  static bool Privileged() { return ::geteuid() == 0; }

  std::filesystem::path root;
};

struct HomeHarness : ProgramHarness, TempHome {
  HomeHarness() : TempHome(program.dos) {}
};

}  // namespace pel::testing
