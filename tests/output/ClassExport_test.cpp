// A whole class's record files written without the screens: what is
// written, what is kept, and what is reported instead of asked.

#include "output/ClassExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "output/RecordHome.h"
#include "screen/platform/BatchConsole.h"

namespace pel {
namespace {

using testing::Entry;
using testing::Item;
using testing::TempHome;

// The class of RecordHome, on a console that answers every question with
// Escape: Jo Bell with a record file on disk, Sam Cole without one.
struct BatchClass {
  // Members are built in the order they are declared: the program needs the console and the home
  // needs the program's dos, so this order must stay. They are taken down in reverse.
  BatchConsole console;
  Program program{console};
  TempHome home{program.dos};

  BatchClass() {
    // The settings, areas and class of the record fixture, on this home.
    testing::RecordHome source;
    program.settings = source.program.settings;
    program.startup.schoolYear = source.program.startup.schoolYear;
    program.startup.schoolYearText = source.program.startup.schoolYearText;
    program.classList = source.program.classList;
    // Sam has number 2 and no data file. His record is expected as COLE2.REC, surname and pupil
    // number, whereas Jo's name BELL1 is stored in her record below.
    program.classList.slot(2) = Pupil{2, "Cole", "Sam", "M", ""};
    home.mkdir("RECORDS");
    PhraseList list;
    // This comes out as "Jo reads well." in Jo's file and "Sam reads well." in Sam's, so the text
    // tells whose record a file was built from.
    list.phrase(1) = "$+2 reads well.";
    home.write("PHRASES/PHRASE2.DAT", PhraseListBytes(list));
    PupilRecord record;
    // Entry 2 draws on PHRASE2.DAT, and item A is expected to bring in phrase 1 of that list.
    record.entry(2) = Entry({Item('A')});
    record.recordFileName = "BELL1";
    home.write("-27/REC2_1.DAT", PupilRecordBytes(record, 16));
  }
};

TEST(ExportClassRecords, AFilePerPupilAndExistingFilesKept) {
  BatchClass c;
  std::vector<int> progress;
  const auto files = ExportClassRecords(c.program, {}, [&](const ExportedFile&, int done, int total) {
    // Packs both counts into one number: 1 of 2 gives 1 * 100 + 2 = 102, and 2 of 2 gives 202. The
    // total is thus known from the first call.
    progress.push_back(done * 100 + total);
  });
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(progress, (std::vector<int>{102, 202}));
  EXPECT_TRUE(files[0].written && files[1].written) << files[0].problem << files[1].problem;
  EXPECT_EQ(files[0].path, "C:\\RECORDS\\BELL1.REC");
  EXPECT_EQ(files[1].path, "C:\\RECORDS\\COLE2.REC");
  // The line ends on both sides pin the phrase as a whole line, with nothing before or after it.
  EXPECT_NE(c.home.read("RECORDS/BELL1.REC").find("\r\nJo reads well.\r\n"), std::string::npos);
  EXPECT_EQ(c.console.questions(), 0);
  EXPECT_FALSE(c.home.exists("-27/REC2_2.DAT"));  // no data file is written

  // A text no export would produce, so reading it back proves that the second run did not touch
  // the file.
  c.home.write("RECORDS/BELL1.REC", "kept");
  const auto again = ExportClassRecords(c.program, {});
  EXPECT_FALSE(again[0].written);
  EXPECT_EQ(again[0].problem, "the file exists (give --overwrite to replace it)");
  EXPECT_EQ(c.home.read("RECORDS/BELL1.REC"), "kept");
  // The option is off by default, as the refusal above shows, and has to be set for a file to be
  // replaced.
  ClassExportOptions overwrite;
  overwrite.overwrite = true;
  EXPECT_TRUE(ExportClassRecords(c.program, overwrite)[0].written);
  EXPECT_NE(c.home.read("RECORDS/BELL1.REC"), "kept");
}

TEST(ExportClassRecords, ADamagedRecordIsReportedWithTheQuestionAndNotWritten) {
  BatchClass c;
  // The second line opens a quote and the file ends inside it, so the record cannot be read to its
  // end.
  c.home.write("-27/REC2_2.DAT", "0,\"\"\r\n3,\"A");
  const auto files = ExportClassRecords(c.program, {});
  ASSERT_EQ(files.size(), 2u);
  // Damage to Sam's data does not stop the export: Jo's file is still written.
  EXPECT_TRUE(files[0].written);
  EXPECT_FALSE(files[1].written);
  EXPECT_NE(files[1].problem.find("Sorry!  The file REC2_2.DAT in the directory -27 has become corrupted."),
            std::string::npos)
      << files[1].problem;
  EXPECT_FALSE(c.home.exists("RECORDS/COLE2.REC"));
  // The damaged data file keeps its bytes: the export does not repair, empty or remove it.
  EXPECT_EQ(c.home.read("-27/REC2_2.DAT"), "0,\"\"\r\n3,\"A");
}

// The subject descriptions are read once for the class when they read
// without a question; a damaged file is still reported for every pupil.
TEST(ExportClassRecords, TheSubjectDescriptionsOfTheClassForEveryPupil) {
  struct Case {
    const char* what;
    std::string descriptions;  // the file's bytes
    bool written;
  };
  SubjectDescriptions set;
  // Both records below have one entry, at 2, and this text is expected in both of their files.
  set.text[1] = "Stories and poems.";
  const Case cases[] = {
      {"readable", SubjectDescriptionBytes(set, 16), true},
      {"damaged", "\"Stories and", false},
  };
  for (const Case& c : cases) {
    BatchClass b;
    PupilRecord record;
    record.entry(2) = Entry({Item('A')});
    // Sam gets an entry as well, so that both pupils have a section for the description to appear
    // in.
    b.home.write("-27/REC2_2.DAT", PupilRecordBytes(record, 16));
    const std::string name = SubjectDescriptionFileName("Year 3");
    b.home.write("PHRASES/" + name, c.descriptions);
    const auto files = ExportClassRecords(b.program, {});
    ASSERT_EQ(files.size(), 2u) << c.what;
    for (const ExportedFile& file : files) {
      EXPECT_EQ(file.written, c.written) << c.what << " " << file.pupilName;
      if (c.written) {
        // Turns the DOS path into one under the home: in C:\RECORDS\BELL1.REC the last backslash
        // is at 10, so the name starts at 11 and the result is RECORDS/BELL1.REC.
        const std::string host = "RECORDS/" + file.path.substr(file.path.rfind('\\') + 1);
        EXPECT_NE(b.home.read(host).find("Stories and poems."), std::string::npos) << file.path;
      } else {
        EXPECT_NE(file.problem.find("The file " + name + " in the directory PHRASES has become corrupted."),
                  std::string::npos)
            << file.pupilName << ": " << file.problem;
      }
    }
  }
}

// A phrase list the pupils share is opened once for the class, whatever
// the phrase list cache holds; one that failed for a pupil is read again
// for the next.
TEST(ExportClassRecords, APhraseListIsReadOnceForTheClass) {
  struct Case {
    const char* what;
    // The hook fails this many opens and lets later ones through: with 1, Jo's open fails and
    // Sam's succeeds, which makes 2 opens in all.
    int failingOpens;  // of PHRASE2.DAT, from the first
    int opens;
    bool firstWritten;
  };
  const Case cases[] = {
      {"readable", 0, 1, true},
      {"the first open fails", 1, 2, false},
  };
  for (const Case& c : cases) {
    BatchClass b;
    PupilRecord record;
    record.entry(2) = Entry({Item('A')});
    b.home.write("-27/REC2_2.DAT", PupilRecordBytes(record, 16));
    int opens = 0;
    // Returning 0 lets a call through, and an errno value makes it fail. Opens of PHRASE2.DAT are
    // counted whether they fail or not: with failingOpens 1, the first gives 1 <= 1 and EIO, the
    // second 2 <= 1 and 0.
    b.program.dos.setHostFaults([&](HostCall call, const std::string& host) {
      if (call != HostCall::Open || host.find("PHRASE2.DAT") == std::string::npos) return 0;
      return ++opens <= c.failingOpens ? EIO : 0;
    });
    const auto files = ExportClassRecords(b.program, {});
    // The hook refers to opens, which is declared after b and so goes away before it. Taking the
    // hook off here keeps b from calling it with a dead reference.
    b.program.dos.setHostFaults({});
    ASSERT_EQ(files.size(), 2u) << c.what;
    EXPECT_EQ(opens, c.opens) << c.what;
    // A failed read costs the pupil it happened to his or her file, but the failure is not
    // remembered for the next one.
    EXPECT_EQ(files[0].written, c.firstWritten) << c.what << ": " << files[0].problem;
    EXPECT_TRUE(files[1].written) << c.what << ": " << files[1].problem;
    EXPECT_NE(b.home.read("RECORDS/COLE2.REC").find("\r\nSam reads well.\r\n"), std::string::npos) << c.what;
  }
}

TEST(ExportClassRecords, OneTextDocumentWithAFormFeedBetweenPupils) {
  BatchClass c;
  ClassExportOptions options;
  // Given without an extension, the name takes the one in the settings and becomes CLASS.REC.
  options.oneFile = "class";
  const auto files = ExportClassRecords(c.program, options);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].written) << files[0].problem;
  EXPECT_EQ(files[0].path, "C:\\RECORDS\\CLASS.REC");
  const std::string document = c.home.read("RECORDS/CLASS.REC");
  const size_t feed = document.find('\f');
  ASSERT_NE(feed, std::string::npos);
  // Two pupils give exactly one form feed: it stands between records and does not follow the last.
  EXPECT_EQ(document.find('\f', feed + 1), std::string::npos);
  // The feed comes after a finished line, and the next record's heading starts directly behind it.
  // The 12 characters compared are "HILLSIDE SCH".
  EXPECT_EQ(document.compare(feed - 2, 2, "\r\n"), 0);
  EXPECT_EQ(document.compare(feed + 1, 12, "HILLSIDE SCH"), 0);
  EXPECT_FALSE(c.home.exists("RECORDS/BELL1.REC"));
}

TEST(ExportClassRecords, OneRichTextDocumentNamesTheClassAndYear) {
  BatchClass c;
  c.program.settings[Setting::RecordOutputFormat] = "Rich Text";
  ClassExportOptions options;
  // An extension given in the name wins over the one in the settings, which this test leaves
  // alone.
  options.oneFile = "class.rtf";
  const auto files = ExportClassRecords(c.program, options);
  ASSERT_EQ(files.size(), 1u);
  ASSERT_TRUE(files[0].written) << files[0].problem;
  EXPECT_EQ(files[0].path, "C:\\RECORDS\\CLASS.RTF");
  const std::string document = c.home.read("RECORDS/CLASS.RTF");
  const std::string info = "{\\info{\\title YEAR 3 2026-27}{\\subject Hillside School Year 3 National Curriculum "
                           "Records for 2026-27}{\\author Mrs Green}";
  EXPECT_NE(document.find("\r\n" + info), std::string::npos) << document.substr(0, 900);
  // Searching on from just past the first block finds no second one: the records share a single
  // information block.
  EXPECT_EQ(document.find("{\\info", document.find("{\\info") + 1), std::string::npos);
  // A single record has the pupil's name in capitals as its title. In a class document that title
  // must not appear.
  EXPECT_EQ(document.find("JO BELL"), std::string::npos);
}

TEST(OneDocumentFileName, TheNameAsGivenInCapitals) {
  struct Case {
    const char* given;
    const char* extension;
    const char* name;  // empty: refused
  };
  // The limits are 8 characters before the dot and 3 after it: year3-27 has 8 and passes,
  // classlist has 9 and rtfx has 4, so both are refused. A second dot, a wildcard, a space, or
  // nothing on either side of a dot is refused too. With no extension to add, no dot is added
  // either.
  for (const Case& c : std::vector<Case>{{"class.rtf", "REC", "CLASS.RTF"},
                                         {"class", "REC", "CLASS.REC"},
                                         {"Class", "", "CLASS"},
                                         {"year3-27.TXT", "REC", "YEAR3-27.TXT"},
                                         {"a.b.c", "REC", ""},
                                         {"class*", "REC", ""},
                                         {"classlist", "REC", ""},
                                         {"class.rtfx", "REC", ""},
                                         {"class.", "REC", ""},
                                         {".rtf", "REC", ""},
                                         {"my class", "REC", ""}}) {
    EXPECT_EQ(OneDocumentFileName(c.given, c.extension), c.name) << c.given;
  }
}

TEST(ExportClassRecords, NothingWithoutAWordProcessorDirectory) {
  for (const std::string directory : {"", "C:\\MISSING\\"}) {
    BatchClass c;
    c.program.settings[Setting::WordProcessorDirectory] = directory;
    const auto files = ExportClassRecords(c.program, {});
    // One result stands for the whole class here, not one per pupil, so a caller cannot take the
    // number of results for the number of pupils.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0].written);
    EXPECT_FALSE(files[0].problem.empty());
    EXPECT_EQ(c.console.questions(), 0);
  }
}

}  // namespace
}  // namespace pel
