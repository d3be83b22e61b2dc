#include "shell/SaveOnSignal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>

#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/ReferenceDataFile.h"
#include "data/SubjectDescriptionFile.h"
#include "data/WordLists.h"
#include "screen/platform/HomeLock.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "shell/Startup.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::HomeHarness;

// Whole runs on the headless console, ended by a hang-up at the main
// menu. The script holds no key after it: a dialog that waited for an
// answer would fail the test.
class SaveOnSignalRun : public ::testing::Test {
 protected:
  HomeHarness h;
  std::ostringstream out;
  void SetUp() override {
    ReferenceData data;
    data.firstNames = {"Tom", "Ann"};
    h.write("PELMORIN.INF", ReferenceDataBytes(data, "Reference data"));
    h.write("PELM_V22.INI", "SaveSettingsOnExit=Yes\r\nArea1=Reading\r\nArea2=Maths\r\n");
  }
  // Past the title screen to the main menu, where `edit` changes what the
  // teacher would have confirmed in the editors; then the hang-up.
  int RunAndHangUp(const std::function<void(Program&)>& edit) {
    h.console.keys("Space").then([&] {
      edit(h.program);
      h.console.requestEnd();
    });
    return RunProgram(h.program, "", "", out);
  }
};

TEST_F(SaveOnSignalRun, EverythingChangedIsSavedWithoutADialog) {
  h.mkdir("-27");
  h.mkdir("PHRASES");
  RunAndHangUp([](Program& p) {
    p.classList.year = 127;
    p.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", "010318"};
    p.classList.nextRecordNumber = 2;
    p.classList.changed = true;
    p.record.key = std::pair{127, 1};
    p.record.matters = "Always on time";
    p.record.recordFileName = "SMITH1";
    p.record.changed = true;
    p.phraseList.area = 2;
    p.phraseList.phrase(1) = "Counts to ten.";
    p.phraseList.changed = true;
    p.descriptions.yearGroup = "Year 3";
    p.descriptions.text[0] = "Stories and poems.";
    p.descriptions.changed = true;
    p.settings[Setting::PageWidth] = "96";
    p.settings.teacherName = "Mrs Jones";
    AddWord(p.reference, kAdverbList, "cheerfully");
  });
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_TRUE(h.console.scriptDone());
  const Program& p = h.program;
  EXPECT_EQ(h.read("-27/CLIST.DAT"), ClassListBytes(p.classList, 127));
  EXPECT_NE(h.read("-27/CLIST.DAT").find("\"Smith\""), std::string::npos);
  EXPECT_EQ(h.read("-27/REC2_1.DAT"), PupilRecordBytes(p.record, 2));
  EXPECT_EQ(h.read("PHRASES/PHRASE2.DAT"), PhraseListBytes(p.phraseList));
  EXPECT_EQ(h.read("PHRASES/DESCRPY3.DAT"), SubjectDescriptionBytes(p.descriptions, 2));
  EXPECT_NE(h.read("PELM_V22.INI").find("PageWidth=96\r\n"), std::string::npos);
  EXPECT_EQ(h.read("PELNAMES.DAT"), SchoolNamesText(p));
  EXPECT_NE(h.read("PELMORIN.INF").find("cheerfully"), std::string::npos);
  EXPECT_FALSE(p.classList.changed || p.record.changed || p.phraseList.changed || p.descriptions.changed ||
               p.reference.changed);
}

TEST_F(SaveOnSignalRun, NothingChangedNothingWritten) {
  h.write("PELM_V22.INI", "SaveSettingsOnExit=No\r\nArea1=Reading\r\n");
  RunAndHangUp([](Program&) {});
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_EQ(h.read("PELM_V22.INI"), "SaveSettingsOnExit=No\r\nArea1=Reading\r\n");
  EXPECT_FALSE(h.exists("PELNAMES.DAT"));
  EXPECT_FALSE(h.exists("-27"));
}

TEST_F(SaveOnSignalRun, WhatCannotBeSavedIsToldAtTheEnd) {
  // A file where the school year's directory should be: the class list has
  // nowhere to go, and no dialog may ask about it.
  h.write("-27", "not a directory");
  h.write("PELM_V22.INI", "SaveSettingsOnExit=No\r\nArea1=Reading\r\n");
  const int status = RunAndHangUp([](Program& p) {
    p.classList.year = 127;
    p.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", ""};
    p.classList.changed = true;
  });
  EXPECT_EQ(out.str(), "Not saved: the class list -27\\CLIST.DAT.\nEnding.\n");
  EXPECT_TRUE(h.console.scriptDone());
  EXPECT_EQ(h.read("-27"), "not a directory");
  EXPECT_EQ(status, 1);  // the run did not end cleanly, and says so
}

// A save at the hang-up that fails at one step of its writing (every call
// of that kind fails from the moment the teacher has confirmed the edits)
// leaves each old file byte for byte, asks nothing, and names every file
// it could not save.
TEST(SaveOnSignal, AFailingDiskLeavesEveryOldFileAndNamesIt) {
  struct Fault {
    HostCall call;
    int err;
  };
  constexpr Fault kFaults[] = {
      {HostCall::Open, EROFS}, {HostCall::Write, ENOSPC}, {HostCall::Sync, EIO}, {HostCall::Rename, EIO},
  };
  const std::map<std::string, std::string> old = {
      {"-27/CLIST.DAT", "1,0,\"\"\r\n"},
      {"-27/REC2_1.DAT", "old record\r\n"},
      {"PHRASES/PHRASE2.DAT", "\"Old phrase.\"\r\n"},
      {"PHRASES/DESCRPY3.DAT", "\"Old description.\"\r\n"},
      {"PELNAMES.DAT", "\"\"\r\n\"\"\r\n"},
  };
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(static_cast<int>(fault.call));
    HomeHarness h;
    ReferenceData data;
    data.firstNames = {"Tom", "Ann"};
    const std::string reference = ReferenceDataBytes(data, "Reference data");
    h.write("PELMORIN.INF", reference);
    const std::string settings = "SaveSettingsOnExit=Yes\r\nArea1=Reading\r\nArea2=Maths\r\n";
    h.write("PELM_V22.INI", settings);
    for (const auto& [path, bytes] : old) h.write(path, bytes);
    h.console.keys("Space").then([&] {
      Program& p = h.program;
      p.classList.year = 127;
      p.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", "010318"};
      p.classList.nextRecordNumber = 2;
      p.classList.changed = true;
      p.record.key = std::pair{127, 1};
      p.record.matters = "Always on time";
      p.record.changed = true;
      p.phraseList.area = 2;
      p.phraseList.phrase(1) = "Counts to ten.";
      p.phraseList.changed = true;
      p.descriptions.yearGroup = "Year 3";
      p.descriptions.text[0] = "Stories and poems.";
      p.descriptions.changed = true;
      AddWord(p.reference, kAdverbList, "cheerfully");
      p.dos.setHostFaults([fault](HostCall call, const std::string&) { return call == fault.call ? fault.err : 0; });
      h.console.requestEnd();
    });
    std::ostringstream out;
    const int status = RunProgram(h.program, "", "", out);
    EXPECT_TRUE(h.console.scriptDone());  // no dialog waited for an answer
    EXPECT_EQ(out.str(),
              "Not saved: the class list -27\\CLIST.DAT.\n"
              "Not saved: the pupil's record -27\\REC2_1.DAT.\n"
              "Not saved: the phrase list PHRASES\\PHRASE2.DAT.\n"
              "Not saved: the subject descriptions PHRASES\\DESCRPY3.DAT.\n"
              "Not saved: the word lists PELMORIN.INF.\n"
              "Not saved: the settings PELM_V22.INI.\n"
              "Ending.\n");
    EXPECT_EQ(status, 1);
    for (const auto& [path, bytes] : old) EXPECT_EQ(h.read(path), bytes) << path;
    EXPECT_EQ(h.read("PELMORIN.INF"), reference);
    EXPECT_EQ(h.read("PELM_V22.INI"), settings);
    for (const char* directory : {"", "-27", "PHRASES"}) {
      for (const auto& entry : std::filesystem::directory_iterator(h.c() / directory)) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
      }
    }
  }
}

// A failure the program cannot go on after ("Error NN has occurred.")
// first saves what is marked changed, the same unattended way, then ends
// as before.
TEST_F(SaveOnSignalRun, AFatalErrorSavesWhatIsMarkedChangedFirst) {
  h.mkdir("-27");
  h.write("PELM_V22.INI", "SaveSettingsOnExit=No\r\nArea1=Reading\r\nArea2=Maths\r\n");
  h.console.keys("Space").then([&] {
    Program& p = h.program;
    p.classList.year = 127;
    p.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", ""};
    p.record.key = std::pair{127, 1};
    p.record.entry(1) = RecordEntry{1, "A        "};
    p.record.recordFileName = "SMITH1";
    p.record.changed = true;
    HandleFailure(p, DosError{dos::kMediaError, "C:"});  // under no error situation: the end
  });
  const int status = RunProgram(h.program, "", "", out);
  EXPECT_EQ(out.str(), "Error 72 has occurred.\nError device is C:.\n\nEnding.\n");
  EXPECT_EQ(h.read("-27/REC2_1.DAT"), PupilRecordBytes(h.program.record, 2));
  EXPECT_NE(h.read("-27/REC2_1.DAT").find("1,\"A        \""), std::string::npos);
  EXPECT_EQ(status, 0);
}

TEST_F(SaveOnSignalRun, AMissingDataDirectoryIsMadeUnasked) {
  RunAndHangUp([](Program& p) {
    p.classList.year = 127;
    p.classList.slot(1) = Pupil{1, "Smith", "Tom", "M", ""};
    p.classList.changed = true;
  });
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_NE(h.read("-27/CLIST.DAT").find("\"Smith\""), std::string::npos);
}

TEST_F(SaveOnSignalRun, ACopyTurnedAwayWritesNothingWhenSignalled) {
  HomeLock first;
  ASSERT_EQ(first.acquire(h.c().string(), {"teacher", "pc", "23/12/2026 09:15"}), LockOutcome::Held);
  h.console.then([&] { h.console.requestEnd(); });
  RunProgram(h.program, "", "", out);
  EXPECT_EQ(out.str(), "Ending.\n");
  EXPECT_EQ(h.read("PELM_V22.INI"), "SaveSettingsOnExit=Yes\r\nArea1=Reading\r\nArea2=Maths\r\n");
  EXPECT_FALSE(h.exists("PELNAMES.DAT"));
}

}  // namespace
}  // namespace pel
