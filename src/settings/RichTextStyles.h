#pragma once
// The four custom rich-text styles as the settings hold them: a font name
// and a packed options text of 33 two-character fields. Here they are
// repaired after reading, and a style file of the older release is taken
// over once.

#include <string>
#include <string_view>

namespace pel {

struct Program;

inline constexpr std::string_view kDefaultFontName = "Times New Roman";
inline constexpr std::string_view kDefaultStyleOptions =
    "151 0 2 182 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525";
inline constexpr std::string_view kStyleOptionMinima =
    "1 1 0 1 6 1 1 1 6 1 6 1 6 1 1 1 6 1 0 1 6 1 1 1 6 1 1 1 6 10101010";
inline constexpr std::string_view kStyleOptionMaxima =
    "416 154 724 4 4 724 724 724 4 4 724 994 724 2 4 724 2 4 7260606060";
constexpr int kStyleFields = 33;

// The fields of an options text, 1-33 in order; each but the first is the
// style tree's item of the same number.
enum class StyleOption : int {
  FontNameLength = 1,
  FontFamily,
  CharacterSet,
  SchoolFormatting,  // the school name and year
  SchoolSize,
  SchoolAlignment,
  SchoolUnderlining,
  HeadingsFormatting,  // the personal details headings
  HeadingsSize,
  DetailsFormatting,  // the personal details
  DetailsSize,
  SectionFormatting,  // the record section headings
  SectionSize,
  SectionAlignment,
  SectionUnderlining,
  AreaTitleFormatting,  // the record area titles
  AreaTitleSize,
  AreaTitleUnderlining,
  AreaTitleIndent,
  DescriptionFormatting,  // the subject descriptions
  DescriptionSize,
  DescriptionAlignment,
  DescriptionTextFlow,
  EntryFormatting,  // the record entries
  EntrySize,
  EntryAlignment,
  EntryTextFlow,
  SignatureFormatting,  // the signature spaces
  SignatureSize,
  LeftMargin,  // the page margins
  RightMargin,
  TopMargin,
  BottomMargin,
};
static_assert(static_cast<int>(StyleOption::BottomMargin) == kStyleFields);

// The number in field k (1-33) of an options text; a missing field is 0.
int StyleField(std::string_view options, int field);

// Cleans the font name (letters, digits, blanks and - ( ) * + only; the
// default name when nothing is left) and rebuilds the options text: field
// 1 the name's length, any field outside its range the default's field.
void CheckCustomStyle(std::string& fontName, std::string& options);
// The check for custom styles 1-4 of the settings.
void CheckCustomStyles(Program& p);

// Takes over RICHTEXT.STY of the older release, if the home directory has
// one, into the four custom styles and deletes it.
void ImportStyleFile(Program& p);
// The four styles of an old style file's bytes (at most 264 are used):
// font names and options texts as the settings hold them, before repair.
struct ImportedStyle {
  std::string fontName;
  std::string options;
};
void ParseStyleFile(std::string_view bytes, ImportedStyle (&styles)[4]);

}  // namespace pel
