/*
 * Moves one year group's subject descriptions between the set in p.descriptions and that group's
 * file in the phrase directory. SubjectDescriptionBytes and ParseSubjectDescriptions convert
 * between texts and bytes; the load and save functions put them to work on files. The set's
 * yearGroup says whose texts are held: a matching name makes a load return at once, and a save
 * refuses another group's set. A successful load resets the changed mark, so edits have to be
 * saved before another group is loaded.
 */
#include "data/SubjectDescriptionFile.h"

#include <algorithm>

#include "data/FieldLines.h"
#include "data/FileGuard.h"
#include "program/Program.h"

namespace pel {

namespace {

const char kPhraseDirectory[] = "PHRASES\\";
constexpr size_t kDescriptionLength = 720;

// Bounds the configured count by the array size, so area - 1 stays a valid index in the loops
// below.
int Areas(int areaCount) { return std::clamp(areaCount, 0, kAreaSlots); }

}  // namespace

std::string SubjectDescriptionFileName(const std::string& yearGroup) {
  std::string code;
  if (yearGroup == "Nursery") {
    code = "NY";
  } else if (yearGroup == "Reception") {
    code = "RN";
  } else if (yearGroup.size() == 6 && yearGroup.compare(0, 5, "Year ") == 0 && yearGroup[5] >= '1' &&
             yearGroup[5] <= '6') {
    code = std::string("Y") + yearGroup[5];
  }
  return "DESCRP" + code + ".DAT";
}

void ClearSubjectDescriptions(SubjectDescriptions& set) {
  for (std::string& text : set.text) text.clear();
}

std::string SubjectDescriptionBytes(const SubjectDescriptions& set, int areaCount) {
  const int areas = Areas(areaCount);
  // Starting from 1 means a set without texts still writes the line of area 1. With texts in areas
  // 2 and 5 only, last becomes 5, and areas 1, 3 and 4 go out as blank fields so that the later
  // texts keep their places.
  int last = std::min(1, areas);
  for (int area = 1; area <= areas; ++area) {
    if (!set.text[static_cast<size_t>(area - 1)].empty()) last = area;
  }
  FieldWriter out;
  for (int area = 1; area <= last; ++area) {
    std::string text = set.text[static_cast<size_t>(area - 1)];
    ConvertQuotes(text, 0);
    out.text(text).endLine();
  }
  return out.bytes();
}

bool ParseSubjectDescriptions(const std::string& bytes, int areaCount, SubjectDescriptions& set) {
  FieldReader in(bytes);
  // Fields gather here and replace the set's texts only after the loop, so areas beyond the end of
  // a shorter file come out empty instead of keeping old texts.
  std::array<std::string, kAreaSlots> read;
  for (int area = 1; area <= Areas(areaCount); ++area) {
    if (in.atEnd()) break;
    std::string& text = read[static_cast<size_t>(area - 1)];
    if (in.readText(text) != FieldStatus::Ok) {
      ClearSubjectDescriptions(set);
      return false;
    }
    if (text.size() > kDescriptionLength) text.resize(kDescriptionLength);
    ConvertQuotes(text, 1);
  }
  set.text = std::move(read);
  return true;
}

bool LoadSubjectDescriptions(Program& p, const std::string& yearGroup) {
  SubjectDescriptions& set = p.descriptions;
  if (set.yearGroup == yearGroup) return true;
  const std::string name = SubjectDescriptionFileName(yearGroup);
  const HeldFile found = LoadHeld(
      p, kPhraseDirectory, name,
      [&] {
        // Without a year group the set no longer passes for the one held before, whatever becomes
        // of its texts.
        set.yearGroup.clear();
        set.changed = false;
      },
      [&](const std::string& bytes) { return ParseSubjectDescriptions(bytes, p.settings.areaCount, set); });
  if (found == HeldFile::Unreadable || found == HeldFile::KeptDamaged) return false;
  if (found == HeldFile::Empty) ClearSubjectDescriptions(set);
  set.yearGroup = yearGroup;
  set.changed = false;
  return true;
}

bool SubjectDescriptionsOf(Program& p, const std::string& yearGroup, SubjectDescriptions& set) {
  if (p.descriptions.yearGroup == yearGroup) {
    set = p.descriptions;  // the set in memory may be newer than its file
    return true;
  }
  set = SubjectDescriptions{};
  const std::string name = SubjectDescriptionFileName(yearGroup);
  std::string bytes;
  if (!ReadDataFile(p, kPhraseDirectory, name, bytes)) return false;
  // A failed parse has already cleared the texts, so if ShowCorruptedFile returns true the caller
  // receives an empty set under this year group's name.
  if (bytes.empty()) {
    ClearSubjectDescriptions(set);
  } else if (!ParseSubjectDescriptions(bytes, p.settings.areaCount, set) &&
             !ShowCorruptedFile(p, name, kPhraseDirectory)) {
    return false;
  }
  set.yearGroup = yearGroup;
  return true;
}

void SaveSubjectDescriptions(Program& p, const std::string& yearGroup) {
  SubjectDescriptions& set = p.descriptions;
  if (!set.changed) return;
  // Another year group's set is never written over this one.
  if (!set.yearGroup.empty() && set.yearGroup != yearGroup) return;
  // The mark is dropped only after a successful write, so a later save tries again.
  if (WriteDataFile(p, FileKind::DataWrite, kPhraseDirectory, SubjectDescriptionFileName(yearGroup),
                    SubjectDescriptionBytes(set, p.settings.areaCount))) {
    set.changed = false;
  }
}

}  // namespace pel
