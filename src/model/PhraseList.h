#pragma once
// The phrase bank of one record area (PHRASES\PHRASEn.DAT) and the
// phrase-list cache that keeps whole lists in memory.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pel {

constexpr int kPhraseSlots = 40;

struct PhraseList {
  std::optional<int> area;  // record area of the list held
  std::array<std::string, kPhraseSlots> phrases;  // slot 1 is phrases[0]
  bool changed = false;
  std::string& phrase(int slot) { return phrases[static_cast<size_t>(slot - 1)]; }
  const std::string& phrase(int slot) const { return phrases[static_cast<size_t>(slot - 1)]; }
};

struct PhraseListCache {
  int slotCount = 0;  // areas 1..slotCount may be cached; 0: no cache
  // Per record area 1-17: 0 no slot, 1 slot reserved but empty, -1 loaded.
  std::array<int, 18> state{};
  // One slot per cached area: 40 phrases of at most 255 characters.
  std::vector<std::array<std::string, kPhraseSlots>> slots;
  bool inUse() const { return state[1] != 0; }
};

}  // namespace pel
