#include "data/PupilRecordFile.h"

#include <algorithm>
#include <string_view>

#include "data/ClassListFile.h"
#include "data/FieldLines.h"
#include "data/FileGuard.h"
#include "model/ClassList.h"
#include "program/Program.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr size_t kMattersLength = 245;
constexpr size_t kAbsencesLength = 3;
constexpr size_t kRecordFileNameLength = 8;

int Areas(int areaCount) { return std::clamp(areaCount, 0, kAreaSlots); }

void Fit(std::string& text, size_t length) {
  if (text.size() > length) text.resize(length);
}

// Whether the next field from `pos` (past blanks and line ends) is a
// number rather than a quoted text.
bool NextFieldIsNumber(std::string_view bytes, size_t pos) {
  while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n')) {
    ++pos;
  }
  return pos < bytes.size() && bytes[pos] != '"';
}

}  // namespace

std::string PupilRecordFileName(int recordNumber) { return "REC2_" + NumberText(recordNumber) + ".DAT"; }

std::string DefaultRecordFileName(const std::string& surname, int recordNumber) {
  std::string name = NameSortKey(surname, "").substr(0, 6);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + std::to_string(recordNumber);
}

void ClearPupilRecord(PupilRecord& record) {
  for (RecordEntry& entry : record.entries) entry = RecordEntry{};
  record.absences.clear();
  record.matters.clear();
  record.recordFileName.clear();
}

std::string PupilRecordBytes(const PupilRecord& record, int areaCount) {
  FieldWriter out;
  for (int area = 1; area <= Areas(areaCount); ++area) {
    const RecordEntry& entry = record.entry(area);
    out.number(entry.count).text(entry.items).endLine();
  }
  std::string matters = record.matters;
  ConvertQuotes(matters, 0);
  out.text(matters).text(record.absences).endLine();
  out.text(record.recordFileName).endLine();
  return out.bytes();
}

bool ParsePupilRecord(const std::string& bytes, int areaCount, PupilRecord& record) {
  FieldReader in(bytes);
  PupilRecord read = record;
  ClearPupilRecord(read);
  bool ok = true;
  // The file has one line per record area as there were when it was
  // written, which need not be as many as there are now. Area lines start
  // with their item count, the attendance line with a text: the areas are
  // read up to the first line that starts with a text, areas the file lacks
  // stay empty and lines beyond the areas there are now are passed over.
  for (int area = 1; ok && !in.atEnd() && NextFieldIsNumber(bytes, in.position()); ++area) {
    RecordEntry entry;
    ok = in.readNumber(entry.count) == FieldStatus::Ok && in.readText(entry.items) == FieldStatus::Ok &&
         entry.count >= 0 && entry.count <= kMaxEntryItems &&
         entry.items.size() == static_cast<size_t>(entry.count) * kEntryItemLength;
    if (ok && area <= Areas(areaCount)) read.entry(area) = entry;
  }
  if (ok && !in.atEnd()) {
    ok = in.readText(read.matters) == FieldStatus::Ok && in.readText(read.absences) == FieldStatus::Ok;
    Fit(read.matters, kMattersLength);
    Fit(read.absences, kAbsencesLength);
    ConvertQuotes(read.matters, 1);
  }
  if (ok && !in.atEnd()) {
    ok = in.readText(read.recordFileName) == FieldStatus::Ok;
    Fit(read.recordFileName, kRecordFileNameLength);
  }
  if (!ok) {
    ClearPupilRecord(record);
    return false;
  }
  read.key = record.key;
  read.changed = record.changed;
  record = read;
  return true;
}

bool LoadPupilRecord(Program& p, int slot, int schoolYear) {
  PupilRecord& record = p.record;
  const Pupil& pupil = p.classList.slot(slot);
  const std::pair<int, int> key{schoolYear, pupil.recordNumber};
  if (record.key == key) return true;
  const std::string directory = SchoolYearDirectory(schoolYear);
  const std::string name = PupilRecordFileName(pupil.recordNumber);
  const HeldFile found = LoadHeld(
      p, directory, name,
      [&] {
        record.key.reset();
        record.changed = false;
      },
      [&](const std::string& bytes) { return ParsePupilRecord(bytes, p.settings.areaCount, record); });
  if (found == HeldFile::Unreadable || found == HeldFile::KeptDamaged) return false;
  if (found == HeldFile::Empty) ClearPupilRecord(record);
  if (record.recordFileName.empty()) {
    record.recordFileName = DefaultRecordFileName(pupil.surname, pupil.recordNumber);
    record.changed = true;  // so that a record file is written when the pupil is left
  } else {
    record.changed = false;
  }
  record.key = key;
  return true;
}

namespace {

void WritePupilRecord(Program& p, int schoolYear, int recordNumber) {
  PupilRecord& record = p.record;
  if (!record.changed) return;
  // Another pupil's record is never written over this one.
  if (record.key && *record.key != std::pair<int, int>{schoolYear, recordNumber}) return;
  if (WriteDataFile(p, FileKind::DataWrite, SchoolYearDirectory(schoolYear), PupilRecordFileName(recordNumber),
                    PupilRecordBytes(record, p.settings.areaCount))) {
    record.changed = false;
  }
}

}  // namespace

void SavePupilRecord(Program& p, int slot, int schoolYear) {
  WritePupilRecord(p, schoolYear, p.classList.slot(slot).recordNumber);
}

void SaveHeldPupilRecord(Program& p) {
  if (p.record.key) WritePupilRecord(p, p.record.key->first, p.record.key->second);
}

}  // namespace pel
