/*
 * Keeps a class list in sort-key order and its record numbers unique. Every name comparison goes
 * through NameSortKey, so the order of the list and the test for a duplicate name agree. Occupied
 * slots form one run from slot 1, which the counting and inserting code relies on.
 */
#include "model/ClassList.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "screen/Text.h"

namespace pel {

namespace {

bool InUse(const ClassList& list, int n) {
  for (const Pupil& pupil : list.slots) {
    if (!pupil.empty() && pupil.recordNumber == n) return true;
  }
  return false;
}

// The first number from `from` up that no pupil has and is not `taken`,
// wrapping round to 1 past the range. A class has at most 34 pupils, so
// there always is one.
int FreeFrom(const ClassList& list, int from, int taken) {
  // A start outside 1 to 32767 becomes 1, so the number after 32767 is looked for from the bottom.
  int n = from < 1 || from > kLastRecordNumber ? 1 : from;
  for (int tries = 0; tries <= kLastRecordNumber; ++tries) {
    if (n != taken && !InUse(list, n)) return n;
    n = n == kLastRecordNumber ? 1 : n + 1;
  }
  return 1;
}

}  // namespace

int ClassList::takeRecordNumber() {
  const int n = FreeFrom(*this, nextRecordNumber, 0);
  // The pupil who gets n is not in a slot yet, so n is passed as taken. With 5 in use and 6 and 7
  // free, a next number of 5 returns 6 and leaves 7.
  nextRecordNumber = FreeFrom(*this, n + 1, n);
  return n;
}

void ClassList::settleNextRecordNumber() {
  int highest = 0;
  for (const Pupil& pupil : slots) {
    if (!pupil.empty()) highest = std::max(highest, pupil.recordNumber);
  }
  nextRecordNumber = std::max({nextRecordNumber, highest + 1, 1});
  // With 32767 in use the line above gives 32768, so the search starts again from 1.
  if (nextRecordNumber > kLastRecordNumber) nextRecordNumber = FreeFrom(*this, 1, 0);
}

namespace {

// The key text of one character after raising.
std::string_view Folded(unsigned char c) {
  static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (c >= 'A' && c <= 'Z') return std::string_view(letters).substr(c - 'A', 1);
  switch (c) {
    case 131: case 133: case 134: case 160: case 143: return "A";
    case 132: case 142: return "AE";
    case 135: case 128: return "C";
    case 130: case 136: case 137: case 138: case 144: return "E";
    case 159: return "F";
    case 140: case 141: case 161: case 139: return "I";
    case 164: case 165: return "N";
    case 147: case 149: case 162: return "O";
    case 148: case 153: return "OE";
    case 225: return "SS";
    case 150: case 151: case 163: return "U";
    case 129: case 154: return "UE";
    case 152: return "Y";
    default: return {};
  }
}

// Pads a short key and cuts a long one.
void FitTo(std::string& key, size_t width) { key.resize(width, ' '); }

}  // namespace

// "O'Neil" gives "ONEIL" and 11 blanks; the fixed width makes first names count only between equal
// surnames.
std::string NameSortKey(const std::string& surname, const std::string& firstName) {
  std::string key;
  for (char c : surname) key += Folded(static_cast<unsigned char>(RaiseLetter(c)));
  FitTo(key, 16);
  for (char c : firstName) key += Folded(static_cast<unsigned char>(RaiseLetter(c)));
  FitTo(key, 32);
  return key;
}

std::string SchoolYearText(int schoolYear) {
  std::string text = " " + std::to_string(schoolYear + 1899);
  // The two-digit ending would give "-00" here.
  if (schoolYear == 100) return text + "-2000";
  char ending[4];
  std::snprintf(ending, sizeof ending, "%02d", schoolYear % 100);
  return text + "-" + ending;
}

std::string ConvertYearGroup(std::string_view text, std::string_view fallback) {
  if (text == "N") return "Nursery";
  if (text == "R") return "Reception";
  if (text >= "1" && text <= "6") return "Year " + std::string(text);
  if (text == "Nursery") return "NY";
  if (text == "Reception") return "RN";
  // The last character is the digit: "Year 3" gives "Y3".
  if (text >= "Year 1" && text <= "Year 6") return std::string{'Y', text.back()};
  return std::string(fallback);
}

int SlotWithSameName(const ClassList& list, const std::string& surname, const std::string& firstName, int except) {
  const std::string key = NameSortKey(surname, firstName);
  for (int n = 1; n <= kClassSlots; ++n) {
    if (n == except || list.slot(n).empty()) continue;
    if (NameSortKey(list.slot(n).surname, list.slot(n).firstName) == key) return n;
  }
  return 0;
}

int PupilCount(const ClassList& list) {
  int count = 0;
  while (count < kClassSlots && !list.slot(count + 1).empty()) ++count;
  return count;
}

int InsertInOrder(ClassList& list, const Pupil& pupil) {
  const std::string key = NameSortKey(pupil.surname, pupil.firstName);
  int at = 1;
  // An equal key stops the search, so the new pupil goes before one with the same key.
  while (at <= kClassSlots && !list.slot(at).empty() &&
         NameSortKey(list.slot(at).surname, list.slot(at).firstName) < key) {
    ++at;
  }
  if (at > kClassSlots) at = kClassSlots;
  // Runs from the end down so that each pupil is copied before its slot is overwritten.
  for (int n = kClassSlots; n > at; --n) list.slot(n) = list.slot(n - 1);
  list.slot(at) = pupil;
  return at;
}

}  // namespace pel
