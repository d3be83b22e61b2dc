// The table of topics in use names every topic of the enum, once.

#include <gtest/gtest.h>

#include <set>

#include "screen/HelpTopic.h"

namespace pel {
namespace {

// True for the numbers the enum names, None aside. The switch has no
// default, so a topic added to the enum and not here fails the build
// (-Wswitch); the test then holds the table to this list.
constexpr bool IsHelpTopic(int number) {
  switch (static_cast<HelpTopic>(number)) {
    // None has a case of its own so that the switch names it without counting it as a topic. A
    // table row holding None is thus reported as not being a topic of the enum.
    case HelpTopic::None:
      return false;
    // The labels down to HomeInUse share a single result. A new topic has to be added both here
    // and to the table: here for the build, there for the test below. Two names with the same
    // number cannot both stand in this list, since duplicate case labels do not compile.
    case HelpTopic::MainMenu:
    case HelpTopic::SetSchoolYear:
    case HelpTopic::ClassListEdit:
    case HelpTopic::PhraseListAreaChoice:
    case HelpTopic::PhraseListEdit:
    case HelpTopic::ClassListPupilChoice:
    case HelpTopic::RecordAreas:
    case HelpTopic::RecordEntryEditor:
    case HelpTopic::PhraseChoice:
    case HelpTopic::WordInsertion:
    case HelpTopic::RecordFilesNone:
    case HelpTopic::RecordFilesListing:
    case HelpTopic::MergeQuestion:
    case HelpTopic::PrinterProblem:
    case HelpTopic::PrinterOffLine:
    case HelpTopic::ClassYearGroup:
    case HelpTopic::ChoiceDialogKeys:
    case HelpTopic::FieldEditorKeys:
    case HelpTopic::WordProcessorPath:
    case HelpTopic::PupilDetails:
    case HelpTopic::PhraseEntry:
    case HelpTopic::Attendance:
    case HelpTopic::NumberCode:
    case HelpTopic::Sessions:
    case HelpTopic::OverwriteRecordFile:
    case HelpTopic::PupilSex:
    case HelpTopic::DeletePupil:
    case HelpTopic::DeletePhrase:
    case HelpTopic::SendToRecordFile:
    case HelpTopic::ApostropheRule:
    case HelpTopic::AddPhraseToAll:
    case HelpTopic::AddPhrasePosition:
    case HelpTopic::PupilAlreadyListed:
    case HelpTopic::InvalidWordProcessorDirectory:
    case HelpTopic::MissingDirectory:
    case HelpTopic::IllegalPhrase:
    case HelpTopic::ReinsertDisk:
    case HelpTopic::StartUpProblems:
    case HelpTopic::MergeRefused:
    case HelpTopic::WritingRecordFile:
    case HelpTopic::CorruptedFile:
    case HelpTopic::RecordFileExtension:
    case HelpTopic::PrintClassList:
    case HelpTopic::PrintPhraseList:
    case HelpTopic::PrintPupilRecord:
    case HelpTopic::PrintWordList:
    case HelpTopic::PrintRecordAreas:
    case HelpTopic::PrintSubjectDescriptions:
    case HelpTopic::ReadOnlyFile:
    case HelpTopic::WriteFailedData:
    case HelpTopic::WriteFailedRecordFile:
    case HelpTopic::WriteFailedSettings:
    case HelpTopic::WriteFailedReference:
    case HelpTopic::CorrectDate:
    case HelpTopic::WriteFailedDirectory:
    case HelpTopic::DescriptionYearGroup:
    case HelpTopic::PrinterSetup:
    case HelpTopic::SubjectDescriptionText:
    case HelpTopic::SubjectDescriptionAreas:
    case HelpTopic::RecordFormattingStyles:
    case HelpTopic::CustomStyleSettings:
    case HelpTopic::FontName:
    case HelpTopic::DeleteSubjectDescription:
    case HelpTopic::SectionTitle:
    case HelpTopic::NoDiskSpace:
    case HelpTopic::DriveFailedData:
    case HelpTopic::DriveFailedRecordFile:
    case HelpTopic::DriveFailedSettings:
    case HelpTopic::DriveFailedReference:
    case HelpTopic::MakeStyleActive:
    case HelpTopic::DriveFailedDirectory:
    case HelpTopic::SignatureDots:
    case HelpTopic::DateDots:
    case HelpTopic::DriveFailedLoading:
    case HelpTopic::DriveFailedListing:
    case HelpTopic::SectionStartArea:
    case HelpTopic::CharacterSet:
    case HelpTopic::FontSize:
    case HelpTopic::Indent:
    case HelpTopic::NameInsertionFrequency:
    case HelpTopic::PageMargin:
    case HelpTopic::PrintWithDescriptions:
    case HelpTopic::RecordFileName:
    case HelpTopic::CopyFromYearGroup:
    case HelpTopic::FractionSwitch:
    case HelpTopic::CapitalisationSwitch:
    case HelpTopic::CachingSwitch:
    case HelpTopic::WordListsNotLoaded:
    case HelpTopic::SignatureTabs:
    case HelpTopic::ReplaceDescriptionWithCopy:
    case HelpTopic::CopyDescription:
    case HelpTopic::CustomiseContentOrStyles:
    case HelpTopic::DeleteRecordEntry:
    case HelpTopic::DeleteAttendance:
    case HelpTopic::RecordOutputFormat:
    case HelpTopic::OwnWord:
    case HelpTopic::NoRoomForWord:
    case HelpTopic::FirstNamesNotLoaded:
    case HelpTopic::RecordContentOptions:
    case HelpTopic::AccentCodesWithoutCapitalisation:
    case HelpTopic::HomeInUse:
      return true;
  }
  // Reached by numbers that match no case, which the loop over 0 to 255 below passes in for the
  // unused ones. The result stands after the switch because a default label would silence the
  // warning the list depends on.
  return false;
}

// The table and the enum are compared in both directions. The first loop finds rows that are not
// topics or come twice, the second finds topics without a row; either loop alone would let the
// other kind of mistake through.
TEST(HelpTopicsUsed, ListsEveryTopicOfTheEnumOnce) {
  // Filled while the table is read and then used by the second loop, so the loops have to run in
  // this order.
  std::set<int> listed;
  for (const HelpTopicUse& use : HelpTopicsUsed()) {
    const int number = TopicNumber(use.topic);
    // The messages below print usedBy, so a null pointer must end the test before they are
    // reached.
    ASSERT_NE(use.usedBy, nullptr) << "topic " << number;
    EXPECT_TRUE(IsHelpTopic(number)) << "topic " << number << " (" << use.usedBy << ") is not a topic of the enum";
    // insert reports false in second when the number is already in the set, which shows a repeated
    // row without a separate search.
    EXPECT_TRUE(listed.insert(number).second) << "topic " << number << " is listed twice";
  }
  // 255 is the highest topic number the help source accepts, so both ends belong to the range.
  // Going through the numbers stands in for listing the enum, which C++ cannot do by itself.
  for (int number = 0; number <= 255; ++number) {
    // Unused numbers are passed over, as the enum may have gaps.
    if (IsHelpTopic(number)) {
      EXPECT_TRUE(listed.contains(number)) << "topic " << number << " is missing from the table";
    }
  }
}

}  // namespace
}  // namespace pel
