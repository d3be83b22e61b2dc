// The subject descriptions reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "data/SubjectDescriptionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses the number of record areas.
  const int areas = size == 0 ? 16 : data[0] % 18;
  pel::SubjectDescriptions set;
  if (!pel::ParseSubjectDescriptions(bytes, areas, set)) return 0;
  for (size_t i = 0; i < set.text.size(); ++i) {
    FUZZ_CHECK(set.text[i].size() <= 720);
    FUZZ_CHECK(static_cast<int>(i) < areas || set.text[i].empty());
  }
  pel::SubjectDescriptions again;
  FUZZ_CHECK(pel::ParseSubjectDescriptions(pel::SubjectDescriptionBytes(set, areas), areas, again));
  FUZZ_CHECK(again.text == set.text);
  return 0;
}
