// The phrase list reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "data/PhraseListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  pel::PhraseList list;
  if (!pel::ParsePhraseList(bytes, list)) return 0;
  for (const std::string& phrase : list.phrases) FUZZ_CHECK(phrase.size() <= 255);
  pel::PhraseList again;
  // A list that was accepted must survive writing and a second reading unchanged, with no
  // exception for double quotes such as the pupil record's check makes.
  FUZZ_CHECK(pel::ParsePhraseList(pel::PhraseListBytes(list), again));
  FUZZ_CHECK(again.phrases == list.phrases);
  return 0;
}
