/*
 * Holds the rules of the settings in one table, built on first use, and applies them to texts
 * offered as new values. A row is found by its position, which must equal the Setting's number, or
 * by its key in any letter case. The mapping functions take the current value along and hand it
 * back when the new text does not fit. The defaults for settings and record areas are installed
 * from here too, and the starts of the three area groups are checked against each other and the
 * area count.
 */
#include "model/SettingsSchema.h"

#include <algorithm>
#include <array>
#include <cctype>


namespace pel {

namespace {

constexpr std::string_view kProgramOptions = "[Program Options]";
constexpr std::string_view kRecordOptions = "[Record Options]";
constexpr std::string_view kPrinterOptions = "[Printer Options]";

constexpr std::string_view kDefaultFont = "Times New Roman";
constexpr std::string_view kDefaultStyleOptions = "151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525";

// In a word list a Syn stands for the first Canon after it, so the order of the entries carries
// meaning.
RuleWord Syn(std::string text) { return RuleWord{false, std::move(text)}; }
RuleWord Canon(std::string text) { return RuleWord{true, std::move(text)}; }

// The default value is left out of the word list in each row built this way. MapSettingWord
// therefore never produces it from the list; it comes back only as the current value.
SettingSchema Words(std::string_view key, std::string_view value, std::vector<RuleWord> words) {
  SettingSchema s;
  s.key = key;
  s.defaultValue = value;
  s.kind = RuleKind::Words;
  s.words = std::move(words);
  return s;
}

// emptyAllowed is set for the three area group starts, which CheckAreaGroupStarts may clear.
SettingSchema Range(std::string_view key, std::string_view value, int minimum, int maximum, bool emptyAllowed = false) {
  SettingSchema s;
  s.key = key;
  s.defaultValue = value;
  s.kind = RuleKind::Range;
  s.minimum = minimum;
  s.maximum = maximum;
  s.emptyAllowed = emptyAllowed;
  return s;
}

SettingSchema Length(std::string_view key, std::string_view value, int maxLength) {
  SettingSchema s;
  s.key = key;
  s.defaultValue = value;
  s.kind = RuleKind::Length;
  s.maxLength = maxLength;
  return s;
}

// A row with no word list, range or length of its own; MapSettingWord leaves such a setting at its
// current value.
SettingSchema Special(std::string_view key, std::string_view value) {
  SettingSchema s;
  s.key = key;
  s.defaultValue = value;
  s.kind = RuleKind::Special;
  return s;
}

std::vector<RuleWord> ToOn() { return {Syn("-1"), Syn("1"), Syn("Yes"), Syn("True"), Canon("On")}; }
std::vector<RuleWord> ToOff() { return {Syn("0"), Syn("No"), Syn("False"), Canon("Off")}; }
std::vector<RuleWord> ToNo() { return {Syn("0"), Syn("False"), Syn("N"), Canon("No")}; }
std::vector<RuleWord> ToYes() { return {Syn("-1"), Syn("1"), Syn("True"), Syn("Y"), Canon("Yes")}; }

// The rows must stand in the order of the Setting enumeration, because SchemaOf and
// InstallDefaultSettings go by position. A row added or moved here needs the same change there, in
// kSettingCount and in the section limits at the end.
std::vector<SettingSchema> BuildSchema() {
  std::vector<SettingSchema> t;
  t.push_back(Words("RecordEntryRows", "43", {Canon("25"), Canon("50")}));
  t.push_back(Special("PossibleYearGroups", "NR123456"));
  t.push_back(Words("SApostrophe", "'", {Syn("s"), Canon("'s")}));
  t.push_back(Words("ClassListEndFinder", "Off", ToOn()));
  t.push_back(Words("PhraseListEndFinder", "Off", ToOn()));
  t.push_back(Words("FractionCreation", "On", ToOff()));
  t.push_back(Words("NameCapitalisation", "On", ToOff()));
  t.push_back(Words("InternalPhraseListCaching", "On", ToOff()));
  t.push_back(Words("SaveSettingsOnExit", "Yes", ToNo()));
  t.push_back(Special("WordProcessorDirectory", ""));
  t.push_back(Special("RecordFileExtension", "REC"));
  t.push_back(Words("RecordOutputFormat", "ASCII Text",
                    {Syn("A.N.S.I."), Syn("ANSI"), Syn("A.N.S.I. Text"), Canon("ANSI Text"), Syn("Rich"),
                     Canon("Rich Text")}));
  t.push_back(Words("ActiveRichTextStyle", "Default Style",
                    {Syn("1"), Canon("Custom Style 1"), Syn("2"), Canon("Custom Style 2"), Syn("3"),
                     Canon("Custom Style 3"), Syn("4"), Canon("Custom Style 4")}));
  t.push_back(Length("CustomStyle1Font", kDefaultFont, 41));
  t.push_back(Length("CustomStyle1Options", kDefaultStyleOptions, 66));
  t.push_back(Length("CustomStyle2Font", kDefaultFont, 41));
  t.push_back(Length("CustomStyle2Options", kDefaultStyleOptions, 66));
  t.push_back(Length("CustomStyle3Font", kDefaultFont, 41));
  t.push_back(Length("CustomStyle3Options", kDefaultStyleOptions, 66));
  t.push_back(Length("CustomStyle4Font", kDefaultFont, 41));
  t.push_back(Length("CustomStyle4Options", kDefaultStyleOptions, 66));
  t.push_back(Range("NameInsertionFrequency", "3", 1, 10));
  t.push_back(Words("ResetCountEveryParagraph", "Yes", ToNo()));
  // The default starts 1, 9 and 15 fit DefaultAreaNames, where area 9 is Art and area 15 is
  // Religious Education.
  t.push_back(Range("CoreAreasStart", "1", 1, 17, true));
  t.push_back(Words("CoreAreasPageBreak", "No", ToYes()));
  t.push_back(Length("CoreAreasTitle", "Core Subjects", 125));
  t.push_back(Words("ShowCoreAreasTitle", "No", ToYes()));
  t.push_back(Range("FoundationAreasStart", "9", 1, 17, true));
  t.push_back(Words("FoundationAreasPageBreak", "No", ToYes()));
  t.push_back(Length("FoundationAreasTitle", "Foundation Subjects", 125));
  t.push_back(Words("ShowFoundationAreasTitle", "No", ToYes()));
  t.push_back(Range("OtherAreasStart", "15", 1, 17, true));
  t.push_back(Words("OtherAreasPageBreak", "No", ToYes()));
  t.push_back(Length("OtherAreasTitle", "Additional Information", 125));
  t.push_back(Words("ShowOtherAreasTitle", "No", ToYes()));
  t.push_back(Range("SignatureDots", "47", 0, 90));
  t.push_back(Range("DateDots", "27", 0, 45));
  // The key has an apostrophe that the enumeration name lacks, and FindSettingByKey matches the
  // key as written here.
  t.push_back(Range("Teacher'sTabs", "2", 0, 5));
  t.push_back(Range("HeadTeacher'sTabs", "1", 0, 5));
  t.push_back(Range("Parent'sTabs", "2", 0, 5));
  t.push_back(Words("PrinterPort", "LPT1:", {Syn("2"), Syn("LPT2"), Canon("LPT2:"), Syn("3"), Syn("LPT3"), Canon("LPT3:")}));
  t.push_back(Range("PrinterReady", "223", 1, 255));
  t.push_back(Range("PageWidth", "80", 40, 320));
  t.push_back(Length("PrintStyle", "", 40));
  t.push_back(Length("DraftOn", "", 20));
  t.push_back(Length("DraftOff", "", 20));
  // Sections go by position: rows 0-8 are program options, 9-39 record options and 40-45, from
  // PrinterPort on, printer options.
  for (size_t i = 0; i < t.size(); ++i) {
    t[i].section = i < 9 ? kProgramOptions : i < 40 ? kRecordOptions : kPrinterOptions;
  }
  return t;
}

const std::vector<SettingSchema>& Schema() {
  static const std::vector<SettingSchema> kSchema = BuildSchema();
  return kSchema;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because toupper is undefined for a negative char, which accented letters
    // can be.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// An empty start counts as 0, which is no area's number.
int StartValue(const Settings& s, Setting which) {
  const std::string& v = s[which];
  return v.empty() ? 0 : s.number(which);
}

}  // namespace

const SettingSchema& SchemaOf(Setting setting) { return Schema()[static_cast<size_t>(setting)]; }

// When no key matches, setting is left as the caller had it.
bool FindSettingByKey(std::string_view key, Setting& setting) {
  const auto& schema = Schema();
  for (size_t i = 0; i < schema.size(); ++i) {
    if (EqualsIgnoreCase(schema[i].key, key)) {
      setting = static_cast<Setting>(i);
      return true;
    }
  }
  return false;
}

std::string MapSettingWord(std::string_view text, Setting setting, std::string_view current) {
  const SettingSchema& rule = SchemaOf(setting);
  if (rule.kind != RuleKind::Words) return std::string(current);
  const auto& words = rule.words;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!EqualsIgnoreCase(words[i].text, text)) continue;
    // Walks on from the matched word to its canonical form: for PrinterPort "lpt3" matches "LPT3"
    // and gives "LPT3:". A canonical word gives itself, in the spelling of the table.
    for (size_t j = i; j < words.size(); ++j) {
      if (words[j].canonical) return words[j].text;
    }
    break;
  }
  return std::string(current);
}

std::string ApplyYearGroupRule(std::string_view text, std::string_view current) {
  std::string result;
  // Looping over the codes rather than the text puts the result in school order, without repeats
  // or foreign characters: "31r3" gives "R13". A text with no valid code keeps the current value.
  for (char code : std::string_view("NR123456")) {
    const bool present = std::any_of(text.begin(), text.end(), [code](char c) {
      return std::toupper(static_cast<unsigned char>(c)) == static_cast<unsigned char>(code);
    });
    if (present) result += code;
  }
  return result.empty() ? std::string(current) : result;
}

void InstallDefaultSettings(Settings& settings) {
  const auto& schema = Schema();
  for (size_t i = 0; i < schema.size(); ++i) settings.values[i] = std::string(schema[i].defaultValue);
}

void CheckAreaGroupStarts(Settings& s) {
  // All three starts are read before any is cleared, so the tests below do not depend on their
  // order. If all three are 3, the other and foundation starts are cleared and the core start
  // stays.
  const int c = StartValue(s, Setting::CoreAreasStart);
  const int f = StartValue(s, Setting::FoundationAreasStart);
  const int o = StartValue(s, Setting::OtherAreasStart);
  const int n = s.areaCount;
  // On a clash the later group gives way. With 8 areas, the default starts 9 and 15 are both
  // cleared because they lie past the last area. Two empty starts also compare equal, but clearing
  // them again changes nothing.
  if (c == o || f == o || o > n) s[Setting::OtherAreasStart].clear();
  if (c == f || f > n) s[Setting::FoundationAreasStart].clear();
  if (c > n) s[Setting::CoreAreasStart].clear();
}

const std::vector<std::string>& DefaultAreaNames() {
  static const std::vector<std::string> kNames = {
      "Speaking and Listening",
      "Reading",
      "Writing",
      "Experiences to support language development",
      "Maths",
      "Experiences to support mathematical development",
      "Science",
      "Experiences to support scientific development",
      "Art",
      "Geography",
      "History",
      "Music",
      "Physical Education",
      "Technology",
      "Religious Education",
      "General Comment",
  };
  return kNames;
}

// Fills 16 of the 17 slots and sets the count to 16; slot 17 keeps what it held.
void InstallDefaultAreas(Settings& settings) {
  const auto& names = DefaultAreaNames();
  for (size_t i = 0; i < names.size(); ++i) settings.areas[i] = names[i];
  settings.areaCount = static_cast<int>(names.size());
}

}  // namespace pel
