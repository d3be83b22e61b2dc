/*
 * Turns the bytes of a CSV file into pupils and merges them into the class list, in two steps.
 * ReadClassImport settles the encoding, finds the columns by their headings and checks each row; a
 * fault of the whole file goes into the import's problem, a fault of one row into that row's.
 * AddImportedPupils then takes the rows without a problem, working on a copy of the class list
 * that replaces the real one only if everybody fits. Text stays UTF-8 until a name is accepted
 * into code page 437, and goes back to UTF-8 for messages.
 */
#include "classlist/ClassListImport.h"

#include <algorithm>
#include <array>
#include <map>

#include "classlist/NameFormatting.h"
#include "data/CsvTable.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/FieldChecks.h"
#include "screen/Text.h"
#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TextConversion.h"

namespace pel {

namespace {

// The pupil details form's limits on the names.
constexpr size_t kNameLength = 25;
// A further limit on the pair: 25 and 6 characters fit, 25 and 7 do not, though each name alone
// would.
constexpr size_t kNamesTogether = 31;
// The years six digits ddmmyy hold: 80-99 are read as 19yy, 00-79 as 20yy.
constexpr int kFirstBirthYear = 1980;
constexpr int kLastBirthYear = 2079;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty text and plain ASCII both pass, so such files are reported as UTF-8.
bool IsUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    char32_t cp = 0;
    const int length = DecodeUtf8(text.substr(at), cp);
    if (length <= 0) return false;
    at += static_cast<size_t>(length);
  }
  return true;
}

// A column heading folded for comparison: letters lowered, digits kept,
// everything else dropped ("Date of Birth" and "DATE_OF_BIRTH" both give
// dateofbirth).
std::string HeadingKey(std::string_view heading) {
  std::string key;
  for (const char c : heading) {
    const char lowered = LowerLetter(c);
    if ((lowered >= 'a' && lowered <= 'z') || (lowered >= '0' && lowered <= '9')) key += lowered;
  }
  return key;
}

// The headings that name each field, the preferred first: a pupil's field
// comes from the first of its columns that holds something.
enum class Field { Surname, FirstName, DateOfBirth, Sex, Count };
// The lists stand in the order of Field, which indexes them, and each heading must be written as
// HeadingKey folds it or it will not match.
const std::array<std::vector<std::string_view>, static_cast<size_t>(Field::Count)> kHeadings = {{
    {"preferredsurname", "surname", "lastname", "familyname", "legalsurname"},
    {"preferredforename", "preferredname", "preferredfirstname", "forename", "firstname", "givenname",
     "legalforename"},
    {"dateofbirth", "dob", "birthdate"},
    {"gender", "sex"},
}};

// For each field, the columns that name it in the order of preference.
using ColumnsOfFields = std::array<std::vector<size_t>, static_cast<size_t>(Field::Count)>;

// Looping over the wanted headings outside the file's columns puts preference before file order:
// Surname, Legal Surname, Preferred Surname gives columns 2, 0, 1. A heading that appears twice
// gives both columns.
ColumnsOfFields FindColumns(const std::vector<std::string>& header) {
  ColumnsOfFields columns;
  for (size_t f = 0; f < columns.size(); ++f) {
    for (const std::string_view wanted : kHeadings[f]) {
      for (size_t c = 0; c < header.size(); ++c) {
        if (HeadingKey(header[c]) == wanted) columns[f].push_back(c);
      }
    }
  }
  return columns;
}

// A blank preferred forename falls through to the next column, and a row shorter than the header
// counts as blank there. The text comes back untrimmed.
std::string FieldOf(const CsvRow& row, const ColumnsOfFields& columns, Field field) {
  for (const size_t c : columns[static_cast<size_t>(field)]) {
    if (c < row.fields.size() && !TrimBlanks(row.fields[c]).empty()) return row.fields[c];
  }
  return {};
}

// The digits of a date part: 1 to `most` of them.
int DatePart(std::string_view text, size_t most) {
  // -1 marks a part that is no number. The length limit also keeps std::stoi within range.
  if (text.empty() || text.size() > most) return -1;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::stoi(std::string(text));
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// A name from the file in code page 437, tidied as the form tidies it;
// false with the problem when it holds a character the code page lacks.
bool NameFromFile(std::string_view utf8, std::string& name, std::string& problem) {
  char32_t missing = 0;
  if (!Utf8ToCp437Text(utf8, name, missing)) {
    std::string shown;
    AppendUtf8(shown, missing);
    problem = "the name " + std::string(utf8) + " holds " + shown + ", which the program cannot show";
    return false;
  }
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) {
    problem = "the name " + std::string(utf8) + " holds a line break or another control character";
    return false;
  }
  SqueezeBlanks(name, 1);
  name = TrimBlanks(name);
  return true;
}

void ReadPupil(Program& p, const CsvRow& row, const ColumnsOfFields& columns, ImportedPupil& out) {
  std::string surname;
  std::string firstName;
  if (!NameFromFile(FieldOf(row, columns, Field::Surname), surname, out.problem) ||
      !NameFromFile(FieldOf(row, columns, Field::FirstName), firstName, out.problem)) {
    return;
  }
  if (surname.empty()) {
    out.problem = "there is no surname";
    return;
  }
  if (p.settings.isOn(Setting::NameCapitalisation)) FormatPupilName(p, surname, firstName);
  // Measured after capitalisation and in code page 437, where a byte is a character, so the limits
  // apply to the text that would be stored.
  if (surname.size() > kNameLength || firstName.size() > kNameLength ||
      surname.size() + firstName.size() > kNamesTogether) {
    out.problem = "the name " + Cp437TextToUtf8(firstName + " " + surname) +
                  " is longer than a class list holds (25 characters a name, 31 together)";
    return;
  }
  // Set before the date is checked, so a row refused for its date still carries its names.
  out.pupil.surname = surname;
  out.pupil.firstName = firstName;
  const std::string born = TrimBlanks(FieldOf(row, columns, Field::DateOfBirth));
  std::string dateOfBirth;
  if (!born.empty()) {
    dateOfBirth = ImportedDateOfBirth(born);
    if (dateOfBirth.empty() || CheckDate(p, dateOfBirth, true) != 0) {
      out.problem = "the date of birth " + born +
                    " is no date the class list can hold (dd/mm/yyyy, yyyy-mm-dd or dd-mm-yy, 1980-2079, not in "
                    "the future)";
      return;
    }
  }
  // Record number 0 is a placeholder until AddImportedPupils gives out a real one. A sex that is
  // not recognised is left empty and does not refuse the row.
  out.pupil = Pupil{0, surname, firstName, ImportedSex(TrimBlanks(FieldOf(row, columns, Field::Sex))), dateOfBirth};
}

std::string ShownDate(const std::string& ddmmyy) {
  if (ddmmyy.size() != 6) return "no date of birth";
  return "born " + ddmmyy.substr(0, 2) + "/" + ddmmyy.substr(2, 2) + "/" + ddmmyy.substr(4, 2);
}

}  // namespace

std::string ImportedDateOfBirth(std::string_view text) {
  // A time after the date ("12/03/2019 00:00:00") is left out.
  text = text.substr(0, text.find(' '));
  int day = -1;
  int month = -1;
  int year = -1;
  const size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) return {};
  const char separator = text[first];
  const size_t second = text.find(separator, first + 1);
  // Exactly two separators of the same kind are needed: 12-03/2019 is refused.
  if (second == std::string_view::npos || text.find_first_of("/-", second + 1) != std::string_view::npos) return {};
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view c = text.substr(second + 1);
  // The separator and the width of the year decide the order of the parts. A form that matches no
  // branch, such as 03/12/19, leaves the parts at -1 and is refused below.
  if (separator == '/' && c.size() == 4) {  // dd/mm/yyyy
    day = DatePart(a, 2);
    month = DatePart(b, 2);
    year = DatePart(c, 4);
  } else if (separator == '-' && a.size() == 4) {  // yyyy-mm-dd
    year = DatePart(a, 4);
    month = DatePart(b, 2);
    day = DatePart(c, 2);
  } else if (separator == '-' && c.size() == 2) {  // dd-mm-yy
    day = DatePart(a, 2);
    month = DatePart(b, 2);
    const int yy = DatePart(c, 2);
    if (yy >= 0) year = yy >= kFirstBirthYear % 100 ? 1900 + yy : 2000 + yy;
  }
  // Day and month have no upper bound here: 31/02/2010 gives 310210, and ReadPupil puts the result
  // through CheckDate.
  if (day < 1 || month < 1 || year < kFirstBirthYear || year > kLastBirthYear) return {};
  return TwoDigits(day) + TwoDigits(month) + TwoDigits(year % 100);
}

std::string ImportedSex(std::string_view text) {
  const std::string key = LowerLetters(text);
  if (key == "m" || key == "male") return "M";
  if (key == "f" || key == "female") return "F";
  return {};
}

ClassImport ReadClassImport(Program& p, std::string_view bytes) {
  ClassImport import;
  std::string text;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    import.encoding = "UTF-8 with a byte-order mark";
    text = bytes.substr(kByteOrderMark.size());
    // The mark declares UTF-8, so bad bytes are an error here, while a file without the mark falls
    // back to Windows-1252.
    if (!IsUtf8(text)) {
      import.problem = "it begins as UTF-8 but is not UTF-8 text";
      return import;
    }
  } else if (IsUtf8(bytes)) {
    import.encoding = "UTF-8";
    text = bytes;
  } else {
    import.encoding = "Windows-1252";
    text = Windows1252ToUtf8(bytes);
  }
  const CsvTable table = ReadCsvTable(text);
  if (!table.problem.empty()) {
    import.problem = "it cannot be read as CSV: " + table.problem;
    return import;
  }
  if (table.rows.empty()) {
    import.problem = "it holds no rows";
    return import;
  }
  const ColumnsOfFields columns = FindColumns(table.rows[0].fields);
  // Dates of birth and sexes may be missing altogether; those fields then stay empty.
  if (columns[static_cast<size_t>(Field::Surname)].empty() || columns[static_cast<size_t>(Field::FirstName)].empty()) {
    import.problem = "its first row (line " + std::to_string(table.rows[0].line) +
                     ") names no surname column and forename column: the file needs a header row such as "
                     "Surname,Forename,Date of Birth,Gender";
    return import;
  }
  for (size_t r = 1; r < table.rows.size(); ++r) {
    ImportedPupil pupil;
    pupil.line = table.rows[r].line;
    ReadPupil(p, table.rows[r], columns, pupil);
    import.pupils.push_back(std::move(pupil));
  }
  return import;
}

std::string AddImportedPupils(Program& p, ClassImport& import) {
  ClassList list = p.classList;
  std::map<std::string, int> lineOfName;  // the rows of the file taken so far, by name key
  int added = 0;
  for (ImportedPupil& row : import.pupils) {
    if (!row.problem.empty()) continue;
    const Pupil& pupil = row.pupil;
    const std::string key = NameSortKey(pupil.surname, pupil.firstName);
    // Looked up before the class list, because earlier rows are already in the copy and a repeat
    // would be reported as a listed pupil.
    if (const auto same = lineOfName.find(key); same != lineOfName.end()) {
      row.problem = "the same name as the pupil on line " + std::to_string(same->second);
      continue;
    }
    if (const int slot = SlotWithSameName(list, pupil.surname, pupil.firstName); slot != 0) {
      const Pupil& listed = list.slot(slot);
      // Two missing dates count as equal too, so the row is passed over without a problem.
      if (listed.dateOfBirth == pupil.dateOfBirth) {
        row.alreadyListed = true;
      } else {
        row.problem = Cp437TextToUtf8(listed.firstName + " " + listed.surname) + " is on the class list already, " +
                      ShownDate(listed.dateOfBirth) + ", and this row has " + ShownDate(pupil.dateOfBirth);
      }
      continue;
    }
    lineOfName[key] = row.line;
    // With 30 of 34 slots taken and 6 new pupils, 4 are stored and 2 merely counted, so the
    // message can say 36.
    if (PupilCount(list) == kClassSlots) {
      ++added;  // counted, for the message, but not stored
      continue;
    }
    Pupil stored = pupil;
    // Numbers come from the copy, so a refused import uses none up.
    stored.recordNumber = list.nextRecordNumber++;
    InsertInOrder(list, stored);
    row.added = true;
    ++added;
  }
  // Counts the untouched original, as the copy already contains the stored rows.
  const int total = PupilCount(p.classList) + added;
  if (total > kClassSlots) {
    for (ImportedPupil& row : import.pupils) row.added = false;
    return "the class would have " + std::to_string(total) + " pupils and a class list holds at most " +
           std::to_string(kClassSlots) + ": no pupil was taken";
  }
  // With nobody new, the list is not marked as changed.
  if (added > 0) {
    list.changed = true;
    p.classList = list;
  }
  return {};
}

}  // namespace pel
