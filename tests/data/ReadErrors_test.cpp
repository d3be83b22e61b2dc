// Read failures other than "file not found", put into the host calls
// through the platform layer's fault seam: a flaky stick, a network file
// system that times out once. They are told (the drive dialog, which may
// try again) and never make a file look empty, so no save replaces a file
// that was never read.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/FileGuard.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"

namespace pel {
namespace {

using testing::DataHome;

// Fails the next `times` calls of one kind on host paths ending in `file`.
void FailCalls(Program& p, HostCall call, int err, const std::string& file, int times = 1) {
  auto left = std::make_shared<int>(times);
  p.dos.setHostFaults([=](HostCall c, const std::string& host) {
    if (c != call || *left == 0 || !host.ends_with(file)) return 0;
    --*left;
    return err;
  });
}

struct Fault {
  const char* name;
  HostCall call;
  int err;
};
constexpr Fault kFaults[] = {
    {"EIO at the open", HostCall::Open, EIO},         {"ESTALE at the open", HostCall::Open, ESTALE},
    {"ETIMEDOUT at the open", HostCall::Open, ETIMEDOUT}, {"EMFILE at the open", HostCall::Open, EMFILE},
    {"EACCES at the open", HostCall::Open, EACCES},   {"EIO at the read", HostCall::Read, EIO},
    {"ETIMEDOUT at the read", HostCall::Read, ETIMEDOUT},
};

// One data file kind: where it lies, what it holds, how it is loaded, and
// the held data of another key made changed and saved under this key.
struct DataFile {
  const char* name;
  const char* path;
  std::string bytes;
  std::function<bool(Program&)> load;
  std::function<void(Program&)> holdOther;  // loads another key's data (empty file) and marks it changed
  std::function<void(Program&)> save;       // the save of this key
  std::function<bool(Program&)> holdsData;  // the data of this file is in memory
};

std::vector<DataFile> DataFiles() {
  return {
      {"class list", "-99/CLIST.DAT", "3,0,\"Year 3\"\r\n1,\"Ames\",\"Ann\",\"F\",\"\"\r\n2,\"Cole\",\"Cy\",\"M\",\"\"\r\n",
       [](Program& p) { return LoadClassList(p, 99); },
       [](Program& p) {
         LoadClassList(p, 98);
         p.classList.slot(1) = Pupil{1, "New", "Pupil", "", ""};
         p.classList.changed = true;
       },
       [](Program& p) { SaveClassList(p, 99); },
       [](Program& p) { return p.classList.slot(1).surname == "Ames"; }},
      {"phrase list", "PHRASES/PHRASE3.DAT", "\"Reads well.\"\r\n\"Writes neatly.\"\r\n",
       [](Program& p) { return LoadPhraseList(p, 3); },
       [](Program& p) {
         LoadPhraseList(p, 2);
         p.phraseList.phrase(1) = "A new phrase.";
         p.phraseList.changed = true;
       },
       [](Program& p) { SavePhraseList(p, 3); },
       [](Program& p) { return p.phraseList.phrase(1) == "Reads well."; }},
      {"subject descriptions", "PHRASES/DESCRPY3.DAT", "\"Number work.\"\r\n",
       [](Program& p) { return LoadSubjectDescriptions(p, "Year 3"); },
       [](Program& p) {
         LoadSubjectDescriptions(p, "Year 2");
         p.descriptions.text[0] = "New text.";
         p.descriptions.changed = true;
       },
       [](Program& p) { SaveSubjectDescriptions(p, "Year 3"); },
       [](Program& p) { return p.descriptions.text[0] == "Number work."; }},
      {"pupil record", "-99/REC2_1.DAT", "",
       [](Program& p) { return LoadPupilRecord(p, 1, 99); },
       [](Program& p) {
         LoadPupilRecord(p, 2, 99);
         p.record.absences = "3";
         p.record.changed = true;
       },
       [](Program& p) { SavePupilRecord(p, 1, 99); },
       [](Program& p) { return p.record.recordFileName == "KEPT1"; }},
  };
}

void Seed(DataHome& h, const DataFile& f) {
  h.mkdir("-99");
  h.mkdir("-98");
  h.mkdir("PHRASES");
  Program& p = h.program;
  p.classList.year = 98;  // the class the records belong to, held as another year's
  p.classList.slot(1) = Pupil{1, "Ames", "Ann", "F", ""};
  p.classList.slot(2) = Pupil{2, "Cole", "Cy", "M", ""};
  std::string bytes = f.bytes;
  if (bytes.empty()) {
    // A record of 16 empty areas, the attendance and its file name.
    for (int area = 0; area < 16; ++area) bytes += "0,\"\"\r\n";
    bytes += "\"\",\"\"\r\n\"KEPT1\"\r\n";
  }
  h.write(f.path, bytes);
}

TEST(ReadErrors, AFileThatCannotBeReadIsToldAndNeverTakenForAnEmptyOne) {
  for (const DataFile& f : DataFiles()) {
    for (const Fault& fault : kFaults) {
      SCOPED_TRACE(std::string(f.name) + ", " + fault.name);
      DataHome h;
      Seed(h, f);
      Program& p = h.program;
      const std::string before = h.read(f.path);
      f.holdOther(p);
      FailCalls(p, fault.call, fault.err, std::string(f.path).substr(std::string(f.path).find('/') + 1));
      h.console.then([&] {
        EXPECT_EQ(h.at(12, 15, "Cannot access drive C:!  Press A to abort and not"),
                  "Cannot access drive C:!  Press A to abort and not");
      }).keys("A");
      EXPECT_FALSE(f.load(p));
      EXPECT_TRUE(h.console.scriptDone());
      EXPECT_FALSE(f.holdsData(p));
      // The data held (another key's, changed) is never written over the
      // file that could not be read.
      f.save(p);
      EXPECT_EQ(h.read(f.path), before);
      p.dos.setHostFaults({});
    }
  }
}

TEST(ReadErrors, RetryReadsTheFileOnceTheFaultHasPassed) {
  for (const DataFile& f : DataFiles()) {
    SCOPED_TRACE(f.name);
    DataHome h;
    Seed(h, f);
    Program& p = h.program;
    FailCalls(p, HostCall::Read, EIO, std::string(f.path).substr(std::string(f.path).find('/') + 1));
    h.console.keys("R");
    EXPECT_TRUE(f.load(p));
    EXPECT_TRUE(h.console.scriptDone());
    EXPECT_TRUE(f.holdsData(p));
  }
}

TEST(ReadErrors, OnlyAMissingFileMeansNoDataYet) {
  DataHome h;
  h.mkdir("-99");
  EXPECT_TRUE(LoadClassList(h.program, 99));
  EXPECT_TRUE(h.console.scriptDone());  // nothing asked
  EXPECT_TRUE(h.program.classList.slot(1).empty());
  std::string directory = "-99\\";
  const ProbeResult missing = ProbeFile(h.program, FileKind::DataRead, directory, "CLIST.DAT");
  EXPECT_EQ(missing.verdict, ProbeResult::Verdict::GoAhead);
  EXPECT_FALSE(missing.hasData);

  h.write("-99/CLIST.DAT", "1,0,\"\"\r\n");
  FailCalls(h.program, HostCall::Open, EIO, "CLIST.DAT");
  h.console.keys("A");
  const ProbeResult unreadable = ProbeFile(h.program, FileKind::DataRead, directory, "CLIST.DAT");
  EXPECT_EQ(unreadable.verdict, ProbeResult::Verdict::CannotRead);
  EXPECT_EQ(unreadable.failure.code, dos::kMediaError);
  EXPECT_FALSE(unreadable.mayRead());
}

}  // namespace
}  // namespace pel
