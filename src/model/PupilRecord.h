#pragma once
// The record of one pupil: an entry per record area, the attendance report
// and the record file name (REC2_n.DAT in the school year directory).

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace pel {

constexpr int kEntryItemLength = 9;
constexpr int kMaxEntryItems = 12;

struct RecordEntry {
  int count = 0;      // 0-12 items
  std::string items;  // count items of 9 characters each
  friend bool operator==(const RecordEntry&, const RecordEntry&) = default;
};

struct PupilRecord {
  std::optional<std::pair<int, int>> key;  // (school year, record number) held
  std::array<RecordEntry, 17> entries;     // area 1 is entries[0]
  std::string absences;                    // unauthorised absences, at most 3 digits
  std::string matters;                     // matters of attendance, at most 245 characters
  std::string recordFileName;              // at most 8 characters, no extension
  bool changed = false;
  RecordEntry& entry(int area) { return entries[static_cast<size_t>(area - 1)]; }
  const RecordEntry& entry(int area) const { return entries[static_cast<size_t>(area - 1)]; }
};

}  // namespace pel
