#pragma once
// A home directory for the command-line commands: C:\HOME with the default
// settings, the word-processor directory C:\OUT\ and a class of 2026-27
// whose first pupil's name holds a code page 437 letter (Chlo\x82 is
// Chloé). A command's own program finds the drive C: through the
// environment, as it does when run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "screen/platform/BatchConsole.h"
#include "settings/SettingsFile.h"
#include "support/TempHome.h"

namespace pel::testing {

struct CommandHomeFixture : ::testing::Test {
  BatchConsole console;
  Program setup{console};
  TempHome home{setup.dos};
  std::string hostHome;

  void SetUp() override {
    ::setenv("PELMORIN_DRIVE_C", home.c().c_str(), 1);
    home.mkdir("HOME/-27");
    home.mkdir("HOME/PHRASES");
    home.mkdir("OUT");
    hostHome = (home.c() / "HOME").string();
    setup.dos.changeDirectory("C:\\HOME");
    ASSERT_TRUE(WriteSettingsFile(setup, true));
    setWordProcessorDirectory("C:\\OUT\\");
    home.write("HOME/-27/CLIST.DAT", "3,380,\"Year 3\"\r\n1,\"Bell\",\"Chlo\x82\",\"F\",\"120387\"\r\n"
                                     "2,\"Cole\",\"Sam\",\"M\",\"\"\r\n");
  }
  void TearDown() override { ::unsetenv("PELMORIN_DRIVE_C"); }

  void setSetting(const std::string& key, const std::string& value) {
    std::string settings = home.read("HOME/PELM_V22.INI");
    const size_t at = settings.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = settings.find("\r\n", at);
    settings.replace(at + 1, end - at - 1, key + "=" + value);
    home.write("HOME/PELM_V22.INI", settings);
  }
  void setWordProcessorDirectory(const std::string& directory) { setSetting("WordProcessorDirectory", directory); }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  // Runs a command function of the shape (args, peldir, out, err) on the home.
  template <typename Command>
  Run command(Command run, const std::vector<std::string>& args, const std::string& peldir = "") {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run(args, peldir.empty() ? hostHome : peldir, out, err);
    return {status, out.str(), err.str()};
  }
};

}  // namespace pel::testing
