#pragma once
// The class list of one school year: up to 34 pupils, kept in the file
// CLIST.DAT of that year's directory.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

constexpr int kClassSlots = 34;
// School year numbers run from 93 (1992-93) to 179 (2078-79).
constexpr int kFirstSchoolYear = 93;
constexpr int kLastSchoolYear = 179;

struct Pupil {
  int recordNumber = 0;  // names REC2_n.DAT; 0 in an empty slot
  std::string surname;   // empty: the slot is empty
  std::string firstName;
  std::string sex;          // "M", "F" or empty
  std::string dateOfBirth;  // ddmmyy or empty
  bool empty() const { return surname.empty(); }
  friend bool operator==(const Pupil&, const Pupil&) = default;
};

// The largest record number a class list file holds.
constexpr int kLastRecordNumber = 32767;

struct ClassList {
  std::optional<int> year;  // the school year of the list held
  int nextRecordNumber = 1;
  std::array<int, kLastSchoolYear + 1> sessions{};  // by school year number; 0 unknown
  std::string yearGroup;                            // "Nursery" ... "Year 6", or empty
  bool changed = false;
  std::array<Pupil, kClassSlots> slots;

  Pupil& slot(int n) { return slots[static_cast<size_t>(n - 1)]; }
  const Pupil& slot(int n) const { return slots[static_cast<size_t>(n - 1)]; }
  // Hands out a record number no pupil of the list has, within 1 to
  // kLastRecordNumber: the next record number when it is free, else the
  // next free one above it, else (the numbers above used up) the smallest
  // free one. The next record number then moves to the free number after
  // it the same way, so that it is always one the file can hold.
  int takeRecordNumber();
  // The next record number made one the file can hold and no pupil has
  // (for a list read from a file): past every number in use, or the
  // smallest free one when that is beyond the range.
  void settleNextRecordNumber();
  int sessionsOf(int schoolYear) const {
    return schoolYear >= 0 && schoolYear <= kLastSchoolYear ? sessions[static_cast<size_t>(schoolYear)] : 0;
  }
};

// 16 characters of folded surname and 16 of folded first name: letters
// raised, accented letters spelt out plainly, everything else dropped. The
// class list is kept in the order of these keys.
std::string NameSortKey(const std::string& surname, const std::string& firstName);

// The slot of a pupil other than the one in `except` whose names have the
// same sort key as these (the class list holds no two such); 0 when there
// is none.
int SlotWithSameName(const ClassList& list, const std::string& surname, const std::string& firstName,
                     int except = 0);
// The number of pupils on the list (the occupied slots run from slot 1).
int PupilCount(const ClassList& list);
// Puts a pupil into the list in the order of the sort keys, moving the
// pupils after it one slot on. Returns its slot; a full list gives the
// last slot, whose pupil is lost, so callers check the count first.
int InsertInOrder(ClassList& list, const Pupil& pupil);

// " 1995-96", " 1999-2000", " 2026-27".
std::string SchoolYearText(int schoolYear);

// Year group codes and names both ways: "N" <-> "Nursery", "R" <->
// "Reception", "1".."6" -> "Year 1".."Year 6", "Year 1".."Year 6" -> "Y1"..
// "Y6", "Nursery" -> "NY", "Reception" -> "RN"; anything else gives the
// fallback.
std::string ConvertYearGroup(std::string_view text, std::string_view fallback);

}  // namespace pel
