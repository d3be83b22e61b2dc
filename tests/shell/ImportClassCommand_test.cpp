// `pelmorin --import-class`: class lists exported in three shapes taken
// into CLIST.DAT, compared byte for byte; the rows that cannot be taken
// reported by their lines; a class that would pass 34 pupils left alone.

#include "shell/ImportClassCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/CommandFixture.h"

namespace pel {
namespace {

// Feeds class lists as raw bytes to the import command and compares the resulting CLIST.DAT and
// messages. A run writes the bytes to class.csv, passes that path as the first argument and works
// on the fixture's home, whose list already has Bell and Cole. The status is 0 when each row was
// added or already listed, 1 when rows were refused and 2 when the file could not be used at all.
struct ImportClassCommand : testing::CommandHomeFixture {
  std::string csv() const { return (home.c() / "class.csv").string(); }
  Run run(const std::string& bytes, std::vector<std::string> more = {}) {
    home.write("class.csv", bytes);
    std::vector<std::string> args{csv()};
    args.insert(args.end(), more.begin(), more.end());
    return command(RunImportClassCommand, args);
  }
};

TEST_F(ImportClassCommand, AnExportWithAByteOrderMarkQuotesAndAPupilListedAlready) {
  const Run r = run(
      "\xEF\xBB\xBFLegal Surname,Forename,Preferred Forename,Date of Birth,Gender,Address\r\n"
      "\"Adams\",\"Thomas\",\"Tom\",\"05/09/2019\",\"Male\",\"1 High St,\r\nTown\"\r\n"
      "\"Bell\",\"Chlo\xC3\xA9\",\"\",\"12/03/1987\",\"Female\",\"\"\r\n"
      "\"de la mare\",\"walter\",\"\",\"1/2/2020\",\"M\",\"\"\r\n",
      {"--year", "27"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The leading number is the next free pupil number: it was 3 and is 5 after two additions.
  // Listed pupils keep their numbers and new ones get 3 and 4 in row order, while the lines
  // themselves are sorted by surname.
  EXPECT_EQ(home.read("HOME/-27/CLIST.DAT"),
            "5,380,\"Year 3\"\r\n"
            "3,\"Adams\",\"Tom\",\"M\",\"050919\"\r\n"
            "1,\"Bell\",\"Chlo\x82\",\"F\",\"120387\"\r\n"
            "2,\"Cole\",\"Sam\",\"M\",\"\"\r\n"
            "4,\"de la Mare\",\"Walter\",\"M\",\"010220\"\r\n");
  EXPECT_NE(r.out.find("line 2: added Tom Adams\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 4: kept Chlo\xC3\xA9 Bell (on the class list already)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 5: added Walter de la Mare\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 pupils added, 1 on the list already, 0 rows not taken (UTF-8 with a byte-order mark)"),
            std::string::npos)
      << r.out;
}

TEST_F(ImportClassCommand, SemicolonsInTheWindowsCharacterSetIntoANewSchoolYear) {
  // Year 2028 has no directory in the home yet, so the import must make one. Quotes protect the
  // semicolon in "McDonald; Jr", and 0xEB is ë in Windows-1252, stored as 0x89 in code page 437.
  const Run r = run(
      "SURNAME;FIRST NAME;DOB;SEX\r\n"
      "o'brien;zo\xEB;2020-01-31;Female\r\n"
      "\"McDonald; Jr\";Ann;2020-02-31;F\r\n"
      "mcdonald;ian;2019-12-01;X\r\n",
      {"--year", "2028"});
  EXPECT_EQ(r.status, 1) << r.err;
  // The row with the impossible date is left out and uses up no number: O'Brien gets 1 and
  // McDonald 2. The unknown sex X does not refuse its row; it is stored empty and counted in the
  // output.
  EXPECT_EQ(home.read("HOME/-28/CLIST.DAT"),
            "3,0,\"\"\r\n"
            "2,\"McDonald\",\"Ian\",\"\",\"011219\"\r\n"
            "1,\"O'Brien\",\"Zo\x89\",\"F\",\"310120\"\r\n");
  EXPECT_NE(r.err.find("line 3: Ann McDonald; Jr: the date of birth 2020-02-31 is no date"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("(Windows-1252)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 pupil has no sex given"), std::string::npos) << r.out;
  // The list the program had for 2026-27 is as it was.
  EXPECT_EQ(home.read("HOME/-27/CLIST.DAT").substr(0, 16), "3,380,\"Year 3\"\r\n");
}

TEST_F(ImportClassCommand, RowsThatCannotBeTakenAreReportedByTheirLines) {
  const std::string before = home.read("HOME/-27/CLIST.DAT");
  const Run r = run(
      "surname,forename,dob,gender\n"
      "Bell,Chlo\xC3\xA9,01-01-18,F\n"       // on the list with another date of birth
      "Dunn,\xC5\x81ukasz,02-02-18,M\n"       // a letter the code page lacks
      ",Nobody,03-03-18,M\n"                  // no surname
      "Evans,Amy,31-12-99,F\n"                // 1999, as dd-mm-yy
      "evans,amy,01-01-18,F\n"                // the same name as line 5
      "Fernandez-Garcia-Lopez,Maximiliano,01-01-18,M\n"  // too long together
      "Green,Lee,01-01-99x,M\n",              // no date
      {"--year", "27"});
  EXPECT_EQ(r.status, 1) << r.err;
  for (const std::string said :
       {"line 2: Chlo\xC3\xA9 Bell: Chlo\xC3\xA9 Bell is on the class list already, born 12/03/87, and this row has "
        "born 01/01/18",
        "line 3: the name \xC5\x81ukasz holds \xC5\x81, which the program cannot show", "line 4: there is no surname",
        "line 6: Amy Evans: the same name as the pupil on line 5",
        "line 7: the name Maximiliano Fernandez-Garcia-Lopez is longer",
        "line 8: Lee Green: the date of birth 01-01-99x is no date"}) {
    EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
  }
  EXPECT_NE(r.out.find("line 5: added Amy Evans"), std::string::npos) << r.out;
  EXPECT_NE(home.read("HOME/-27/CLIST.DAT"), before);
}

TEST_F(ImportClassCommand, AThirtyFifthPupilTakesNone) {
  std::string rows = "Surname,Forename\r\n";
  // The two letters after "Pupil" keep the 33 names distinct (aa to za, then ab to gb), so none is
  // refused as a duplicate. With the two pupils already listed that makes 35.
  for (int i = 0; i < 33; ++i) rows += "Pupil" + std::string(1, static_cast<char>('a' + i % 26)) +
                                       std::string(1, static_cast<char>('a' + i / 26)) + ",Kim\r\n";
  const std::string before = home.read("HOME/-27/CLIST.DAT");
  const Run r = run(rows, {"--year", "27"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("the class would have 35 pupils and a class list holds at most 34: no pupil was taken"),
            std::string::npos)
      << r.err;
  // The limit applies to the import as a whole: the list is not filled up to 34 first.
  EXPECT_EQ(home.read("HOME/-27/CLIST.DAT"), before);

  // One fewer fits.
  rows.erase(rows.rfind("Pupil"));
  EXPECT_EQ(run(rows, {"--year", "27"}).status, 0);
  const std::string full = home.read("HOME/-27/CLIST.DAT");
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 35);  // the first line and 34 pupils
}

TEST_F(ImportClassCommand, FilesThatCannotBeReadChangeNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"no header row", "Bell,Jo,12/03/2019\r\n", "names no surname column and forename column"},
      {"nothing in it", "\r\n\r\n", "it holds no rows"},
      {"a byte-order mark on other bytes", "\xEF\xBB\xBFSurname,Forename\r\nBell,Chlo\xE9\r\n",
       "begins as UTF-8 but is not UTF-8"},
  };
  const std::string before = home.read("HOME/-27/CLIST.DAT");
  for (const Case& c : cases) {
    const Run r = run(c.bytes, {"--year", "27"});
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(home.read("HOME/-27/CLIST.DAT"), before) << c.what;
  }
  // Calls the command directly, since the run helper would first write the file that has to be
  // absent here.
  const Run missing = command(RunImportClassCommand, {(home.c() / "none.csv").string(), "--year", "27"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  EXPECT_EQ(command(RunImportClassCommand, {}).status, 2);
}

}  // namespace
}  // namespace pel
