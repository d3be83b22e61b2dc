// The pupil record reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "data/PupilRecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  pel::PupilRecord record;
  if (!pel::ParsePupilRecord(bytes, 16, record)) {
    // The record was fresh, so a refused file that leaves items or matters behind shows that the
    // reader stored part of it before giving up.
    FUZZ_CHECK(record.entry(1).count == 0 && record.matters.empty());
    return 0;
  }
  // Double quotes in these fields excuse a record from the round trip below. Those in the matters
  // do not: they must read back.
  bool plain = !HasQuote(record.absences) && !HasQuote(record.recordFileName);
  for (const pel::RecordEntry& entry : record.entries) {
    FUZZ_CHECK(entry.count >= 0 && entry.count <= pel::kMaxEntryItems);
    // Items are packed end to end at a fixed length, so the count alone fixes the size of the
    // text.
    FUZZ_CHECK(entry.items.size() == static_cast<size_t>(entry.count) * pel::kEntryItemLength);
    plain = plain && !HasQuote(entry.items);
  }
  FUZZ_CHECK(record.matters.size() <= 245 && record.absences.size() <= 3 && record.recordFileName.size() <= 8);
  if (plain) {
    pel::PupilRecord again;
    FUZZ_CHECK(pel::ParsePupilRecord(pel::PupilRecordBytes(record, 16), 16, again));
    FUZZ_CHECK(again.entries == record.entries && again.matters == record.matters);
    FUZZ_CHECK(again.absences == record.absences && again.recordFileName == record.recordFileName);
  }
  return 0;
}
