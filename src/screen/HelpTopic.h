#pragma once
// The help topics of the help file, by what shows them. Every screen,
// prompt and form passes one; Ctrl+H opens the help viewer at it. The help
// file compiler refuses a source that lacks any topic named here, and a
// test holds the shipped file to the same list.

#include <cstdint>
#include <span>

namespace pel {

enum class HelpTopic : uint8_t {
  None = 0,
  MainMenu = 1,
  SetSchoolYear = 2,
  ClassListEdit = 3,
  PhraseListAreaChoice = 4,
  PhraseListEdit = 5,
  ClassListPupilChoice = 6,
  RecordAreas = 7,
  RecordEntryEditor = 8,
  PhraseChoice = 9,
  WordInsertion = 10,
  RecordFilesNone = 11,
  RecordFilesListing = 12,
  MergeQuestion = 13,
  PrinterProblem = 14,
  PrinterOffLine = 15,
  ClassYearGroup = 16,
  ChoiceDialogKeys = 17,
  FieldEditorKeys = 18,
  WordProcessorPath = 19,
  PupilDetails = 20,
  PhraseEntry = 21,
  Attendance = 22,
  NumberCode = 23,
  Sessions = 24,
  OverwriteRecordFile = 25,
  PupilSex = 26,
  DeletePupil = 27,
  DeletePhrase = 28,
  SendToRecordFile = 29,
  ApostropheRule = 30,
  AddPhraseToAll = 31,
  AddPhrasePosition = 32,
  PupilAlreadyListed = 33,
  InvalidWordProcessorDirectory = 34,
  MissingDirectory = 35,
  IllegalPhrase = 36,
  ReinsertDisk = 37,
  StartUpProblems = 38,
  MergeRefused = 39,
  WritingRecordFile = 40,
  CorruptedFile = 41,
  RecordFileExtension = 42,
  PrintClassList = 43,
  PrintPhraseList = 44,
  PrintPupilRecord = 45,
  PrintWordList = 46,
  PrintRecordAreas = 47,
  PrintSubjectDescriptions = 48,
  ReadOnlyFile = 49,
  WriteFailedData = 50,
  WriteFailedRecordFile = 51,
  WriteFailedSettings = 52,
  WriteFailedReference = 53,
  CorrectDate = 54,
  WriteFailedDirectory = 55,
  DescriptionYearGroup = 56,
  PrinterSetup = 57,
  SubjectDescriptionText = 58,
  SubjectDescriptionAreas = 59,
  RecordFormattingStyles = 60,
  CustomStyleSettings = 61,
  FontName = 62,
  DeleteSubjectDescription = 63,
  SectionTitle = 64,
  NoDiskSpace = 65,
  DriveFailedData = 66,
  DriveFailedRecordFile = 67,
  DriveFailedSettings = 68,
  DriveFailedReference = 69,
  MakeStyleActive = 70,
  DriveFailedDirectory = 71,
  SignatureDots = 72,
  DateDots = 73,
  DriveFailedLoading = 74,
  DriveFailedListing = 75,
  SectionStartArea = 76,
  CharacterSet = 77,
  FontSize = 78,
  Indent = 79,
  NameInsertionFrequency = 80,
  PageMargin = 81,
  PrintWithDescriptions = 82,
  RecordFileName = 83,
  CopyFromYearGroup = 85,
  FractionSwitch = 86,
  CapitalisationSwitch = 87,
  CachingSwitch = 88,
  WordListsNotLoaded = 89,
  SignatureTabs = 90,
  ReplaceDescriptionWithCopy = 91,
  CopyDescription = 92,
  CustomiseContentOrStyles = 94,
  DeleteRecordEntry = 95,
  DeleteAttendance = 96,
  RecordOutputFormat = 97,
  OwnWord = 98,
  NoRoomForWord = 99,
  FirstNamesNotLoaded = 100,
  RecordContentOptions = 101,
  AccentCodesWithoutCapitalisation = 102,
  HomeInUse = 103,
};

constexpr int TopicNumber(HelpTopic topic) { return static_cast<int>(topic); }

// Topics worked out from a number the program computes: 42 + the kind of a
// printed listing (43-48), 49 + a disk problem code, the style number
// editor's label codes.
constexpr HelpTopic TopicOfNumber(int number) { return static_cast<HelpTopic>(number); }

// The topics the viewer shows over the screen they explain (it copies
// page 1 back before drawing): the record files listing, printer setup
// and the subject description text.
constexpr bool KeepsScreenBehind(HelpTopic topic) {
  return topic == HelpTopic::RecordFilesListing || topic == HelpTopic::PrinterSetup ||
         topic == HelpTopic::SubjectDescriptionText;
}

// Every topic named above but None, with the screen or question it serves.
// A new topic goes into this table too; tests/help/HelpTopics_test.cpp
// lists the enum in a switch and fails when the table lacks one.
struct HelpTopicUse {
  HelpTopic topic;
  const char* usedBy;
};
std::span<const HelpTopicUse> HelpTopicsUsed();

}  // namespace pel
