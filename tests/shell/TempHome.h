#pragma once
// A fresh home directory for a test: drive C: maps to a new temporary
// directory, which is also the current directory; D: maps to a second one.
// Everything is removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "screen/platform/DosFiles.h"

namespace pel::testing {

struct TempHome {
  explicit TempHome(DosFiles& dos) {
    char pattern[] = "/tmp/pel-shell-XXXXXX";
    root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root / "C");
    std::filesystem::create_directories(root / "D");
    for (char letter = 'A'; letter <= 'Z'; ++letter) dos.mapDrive(letter, "");
    dos.mapDrive('C', (root / "C").string());
    dos.mapDrive('D', (root / "D").string());
    dos.selectDrive('C');
    dos.changeDirectory("C:\\");
  }
  ~TempHome() {
    std::error_code ignored;
    std::filesystem::permissions(c(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  std::filesystem::path c() const { return root / "C"; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(c() / name, std::ios::binary) << bytes;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(c() / name); }
  std::string read(const std::string& name) const {
    std::ifstream in(c() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path root;
};

}  // namespace pel::testing
