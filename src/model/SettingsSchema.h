#pragma once
// The built-in schema of the 46 settings: each setting's file key, its
// default and the rule that decides which texts it accepts; the word-list
// rule itself (MapSettingWord), the area group invariant and the default
// record areas.

#include <string>
#include <string_view>
#include <vector>

#include "model/Settings.h"

namespace pel {

enum class RuleKind {
  Words,    // a list of synonyms and canonical words
  Range,    // a number between a minimum and a maximum
  Length,   // at most n characters
  Special,  // PossibleYearGroups, WordProcessorDirectory, RecordFileExtension
};

// One entry of a word rule: a synonym stands for the next canonical word
// that follows it in the list.
struct RuleWord {
  bool canonical = false;
  std::string text;
};

struct SettingSchema {
  std::string_view key;           // as written in the settings file
  std::string_view defaultValue;
  RuleKind kind = RuleKind::Special;
  std::vector<RuleWord> words;    // Words
  int minimum = 0;                // Range
  int maximum = 0;                // Range
  bool emptyAllowed = false;      // Range: the three area group starts
  int maxLength = 0;              // Length
  std::string_view section;       // heading it is written under
};

// The schema entry of a setting.
const SettingSchema& SchemaOf(Setting setting);
// The setting whose key equals `key` ignoring case, or false.
bool FindSettingByKey(std::string_view key, Setting& setting);

// Applies `text` to a word-rule setting: the first list entry equal to the
// text ignoring case gives its canonical word (a synonym gives the next
// canonical word after it); no match leaves `current`. Settings that have
// no word rule return `current`.
std::string MapSettingWord(std::string_view text, Setting setting, std::string_view current);

// The year group letter rule: N, R, 1-6 in that order, each kept when it
// occurs in the upper-cased text; an empty result keeps `current`.
std::string ApplyYearGroupRule(std::string_view text, std::string_view current);

// Every setting back to its built-in default (areas untouched).
void InstallDefaultSettings(Settings& settings);

// Keeps the three area group starts within 1..area count and distinct,
// core over foundation over other.
void CheckAreaGroupStarts(Settings& s);

// The 16 default record areas as areas 1-16; slot 17 keeps its text but is
// no longer in use.
void InstallDefaultAreas(Settings& settings);

// The default record area names in order.
const std::vector<std::string>& DefaultAreaNames();

}  // namespace pel
