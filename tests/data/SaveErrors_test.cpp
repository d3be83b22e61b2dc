// Write failures put into each host call of a save through the platform
// layer's fault seam, for every file a save writes over: the probe's open,
// read and write-back, then the new file's making, writing, flush and move
// into place, each failing with a media error, a full disk, a read-only file
// system and a refused permission. Each failure leaves the old file byte for
// byte, no temporary file beside it and the data still to be saved, and is
// told; the retry the teacher is offered, or the next save once the fault is
// gone, writes the new content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/FileGuard.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/ReferenceDataFile.h"
#include "data/SubjectDescriptionFile.h"
#include "settings/SchoolNames.h"
#include "settings/SettingsFile.h"

namespace pel {
namespace {

using testing::DataHome;
using testing::Fixture;

// Fails call number `when` (counted from 1) of one kind on host paths ending
// in `file`, once.
void FailCall(Program& p, HostCall call, int when, int err, const std::string& file) {
  auto seen = std::make_shared<int>(0);
  p.dos.setHostFaults([=](HostCall c, const std::string& host) {
    if (c != call || !host.ends_with(file)) return 0;
    return ++*seen == when ? err : 0;
  });
}

// The host calls a save of an existing file makes on its path, in order:
// the save's own reading of the old content (for a file it keeps part of),
// the probe, then the new file. A failure in the probe's test of the open
// file (its read of the first bytes and their write-back) may let the save
// go ahead; every other one fails it.
struct Step {
  const char* name;
  HostCall call;
  int when;
  bool failsTheSave;
  bool beforeProbe = false;  // the save's reading of the old content
};
constexpr Step kSteps[] = {
    {"reading the old file: its open", HostCall::Open, 1, true, true},
    {"reading the old file: its read", HostCall::Read, 1, true, true},
    {"the probe's open", HostCall::Open, 1, true},
    {"the probe's read", HostCall::Read, 1, false},
    {"the probe's write-back", HostCall::Write, 1, false},
    {"making the new file", HostCall::Open, 2, true},
    {"writing the new file", HostCall::Write, 2, true},
    {"flushing the new file", HostCall::Sync, 1, true},
    {"moving it into place", HostCall::Rename, 1, true},
};
constexpr int kErrors[] = {EIO, ENOSPC, EROFS, EACCES};

// One file a save writes: where it lies and what it held, how the data held
// is made to differ from it, the save, and whether the data is still to be
// saved.
struct SavedFile {
  const char* name;
  const char* path;
  std::function<std::string()> old;
  std::function<void(Program&)> change;
  std::function<void(Program&)> save;
  std::function<bool(Program&)> stillToSave;
  // The opens and reads of the file the save makes before its probe.
  int opensBefore = 0;
  int readsBefore = 0;
};

std::string EmptyRecord() {
  std::string bytes;
  for (int area = 0; area < 16; ++area) bytes += "0,\"\"\r\n";
  return bytes + "\"\",\"\"\r\n\"KEPT1\"\r\n";
}

std::vector<SavedFile> SavedFiles() {
  // The settings and names writes say whether they wrote; nothing else
  // marks them, and the end of the run writes them again.
  auto settingsSaved = std::make_shared<bool>(false);
  auto namesSaved = std::make_shared<bool>(false);
  return {
      {"class list", "-99/CLIST.DAT", [] { return std::string("3,0,\"Year 3\"\r\n1,\"Ames\",\"Ann\",\"F\",\"\"\r\n"); },
       [](Program& p) {
         ASSERT_TRUE(LoadClassList(p, 99));
         p.classList.slot(2) = Pupil{2, "Cole", "Cy", "M", ""};
         p.classList.changed = true;
       },
       [](Program& p) { SaveClassList(p, 99); }, [](Program& p) { return p.classList.changed; }},
      {"phrase list", "PHRASES/PHRASE3.DAT", [] { return std::string("\"Reads well.\"\r\n"); },
       [](Program& p) {
         ASSERT_TRUE(LoadPhraseList(p, 3));
         p.phraseList.phrase(2) = "Writes neatly.";
         p.phraseList.changed = true;
       },
       [](Program& p) { SavePhraseList(p, 3); }, [](Program& p) { return p.phraseList.changed; }},
      {"subject descriptions", "PHRASES/DESCRPY3.DAT", [] { return std::string("\"Number work.\"\r\n"); },
       [](Program& p) {
         ASSERT_TRUE(LoadSubjectDescriptions(p, "Year 3"));
         p.descriptions.text[1] = "Shape and space.";
         p.descriptions.changed = true;
       },
       [](Program& p) { SaveSubjectDescriptions(p, "Year 3"); }, [](Program& p) { return p.descriptions.changed; }},
      {"pupil record", "-99/REC2_1.DAT", EmptyRecord,
       [](Program& p) {
         p.classList.year = 99;
         p.classList.slot(1) = Pupil{1, "Ames", "Ann", "F", ""};
         ASSERT_TRUE(LoadPupilRecord(p, 1, 99));
         p.record.absences = "3";
         p.record.changed = true;
       },
       [](Program& p) { SavePupilRecord(p, 1, 99); }, [](Program& p) { return p.record.changed; }},
      {"word lists", "PELMORIN.INF", [] { return Fixture("reference_data/good.inf"); },
       [](Program& p) {
         LoadReferenceData(p, false);
         p.reference.words[0].text += "1#*carefully*";
         p.reference.changed = true;
       },
       [](Program& p) { SaveReferenceData(p, false); }, [](Program& p) { return p.reference.changed; }, 1, 2},
      {"settings", "PELM_V22.INI", [] { return std::string("[Options]\r\nSaveSettingsOnExit=Yes\r\n"); },
       [settingsSaved](Program& p) {
         *settingsSaved = false;
         p.settings.schoolName = "Hill School";
       },
       [settingsSaved](Program& p) { *settingsSaved = WriteSettingsFile(p, false); },
       [settingsSaved](Program&) { return !*settingsSaved; }},
      {"school names", "PELNAMES.DAT", [] { return std::string("\"\"\r\n\"\"\r\n"); },
       [namesSaved](Program& p) {
         *namesSaved = false;
         p.settings.schoolName = "Hill School";
       },
       [namesSaved](Program& p) { *namesSaved = WriteSchoolNames(p); },
       [namesSaved](Program&) { return !*namesSaved; }},
  };
}

// The temporary files of saves in the directory of `path`.
std::vector<std::string> Temporaries(const DataHome& h, const std::string& path) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator((h.c() / path).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

// Answers the file guard with `onProblem` for the disk problem question and
// takes any news; records what was asked.
void Answer(Program& p, std::vector<FileQuestionKind>& asked, FileAnswer onProblem) {
  p.dataHooks.askAboutFile = [&asked, onProblem](const FileQuestion& q) {
    asked.push_back(q.kind);
    return q.kind == FileQuestionKind::DiskProblem ? onProblem : FileAnswer::Stop;
  };
}

bool Asked(const std::vector<FileQuestionKind>& asked, FileQuestionKind kind) {
  return std::find(asked.begin(), asked.end(), kind) != asked.end();
}

void Seed(DataHome& h, const SavedFile& f) {
  h.mkdir("-99");
  h.mkdir("PHRASES");
  h.write(f.path, f.old());
}

// Puts the fault of `step` into the save of `f`; false when the save makes
// no such call.
bool FailStep(Program& p, const SavedFile& f, const Step& step, int err) {
  if (step.beforeProbe && f.opensBefore == 0) return false;
  int when = step.when;
  if (!step.beforeProbe && step.call == HostCall::Open) when += f.opensBefore;
  if (!step.beforeProbe && step.call == HostCall::Read) when += f.readsBefore;
  FailCall(p, step.call, when, err, std::filesystem::path(f.path).filename().string());
  return true;
}

TEST(SaveErrors, AFailedSaveKeepsTheOldFileTellsItAndTriesAgainLater) {
  for (const SavedFile& f : SavedFiles()) {
    for (const Step& step : kSteps) {
      for (const int err : kErrors) {
        SCOPED_TRACE(std::string(f.name) + ", " + step.name + ", " + std::strerror(err));
        DataHome h;
        Seed(h, f);
        Program& p = h.program;
        const std::string before = h.read(f.path);
        f.change(p);
        std::vector<FileQuestionKind> asked;
        Answer(p, asked, FileAnswer::Stop);
        if (!FailStep(p, f, step, err)) continue;
        f.save(p);
        EXPECT_TRUE(Temporaries(h, f.path).empty());
        if (step.failsTheSave) {
          EXPECT_TRUE(f.stillToSave(p));
        }
        if (f.stillToSave(p)) {
          EXPECT_EQ(h.read(f.path), before);
          EXPECT_FALSE(asked.empty()) << "the failure was not told";
          if (err == ENOSPC && !step.beforeProbe) {  // a read never meets a full disk
            EXPECT_TRUE(Asked(asked, FileQuestionKind::NoDiskSpace));
          }
        } else {
          EXPECT_NE(h.read(f.path), before);
        }

        // The fault is gone: the next save writes the new content.
        p.dos.setHostFaults({});
        f.save(p);
        EXPECT_FALSE(f.stillToSave(p));
        EXPECT_NE(h.read(f.path), before);
        EXPECT_TRUE(Temporaries(h, f.path).empty());
      }
    }
  }
}

TEST(SaveErrors, RetryAfterAPassingFaultSavesAtOnce) {
  for (const SavedFile& f : SavedFiles()) {
    for (const Step& step : kSteps) {
      if (!step.failsTheSave) continue;
      for (const int err : {EIO, ENOSPC, EROFS}) {
        SCOPED_TRACE(std::string(f.name) + ", " + step.name + ", " + std::strerror(err));
        DataHome h;
        Seed(h, f);
        Program& p = h.program;
        const std::string before = h.read(f.path);
        f.change(p);
        std::vector<FileQuestionKind> asked;
        Answer(p, asked, FileAnswer::Go);
        if (!FailStep(p, f, step, err)) continue;
        f.save(p);
        EXPECT_TRUE(Asked(asked, FileQuestionKind::DiskProblem));
        EXPECT_FALSE(f.stillToSave(p));
        EXPECT_NE(h.read(f.path), before);
        EXPECT_TRUE(Temporaries(h, f.path).empty());
      }
    }
  }
}

}  // namespace
}  // namespace pel
