#pragma once
// The settings table: 46 settings in fixed order, each held as text, the
// 17 record area name slots with their count, and the two texts printed on
// records. The schema (keys, defaults, value rules) is in SettingsSchema.

#include <array>
#include <string>
#include <string_view>

namespace pel {

enum class Setting : int {
  RecordEntryRows,
  PossibleYearGroups,
  SApostrophe,
  ClassListEndFinder,
  PhraseListEndFinder,
  FractionCreation,
  NameCapitalisation,
  InternalPhraseListCaching,
  SaveSettingsOnExit,
  WordProcessorDirectory,
  RecordFileExtension,
  RecordOutputFormat,
  ActiveRichTextStyle,
  CustomStyle1Font,
  CustomStyle1Options,
  CustomStyle2Font,
  CustomStyle2Options,
  CustomStyle3Font,
  CustomStyle3Options,
  CustomStyle4Font,
  CustomStyle4Options,
  NameInsertionFrequency,
  ResetCountEveryParagraph,
  CoreAreasStart,
  CoreAreasPageBreak,
  CoreAreasTitle,
  ShowCoreAreasTitle,
  FoundationAreasStart,
  FoundationAreasPageBreak,
  FoundationAreasTitle,
  ShowFoundationAreasTitle,
  OtherAreasStart,
  OtherAreasPageBreak,
  OtherAreasTitle,
  ShowOtherAreasTitle,
  SignatureDots,
  DateDots,
  TeachersTabs,
  HeadTeachersTabs,
  ParentsTabs,
  PrinterPort,
  PrinterReady,
  PageWidth,
  PrintStyle,
  DraftOn,
  DraftOff,
};

constexpr int kSettingCount = 46;
constexpr int kAreaSlots = 17;

struct Settings {
  std::array<std::string, kSettingCount> values;
  std::array<std::string, kAreaSlots> areas;  // slot 1 is areas[0]
  int areaCount = 0;
  std::string teacherName;  // at most 32 characters
  std::string schoolName;   // at most 52 characters
  // The settings file, or the names file, is there but could not be read
  // (or was damaged and no copy of it could be kept): what is held is not
  // what the file holds, and the end of the run does not write it over
  // the file. Names the teacher types are written all the same.
  bool fileUnread = false;
  bool namesUnread = false;

  std::string& operator[](Setting s) { return values[static_cast<size_t>(s)]; }
  const std::string& operator[](Setting s) const { return values[static_cast<size_t>(s)]; }
  // Record area name by number 1-17 (empty outside).
  const std::string& area(int number) const;
  // "On"/"Yes" test of a two-state setting.
  bool isOn(Setting s) const;
  // The numeric value of a number setting (0 when empty or not a number).
  int number(Setting s) const;
};

}  // namespace pel
