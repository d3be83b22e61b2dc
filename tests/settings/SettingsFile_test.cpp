/*
 * Tests the settings file from single lines up to whole files on disk. Lines are applied over
 * installed defaults, so one that is refused leaves the earlier value standing. Area lines fill
 * numbered slots, and CompactAreas then closes the gaps, sets the count and checks the section
 * starts. SettingsFileText gives the exact text that writing must put on disk, and the disk tests
 * compare against it. They also cover the choice between the current and the older file and the
 * two forms of WriteSettingsFile, whose second argument selects the default form.
 */
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/platform/ProgramEnd.h"
#include "settings/RichTextStyles.h"
#include "support/ProgramHarness.h"
#include "support/TempHome.h"

namespace pel {
namespace {

using testing::ProgramHarness;
using testing::TempHome;

// One line and its effect on one setting. Where `before` equals `after`, the line has to be
// ignored or refused; an accepted line needs a different `before`, or the case would pass without
// the line doing anything.
struct LineCase {
  const char* line;
  Setting setting;
  const char* before;
  const char* after;
};

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLineTest, Applies) {
  const LineCase& c = GetParam();
  ProgramHarness h;
  InstallDefaultSettings(h.program.settings);
  // Set after the defaults, which would otherwise overwrite the case's starting value.
  h.program.settings[c.setting] = c.before;
  ApplySettingsLine(h.program, c.line);
  EXPECT_EQ(h.program.settings[c.setting], c.after) << c.line;
}

// Some results worked through: 32847 - 32767 = 80; 80.5 rounds to 80 but 81.5 to 82, the even
// neighbour each time. Text without a number reads as 0, which SignatureDots accepts and
// CoreAreasStart refuses, though a start may be empty. The 47-letter font name is cut to 41, while
// an extension of four letters is refused whole. In a directory a forward slash does not separate
// names, so "my docs/records" runs together and is cut to eight characters. Year groups are put in
// their standard order, R before the digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsLineTest,
    ::testing::Values(
        // Keys in any case, blanks around key and value, comments.
        LineCase{"  pagewidth = 100  ", Setting::PageWidth, "80", "100"},
        LineCase{"PageWidth=120 ; wide paper", Setting::PageWidth, "80", "120"},
        LineCase{"PageWidth=120 \x9D wide", Setting::PageWidth, "80", "120"},
        LineCase{"; PageWidth=120", Setting::PageWidth, "80", "80"},
        LineCase{"[PageWidth=120]", Setting::PageWidth, "80", "80"},  // no such key
        LineCase{"PageWidth 120", Setting::PageWidth, "80", "80"},
        // Numbers: rounding halves to even, modulo 32767, the % rule, ranges.
        LineCase{"PageWidth=32847", Setting::PageWidth, "100", "80"},
        LineCase{"PageWidth=39", Setting::PageWidth, "80", "80"},
        LineCase{"PageWidth=80.5", Setting::PageWidth, "100", "80"},
        LineCase{"PageWidth=81.5", Setting::PageWidth, "80", "82"},
        LineCase{"PageWidth=90%", Setting::PageWidth, "80", "80"},
        LineCase{"PageWidth=+99 columns", Setting::PageWidth, "80", "99"},
        LineCase{"PageWidth=99999999999999999999999999999999999999", Setting::PageWidth, "80", "80"},
        LineCase{"SignatureDots=0", Setting::SignatureDots, "47", "0"},
        LineCase{"SignatureDots=-1", Setting::SignatureDots, "47", "47"},
        LineCase{"SignatureDots=abc", Setting::SignatureDots, "47", "0"},  // no number reads as 0
        LineCase{"Teacher'sTabs=5", Setting::TeachersTabs, "2", "5"},
        LineCase{"CoreAreasStart=", Setting::CoreAreasStart, "1", ""},
        LineCase{"CoreAreasStart=0", Setting::CoreAreasStart, "1", "1"},
        LineCase{"CoreAreasStart=x", Setting::CoreAreasStart, "1", "1"},
        LineCase{"OtherAreasStart=17", Setting::OtherAreasStart, "15", "17"},
        // Length limits; nothing after ";" survives.
        LineCase{"CoreAreasTitle=Maths; English", Setting::CoreAreasTitle, "Core Subjects", "Maths"},
        LineCase{"CustomStyle1Font=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTU", Setting::CustomStyle1Font, "",
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNO"},
        LineCase{"CoreAreasTitle=", Setting::CoreAreasTitle, "Core Subjects", ""},
        // Special rules.
        LineCase{"RecordFileExtension=txt", Setting::RecordFileExtension, "REC", "TXT"},
        LineCase{"RecordFileExtension=TEXT", Setting::RecordFileExtension, "REC", "REC"},
        LineCase{"WordProcessorDirectory=d:/my docs/records", Setting::WordProcessorDirectory, "", "D:\\MYDOCSRE\\"},
        LineCase{"WordProcessorDirectory=records", Setting::WordProcessorDirectory, "", "C:\\RECORDS\\"},
        LineCase{"WordProcessorDirectory=", Setting::WordProcessorDirectory, "C:\\OLD\\", "C:\\OLD\\"},
        LineCase{"PossibleYearGroups=6 5 4 r", Setting::PossibleYearGroups, "NR123456", "R456"},
        // Word rules.
        LineCase{"ClassListEndFinder=off", Setting::ClassListEndFinder, "On", "On"},
        LineCase{"RecordEntryRows=43", Setting::RecordEntryRows, "50", "50"},
        LineCase{"printerport=2", Setting::PrinterPort, "LPT1:", "LPT2:"}));

// The expected value comes from NormalisePrinterCodes itself, so this proves only that reading a
// line applies it, not what the normal form looks like.
TEST(SettingsFile, PrinterCodesAreNormalised) {
  ProgramHarness h;
  InstallDefaultSettings(h.program.settings);
  ApplySettingsLine(h.program, "DraftOn=/27/x/1");
  std::string expected = "/27/x/1";
  NormalisePrinterCodes(expected);
  EXPECT_EQ(h.program.settings[Setting::DraftOn], expected);
}

TEST(SettingsFile, AreaLines) {
  // The number may have a leading zero and must lie from 1 to 17; the key is matched in any case,
  // and a comment after the name is dropped.
  struct Case {
    const char* line;
    int slot;  // 0: no slot changes
    const char* name;
  } cases[] = {
      {"area5 = Science ; our name", 5, "Science"},
      {"AREA05=Music", 5, "Music"},
      {"Area17=Drama", 17, "Drama"},
      {"Area18=Music", 0, ""},
      {"Area0=Music", 0, ""},
      {"Area100=Music", 0, ""},  // the key is too long to be an area line
      {"   corefoundation = 3", 0, ""},
      {"areasstart=3", 0, ""},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    ApplySettingsLine(h.program, c.line);
    // Every slot is examined, so a line that also wrote to a neighbouring slot, or wrote when it
    // should be refused, is caught. The slots start empty because no default areas are installed.
    for (int slot = 1; slot <= kAreaSlots; ++slot) {
      EXPECT_EQ(h.program.settings.area(slot), slot == c.slot ? c.name : "") << c.line << " slot " << slot;
    }
  }
  ProgramHarness h;
  // A name of 60 characters is cut to 55, not refused.
  ApplySettingsLine(h.program, "Area1=" + std::string(60, 'x'));
  EXPECT_EQ(h.program.settings.area(1), std::string(55, 'x'));
}

TEST(SettingsFile, AreasAreCompactedAndStartsChecked) {
  ProgramHarness h;
  InstallDefaultSettings(h.program.settings);
  // The text mixes CR LF, LF alone and CR alone, and each has to end a line. Area9 has an empty
  // name, so it must not count as an area.
  ApplySettingsText(h.program, "[Record Areas]\r\nArea3=Reading\r\nArea7=Maths\nArea9=\rArea3=Writing\r\n");
  CompactAreas(h.program);
  // Slots 3 and 7 move down to 1 and 2 in their old order.
  EXPECT_EQ(h.program.settings.areaCount, 2);
  EXPECT_EQ(h.program.settings.area(1), "Writing");  // the later line wins
  EXPECT_EQ(h.program.settings.area(2), "Maths");
  EXPECT_EQ(h.program.settings.area(3), "");
  // With two areas left, the core start 1 still points at one. The default starts 9 and 15 lie
  // past the end, so they are emptied.
  EXPECT_EQ(h.program.settings[Setting::CoreAreasStart], "1");
  EXPECT_EQ(h.program.settings[Setting::FoundationAreasStart], "");
  EXPECT_EQ(h.program.settings[Setting::OtherAreasStart], "");
}

// The result is a full DOS path in capitals that ends in a backslash, with names cut to eight
// characters and extensions to three. A missing drive becomes C:, and a single letter counts as a
// drive. Characters that a DOS name cannot hold are dropped, as are blanks.
TEST(SettingsFile, NormaliseDirectory) {
  struct Case {
    // Only a name's first inner dot is kept, so "abc.d.e.f" gives ABC.DEF; leading and trailing
    // dots go, and a ".." part disappears altogether. A digit is no drive letter: "1:\x" loses its
    // colon and becomes a directory under C:.
    const char* text;
    const char* expected;
  } cases[] = {
      {"d:/my docs/records", "D:\\MYDOCSRE\\"},
      {"records", "C:\\RECORDS\\"},
      {"", "C:\\"},
      {"a", "A:\\"},
      {"a:", "A:\\"},
      {"e:\\", "E:\\"},
      {"\\work\\", "C:\\WORK\\"},
      {"c:\\..\\reports", "C:\\REPORTS\\"},
      {"c:\\.hidden\\x.", "C:\\HIDDEN\\X\\"},
      {"c:\\a\\\\b", "C:\\A\\B\\"},
      {"c:\\longdirname.text.old\\", "C:\\LONGDIRN.TEX\\"},
      {"c:\\abc.d.e.f", "C:\\ABC.DEF\\"},
      {"c:\\w*o?r<d>s|[x](y),\"z\";+:", "C:\\WORDSXYZ\\"},
      {"1:\\x", "C:\\1\\X\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseDirectory(c.text), c.expected) << c.text;
}

TEST(SettingsFile, WrittenTextOfTheDefaults) {
  ProgramHarness h;
  InstallDefaultSettings(h.program.settings);
  InstallDefaultAreas(h.program.settings);
  // The comparison covers order, blank lines and CR LF ends as well as the values. Settings
  // without a value are still written with their key, and so is the unused slot 17. Section starts
  // are area numbers: FoundationAreasStart=9 points at Area9, Art.
  const std::string expected =
      "; PELMORIN version 2.2 Initialisation File\r\n"
      "\r\n"
      "[Program Options]\r\n"
      "RecordEntryRows=43\r\n"
      "PossibleYearGroups=NR123456\r\n"
      "SApostrophe='\r\n"
      "ClassListEndFinder=Off\r\n"
      "PhraseListEndFinder=Off\r\n"
      "FractionCreation=On\r\n"
      "NameCapitalisation=On\r\n"
      "InternalPhraseListCaching=On\r\n"
      "SaveSettingsOnExit=Yes\r\n"
      "\r\n"
      "[Record Options]\r\n"
      "WordProcessorDirectory=\r\n"
      "RecordFileExtension=REC\r\n"
      "RecordOutputFormat=ASCII Text\r\n"
      "ActiveRichTextStyle=Default Style\r\n"
      "CustomStyle1Font=Times New Roman\r\n"
      "CustomStyle1Options=151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525\r\n"
      "CustomStyle2Font=Times New Roman\r\n"
      "CustomStyle2Options=151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525\r\n"
      "CustomStyle3Font=Times New Roman\r\n"
      "CustomStyle3Options=151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525\r\n"
      "CustomStyle4Font=Times New Roman\r\n"
      "CustomStyle4Options=151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525\r\n"
      "NameInsertionFrequency=3\r\n"
      "ResetCountEveryParagraph=Yes\r\n"
      "CoreAreasStart=1\r\n"
      "CoreAreasPageBreak=No\r\n"
      "CoreAreasTitle=Core Subjects\r\n"
      "ShowCoreAreasTitle=No\r\n"
      "FoundationAreasStart=9\r\n"
      "FoundationAreasPageBreak=No\r\n"
      "FoundationAreasTitle=Foundation Subjects\r\n"
      "ShowFoundationAreasTitle=No\r\n"
      "OtherAreasStart=15\r\n"
      "OtherAreasPageBreak=No\r\n"
      "OtherAreasTitle=Additional Information\r\n"
      "ShowOtherAreasTitle=No\r\n"
      "SignatureDots=47\r\n"
      "DateDots=27\r\n"
      "Teacher'sTabs=2\r\n"
      "HeadTeacher'sTabs=1\r\n"
      "Parent'sTabs=2\r\n"
      "\r\n"
      "[Printer Options]\r\n"
      "PrinterPort=LPT1:\r\n"
      "PrinterReady=223\r\n"
      "PageWidth=80\r\n"
      "PrintStyle=\r\n"
      "DraftOn=\r\n"
      "DraftOff=\r\n"
      "\r\n"
      "[Record Areas]\r\n"
      "Area1=Speaking and Listening\r\n"
      "Area2=Reading\r\n"
      "Area3=Writing\r\n"
      "Area4=Experiences to support language development\r\n"
      "Area5=Maths\r\n"
      "Area6=Experiences to support mathematical development\r\n"
      "Area7=Science\r\n"
      "Area8=Experiences to support scientific development\r\n"
      "Area9=Art\r\n"
      "Area10=Geography\r\n"
      "Area11=History\r\n"
      "Area12=Music\r\n"
      "Area13=Physical Education\r\n"
      "Area14=Technology\r\n"
      "Area15=Religious Education\r\n"
      "Area16=General Comment\r\n"
      "Area17=\r\n";
  EXPECT_EQ(SettingsFileText(h.program), expected);
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  ProgramHarness h;
  Settings& s = h.program.settings;
  InstallDefaultSettings(s);
  InstallDefaultAreas(h.program.settings);
  // The values set here differ from the defaults, so one that was lost on the way would come back
  // as its default and fail the comparison.
  s[Setting::WordProcessorDirectory] = "D:\\RECORDS\\";
  s[Setting::RecordOutputFormat] = "Rich Text";
  s[Setting::ClassListEndFinder] = "On";
  // The empty start has to replace the default 15 when it is read back; taking a blank value as
  // "not given" would lose it.
  s[Setting::OtherAreasStart] = "";
  s[Setting::PageWidth] = "132";
  s.areas[4] = "Mathematics";
  const std::string text = SettingsFileText(h.program);

  ProgramHarness back;
  // Only the settings are installed, not the areas, so the area names compared below can come from
  // the text alone.
  InstallDefaultSettings(back.program.settings);
  ApplySettingsText(back.program, text);
  // Applying the text fills the slots; compacting then settles areaCount, which is 16 because
  // Area17 is blank.
  CompactAreas(back.program);
  EXPECT_EQ(back.program.settings.values, s.values);
  EXPECT_EQ(back.program.settings.areas, s.areas);
  EXPECT_EQ(back.program.settings.areaCount, 16);
}

// Reading and writing the file in a home directory.
class SettingsFileOnDisk : public ::testing::Test {
 protected:
  // Must stay above `home`: members are built in declaration order, and `home` is built from this
  // program's dos.
  ProgramHarness h;
  TempHome home{h.program.dos};
  // No areas are installed here, so a test that needs them adds them itself or reads them from a
  // file.
  void SetUp() override { InstallDefaultSettings(h.program.settings); }
};

TEST_F(SettingsFileOnDisk, BothFilesMissingLeavesDefaultsAndNoAreas) {
  ReadSettingsFile(h.program);
  Settings defaults;
  InstallDefaultSettings(defaults);
  // The section starts keep their default numbers although there are no areas, unlike the two-area
  // case above, where those past the end are emptied.
  EXPECT_EQ(h.program.settings.values, defaults.values);
  EXPECT_EQ(h.program.settings.areaCount, 0);
}

TEST_F(SettingsFileOnDisk, OlderFileIsReadWhenTheCurrentOneIsMissingOrEmpty) {
  home.write("PELMORIN.INI", "PageWidth=100\r\nArea2=Reading\r\n");
  ReadSettingsFile(h.program);
  EXPECT_EQ(h.program.settings[Setting::PageWidth], "100");
  // Area2 is the only area in the file, and compacting makes it the first.
  EXPECT_EQ(h.program.settings.areaCount, 1);

  ProgramHarness again;
  TempHome home2{again.program.dos};
  InstallDefaultSettings(again.program.settings);
  // A current file that exists but is empty counts as missing, so the older one is still read.
  home2.write("PELM_V22.INI", "");
  // The lower-case name has to be found too, as DOS file names ignore case.
  home2.write("pelmorin.ini", "PageWidth=120\r\n");
  ReadSettingsFile(again.program);
  EXPECT_EQ(again.program.settings[Setting::PageWidth], "120");
  EXPECT_TRUE(home2.exists("pelmorin.ini"));  // never changed or deleted
}

TEST_F(SettingsFileOnDisk, CurrentFileWinsOverTheOlderOne) {
  home.write("PELM_V22.INI", "PageWidth=100\r\n");
  home.write("PELMORIN.INI", "PageWidth=120\r\n");
  ReadSettingsFile(h.program);
  // The older file is not merged in: its 120 would show here if it were read after the current
  // one.
  EXPECT_EQ(h.program.settings[Setting::PageWidth], "100");
}

TEST_F(SettingsFileOnDisk, CustomStylesAreCheckedAfterReading) {
  std::string options(kDefaultStyleOptions);
  options.replace(8, 2, "99");  // field 5: a font size of 99
  // Style 2 has one field out of range, style 3 lacks its four margins and style 4 has a font name
  // of blanks only.
  home.write("PELM_V22.INI", "CustomStyle2Options=" + options + "\r\nCustomStyle3Options=" +
                                 std::string(kDefaultStyleOptions.substr(0, 58)) + "\r\nCustomStyle4Font=  \r\n");
  ReadSettingsFile(h.program);
  // Only field 5 was damaged and the font is still the default, so repairing it to 18 gives back
  // the default options exactly.
  EXPECT_EQ(h.program.settings[Setting::CustomStyle2Options], kDefaultStyleOptions);
  EXPECT_EQ(h.program.settings[Setting::CustomStyle3Options], kDefaultStyleOptions);
  EXPECT_EQ(h.program.settings[Setting::CustomStyle4Font], "Times New Roman");
}

TEST_F(SettingsFileOnDisk, WriteReplacesTheFileWithTheListedContent) {
  // The old content is longer than the new text, so any part of it left behind would show in the
  // comparison.
  home.write("PELM_V22.INI", std::string(5000, 'x'));
  InstallDefaultAreas(h.program.settings);
  ASSERT_TRUE(WriteSettingsFile(h.program, false));
  EXPECT_EQ(home.read("PELM_V22.INI"), SettingsFileText(h.program));
  // The window stays on screen.
  EXPECT_NE(h.dump().find("Please wait..."), std::string::npos);
  EXPECT_EQ(h.program.errors.context, 0);
}

TEST_F(SettingsFileOnDisk, AFailedWriteLeavesTheOldFile) {
  home.write("PELM_V22.INI", "PageWidth=100\r\n");
  ::chmod(home.c().c_str(), 0555);  // the directory cannot take a new file
  InstallDefaultAreas(h.program.settings);
  // The guard asks whether to retry; the teacher gives up.
  h.console.keys("A A A");
  // Giving up may come back as a false return or as ProgramEnd. Both count as not written, and
  // starting from true means one of them has to happen.
  bool written = true;
  try {
    written = WriteSettingsFile(h.program, false);
  } catch (const ProgramEnd&) {
    written = false;
  }
  EXPECT_FALSE(written);
  ::chmod(home.c().c_str(), 0755);
  // The old settings must survive whole, neither emptied nor partly overwritten by the failed
  // attempt.
  EXPECT_EQ(home.read("PELM_V22.INI"), "PageWidth=100\r\n");
}

TEST_F(SettingsFileOnDisk, DefaultFormWritesDefaultsAndAreasWithoutAWindow) {
  h.program.settings[Setting::PageWidth] = "100";  // not read in this mode, but whatever is held is written
  InstallDefaultSettings(h.program.settings);
  ASSERT_TRUE(WriteSettingsFile(h.program, true));
  EXPECT_TRUE(h.program.startup.defaultFileWritten);
  // The fixture installs no areas, so the default form must have added the 16 itself before
  // writing.
  EXPECT_EQ(h.program.settings.areaCount, 16);
  EXPECT_EQ(h.dump().find("Please wait..."), std::string::npos);
  EXPECT_EQ(home.read("PELM_V22.INI"), SettingsFileText(h.program));
}

TEST_F(SettingsFileOnDisk, DefaultFormThatCannotWriteEndsTheProgram) {
  h.program.dos.mapDrive('C', "/proc/self");  // nobody can make a file there
  // In the default form a failure ends the program by exception instead of returning false, and no
  // keys are queued because no retry question is expected.
  EXPECT_THROW(WriteSettingsFile(h.program, true), ProgramEnd);
  // The flag may be set only once the file is really written.
  EXPECT_FALSE(h.program.startup.defaultFileWritten);
}

}  // namespace
}  // namespace pel
