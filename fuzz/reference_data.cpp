// The reference data reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "data/ReferenceDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  pel::ReferenceData read;
  const pel::ReferenceParse parse = pel::ParseReferenceData(bytes, read);
  // The word lists cannot be present without the first names: losing the names means losing both.
  if (parse.firstNamesMissing) FUZZ_CHECK(parse.wordListsMissing);
  if (parse.firstNamesMissing) return 0;
  for (const std::string& names : read.firstNames) FUZZ_CHECK(names.size() <= pel::kFirstNameCapacity);
  if (parse.wordListsMissing) {
    for (const pel::WordList& list : read.words) FUZZ_CHECK(list.count == 0 && list.text.empty());
    return 0;
  }
  for (const pel::WordList& list : read.words) {
    FUZZ_CHECK(list.count >= 0 && list.count <= pel::kMaxWords);
    FUZZ_CHECK(list.text.size() <= pel::kWordTextCapacity);
    // Positions count from 1, and one more after the last word marks where the next would start.
    // An empty list therefore holds 1 at position 0.
    FUZZ_CHECK(list.positions[static_cast<size_t>(list.count)] == static_cast<int>(list.text.size()) + 1);
    for (int i = 0; i < list.count; ++i) {
      const int start = list.positions[static_cast<size_t>(i)];
      const int next = list.positions[static_cast<size_t>(i + 1)];
      // A word takes two characters, a star, its text and a closing star, hence at least 4. As
      // positions count from 1 and the string from 0, a word at 1 with the next at 5 has its stars
      // at indexes 2 and 3.
      FUZZ_CHECK(start >= 1 && next - start >= 4);
      FUZZ_CHECK(list.text[static_cast<size_t>(start + 1)] == '*' && list.text[static_cast<size_t>(next - 2)] == '*');
    }
  }
  // Written out again it reads the same.
  pel::ReferenceData again;
  // The writer is handed the first 88 bytes of the input, or fewer when the input is shorter.
  const pel::ReferenceParse second = pel::ParseReferenceData(pel::ReferenceDataBytes(read, bytes.substr(0, 88)), again);
  FUZZ_CHECK(!second.firstNamesMissing && !second.wordListsMissing);
  FUZZ_CHECK(again.firstNames == read.firstNames);
  for (int k = 0; k < 2; ++k) {
    FUZZ_CHECK(again.words[static_cast<size_t>(k)].text == read.words[static_cast<size_t>(k)].text);
    FUZZ_CHECK(again.words[static_cast<size_t>(k)].positions == read.words[static_cast<size_t>(k)].positions);
  }
  return 0;
}
