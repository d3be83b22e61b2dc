// The class list reader on arbitrary bytes.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "data/ClassListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  pel::ClassList list;
  if (!pel::ParseClassList(bytes, 99, list)) {
    FUZZ_CHECK(list.slot(1).empty());
    return 0;
  }
  bool ended = false;
  bool plain = !HasQuote(list.yearGroup);
  std::vector<int> numbers;
  for (const pel::Pupil& pupil : list.slots) {
    if (pupil.empty()) ended = true;
    if (!pupil.empty()) {
      // No two pupils share a record file, and every number names one.
      FUZZ_CHECK(pupil.recordNumber >= 1);
      FUZZ_CHECK(std::find(numbers.begin(), numbers.end(), pupil.recordNumber) == numbers.end());
      numbers.push_back(pupil.recordNumber);
    }
    FUZZ_CHECK(!ended || pupil.empty());  // occupied slots are contiguous
    FUZZ_CHECK(pupil.surname.size() <= 25 && pupil.firstName.size() <= 25);
    FUZZ_CHECK(pupil.sex.size() <= 1 && pupil.dateOfBirth.size() <= 6);
    plain = plain && !HasQuote(pupil.sex) && !HasQuote(pupil.dateOfBirth);
  }
  // What is written reads back the same (texts the teacher cannot type,
  // double quotes in fields stored as they are, aside).
  if (plain) {
    pel::ClassList again;
    FUZZ_CHECK(pel::ParseClassList(pel::ClassListBytes(list, 99), 99, again));
    FUZZ_CHECK(again.slots == list.slots);
    FUZZ_CHECK(!again.changed);  // a list as written needs no mending
    FUZZ_CHECK(again.nextRecordNumber == list.nextRecordNumber && again.yearGroup == list.yearGroup);
    FUZZ_CHECK(again.sessionsOf(99) == list.sessionsOf(99));
  }
  return 0;
}
