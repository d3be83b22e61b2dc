#include "settings/SchoolNames.h"

#include <vector>

#include "data/FieldLines.h"
#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/FieldEditor.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

std::string Stored(std::string text, int length) {
  ConvertQuotes(text, 1);
  return TrimBlanks(text).substr(0, static_cast<size_t>(length));
}

}  // namespace

std::string SchoolNamesText(const Program& p) {
  std::string teacher = p.settings.teacherName;
  std::string school = p.settings.schoolName;
  ConvertQuotes(teacher, 0);
  ConvertQuotes(school, 0);
  FieldWriter w;
  w.text(teacher).text(school).endLine();
  return w.bytes();
}

bool ApplySchoolNamesText(Program& p, std::string_view bytes) {
  FieldReader r(bytes);
  std::string teacher;
  std::string school;
  if (r.atEnd()) return true;
  if (r.readText(teacher) != FieldStatus::Ok) return false;
  p.settings.teacherName = Stored(teacher, kTeacherNameLength);
  // The file always holds both names: one that ends after the first is cut
  // short.
  if (r.atEnd() || r.readText(school) != FieldStatus::Ok) return false;
  p.settings.schoolName = Stored(school, kSchoolNameLength);
  return true;
}

void ReadSchoolNames(Program& p) {
  std::string bytes;
  const ProbedRead read = ReadProbedFile(p, FileKind::SettingsRead, "", kSchoolNamesFileName, bytes);
  p.settings.namesUnread = read == ProbedRead::CannotRead;
  if (read == ProbedRead::Read && !ApplySchoolNamesText(p, bytes)) {
    // Damaged like any data file: said so, kept as PELNAMES.BAD on D, and
    // the names start empty rather than cut.
    p.settings.namesUnread = !ShowCorruptedFile(p, kSchoolNamesFileName, "");
    p.settings.teacherName.clear();
    p.settings.schoolName.clear();
  }
}

bool WriteSchoolNames(Program& p) {
  if (p.settings.namesUnread) return true;  // the file holds names this run never read: it stays
  return WriteDataFile(p, FileKind::SettingsWrite, "", kSchoolNamesFileName, SchoolNamesText(p));
}

namespace {

// The form itself; true when it was completed (false after Escape).
bool EditSchoolNames(Program& p, std::vector<std::string>& fields) {
  SavedScreen saved(p);
  OpenWindow(p, 8, 68, colour::kBrown);
  const int row = CursorRow(p);  // 11 on a 25-row screen
  PrintAt(p, row, 8, "Type below the teacher's name and the name of the school as");
  PrintAt(p, row + 1, 8, "they are to appear on the records:");
  PrintAt(p, row + 3, 8, "Teacher:");
  PrintAt(p, row + 4, 8, "School:");
  // The form's rows are given as on a 25-row screen; the field editor moves
  // them with the window on taller ones.
  const int formRow = row - FormRowOffset(p);
  const FormField form[] = {
      {.row = formRow + 3, .column = 17, .width = 32, .maxLength = 32, .lastRow = formRow + 3},
      {.row = formRow + 4, .column = 17, .width = 52, .maxLength = 52, .lastRow = formRow + 4},
  };
  return EditField(p, fields, form, HelpTopic::MainMenu);
}

}  // namespace

void SchoolNamesForm(Program& p) {
  std::vector<std::string> fields = {p.settings.teacherName, p.settings.schoolName};
  if (!EditSchoolNames(p, fields)) return;
  const std::string teacher = TrimBlanks(fields[0]).substr(0, kTeacherNameLength);
  const std::string school = TrimBlanks(fields[1]).substr(0, kSchoolNameLength);
  if (teacher == p.settings.teacherName && school == p.settings.schoolName) return;
  p.settings.teacherName = teacher;
  p.settings.schoolName = school;
  p.settings.namesUnread = false;  // both names typed whole
  WriteSchoolNames(p);
}

}  // namespace pel
