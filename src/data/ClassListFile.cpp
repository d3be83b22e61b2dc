#include "data/ClassListFile.h"

#include <algorithm>

#include <utility>
#include <vector>

#include "data/FieldLines.h"
#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

const char kClassListName[] = "CLIST.DAT";

// Longest texts the class list screens are made for; longer ones in a file
// are cut to these.
constexpr size_t kNameLength = 25;
// Surname and first name together, as the pupil details form allows them:
// the class list columns and the dialogs that name a pupil are made for it.
constexpr size_t kNamesLength = 31;
constexpr size_t kSexLength = 1;
constexpr size_t kDateLength = 6;
constexpr size_t kYearGroupLength = 9;  // "Reception"

void Fit(std::string& text, size_t length) {
  if (text.size() > length) text.resize(length);
}

}  // namespace

std::string SchoolYearDirectory(int schoolYear) {
  const int yy = schoolYear % 100;
  return std::string("-") + static_cast<char>('0' + yy / 10) + static_cast<char>('0' + yy % 10) + "\\";
}

void ClearClassList(ClassList& list) {
  for (Pupil& pupil : list.slots) pupil = Pupil{};
  list.nextRecordNumber = 1;
  list.yearGroup.clear();
}

std::string ClassListBytes(const ClassList& list, int schoolYear) {
  FieldWriter out;
  out.number(list.nextRecordNumber).number(list.sessionsOf(schoolYear)).text(list.yearGroup).endLine();
  for (const Pupil& pupil : list.slots) {
    if (pupil.empty()) break;
    std::string surname = pupil.surname;
    std::string firstName = pupil.firstName;
    ConvertQuotes(surname, 0);
    ConvertQuotes(firstName, 0);
    out.number(pupil.recordNumber).text(surname).text(firstName).text(pupil.sex).text(pupil.dateOfBirth).endLine();
  }
  return out.bytes();
}

bool ParseClassList(const std::string& bytes, int schoolYear, ClassList& list) {
  FieldReader in(bytes);
  ClassList read = list;
  ClearClassList(read);
  bool ok = true;
  auto number = [&](int& n) { ok = ok && in.readNumber(n) == FieldStatus::Ok; };
  auto text = [&](std::string& t, size_t length) {
    ok = ok && in.readText(t) == FieldStatus::Ok;
    Fit(t, length);
  };
  int sessions = 0;
  if (!in.atEnd()) {
    number(read.nextRecordNumber);
    number(sessions);
    text(read.yearGroup, kYearGroupLength);
  }
  for (Pupil& pupil : read.slots) {
    if (!ok || in.atEnd()) break;
    number(pupil.recordNumber);
    text(pupil.surname, kNameLength);
    text(pupil.firstName, kNameLength);
    Fit(pupil.firstName, kNamesLength - pupil.surname.size());
    text(pupil.sex, kSexLength);
    text(pupil.dateOfBirth, kDateLength);
    ConvertQuotes(pupil.surname, 1);
    ConvertQuotes(pupil.firstName, 1);
  }
  // A pupil line with an empty surname would end the list in the middle
  // and hide the pupils after it (the list is written up to the first empty
  // slot): such lines are dropped and the rest closed up.
  size_t kept = 0;
  for (Pupil& pupil : read.slots) {
    if (!pupil.empty()) std::swap(read.slots[kept++], pupil);
  }
  for (size_t i = kept; i < read.slots.size(); ++i) read.slots[i] = Pupil{};
  if (!ok) {
    ClearClassList(list);
    if (schoolYear >= 0 && schoolYear <= kLastSchoolYear) list.sessions[static_cast<size_t>(schoolYear)] = 0;
    return false;
  }
  if (schoolYear >= 0 && schoolYear <= kLastSchoolYear) read.sessions[static_cast<size_t>(schoolYear)] = sessions;
  // Record numbers name the pupils' record files: a next number that a
  // damaged file puts at or below one in use would give a new pupil another
  // pupil's record, so it is moved past them. A list we wrote never needs it.
  // The next number stays one the file can hold.
  read.settleNextRecordNumber();
  // For the same reason no two pupils may share a number, and none may
  // have a number below 1: the later pupil of two with one number, and a
  // pupil without a proper number, get the next free one. The list then
  // differs from its file and is marked changed.
  read.changed = false;
  std::vector<int> used;
  for (Pupil& pupil : read.slots) {
    if (pupil.empty()) break;
    if (pupil.recordNumber < 1 || std::find(used.begin(), used.end(), pupil.recordNumber) != used.end()) {
      pupil.recordNumber = 0;  // not in use while a number is found for it
      pupil.recordNumber = read.takeRecordNumber();
      read.changed = true;
    }
    used.push_back(pupil.recordNumber);
  }
  list = read;
  return true;
}

bool LoadClassList(Program& p, int schoolYear) {
  ClassList& list = p.classList;
  if (list.year == schoolYear) return true;
  const std::string directory = SchoolYearDirectory(schoolYear);
  const HeldFile found = LoadHeld(
      p, directory, kClassListName,
      [&] {
        list.year.reset();
        list.changed = false;
      },
      [&](const std::string& bytes) { return ParseClassList(bytes, schoolYear, list); });
  if (found == HeldFile::Unreadable || found == HeldFile::KeptDamaged) return false;
  if (found == HeldFile::Empty) {
    ClearClassList(list);
    if (schoolYear >= 0 && schoolYear <= kLastSchoolYear) list.sessions[static_cast<size_t>(schoolYear)] = 0;
  } else if (found == HeldFile::Discarded) {
    list.changed = false;
  }
  list.year = schoolYear;  // changed stays as the reading left it (renumbered pupils)
  return true;
}

int SessionsInClassListFile(Program& p, int schoolYear) {
  const std::string directory = SchoolYearDirectory(schoolYear);
  if (!p.dos.directoryExists(directory)) return 0;
  std::string bytes;
  if (ReadProbedFile(p, FileKind::DataRead, directory, kClassListName, bytes) != ProbedRead::Read) return 0;
  ClassList list;
  return ParseClassList(bytes, schoolYear, list) ? list.sessionsOf(schoolYear) : 0;
}

void SaveClassList(Program& p, int schoolYear) {
  ClassList& list = p.classList;
  if (!list.changed) return;
  if (list.year && *list.year != schoolYear) return;  // another year's list is never written over this one
  if (WriteDataFile(p, FileKind::DataWrite, SchoolYearDirectory(schoolYear), kClassListName,
                    ClassListBytes(list, schoolYear))) {
    list.changed = false;
  }
}

}  // namespace pel
