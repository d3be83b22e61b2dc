/*
 * Moves phrase lists between their files, the one list held in p.phraseList and a cache of whole
 * lists. A load looks in the cache first and reads the file only when the area's slot is not
 * filled, then copies the result into the slot. The held list carries its area and a changed flag,
 * which decide whether a save may write. LoadPhraseList replaces the held list without looking at
 * that flag, so PhraseListHeldIsSaved has to be asked before moving to another area.
 */
#include "data/PhraseListFile.h"

#include <algorithm>
#include <new>

#include "data/FieldLines.h"
#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

const char kPhraseDirectory[] = "PHRASES\\";
// A cache cell keeps a phrase's first 255 characters and its length in the
// 256th; a phrase in a file is never taken longer than that.
constexpr size_t kCachedPhraseLength = 255;

// Areas count from 1: state is indexed by the area itself, slots by area - 1. A state of 0 means
// no slot, 1 a reserved slot still empty, -1 a slot that holds the area's list.
bool HasCacheSlot(const Program& p, int area) {
  return area >= 1 && area <= p.phraseCache.slotCount && area < static_cast<int>(p.phraseCache.state.size()) &&
         p.phraseCache.state[static_cast<size_t>(area)] != 0 &&
         static_cast<size_t>(area) <= p.phraseCache.slots.size();
}

void StoreInCache(Program& p, int area, const PhraseList& list) {
  auto& slot = p.phraseCache.slots[static_cast<size_t>(area - 1)];
  for (size_t i = 0; i < slot.size(); ++i) {
    const std::string& phrase = list.phrases[i];
    slot[i].assign(phrase, 0, std::min(phrase.size(), kCachedPhraseLength));
  }
  p.phraseCache.state[static_cast<size_t>(area)] = -1;
}

// The load proper into `list` (the one held when `held`); may run out of
// memory.
bool LoadPhraseListOnce(Program& p, int area, PhraseList& list, bool held) {
  if (HasCacheSlot(p, area) && p.phraseCache.state[static_cast<size_t>(area)] == -1) {
    list.phrases = p.phraseCache.slots[static_cast<size_t>(area - 1)];
    return true;
  }
  const std::string name = PhraseListFileName(area);
  const HeldFile found = LoadHeld(
      p, kPhraseDirectory, name,
      [&] {
        // Only the list in p.phraseList has a key to give up here; a caller's own list gets its
        // area after the load.
        if (held) {
          list.area.reset();
          list.changed = false;
        }
      },
      [&](const std::string& bytes) { return ParsePhraseList(bytes, list); });
  if (found == HeldFile::Unreadable || found == HeldFile::KeptDamaged) return false;
  // A missing file counts as an empty list and is cached like one that was read, so coming back to
  // the area does not probe the disk again.
  if (found == HeldFile::Empty) ClearPhraseList(list);
  if (HasCacheSlot(p, area)) StoreInCache(p, area, list);
  return true;
}

// Runs a load, letting the cache go and trying again when memory runs out
// with the cache in use; otherwise the program ends.
bool LoadRetryingWithoutCache(Program& p, int area, PhraseList& list, bool held) {
  for (;;) {
    try {
      return LoadPhraseListOnce(p, area, list, held);
    } catch (const std::bad_alloc&) {
      const ErrorContextScope none(p, context::kNone);
      HandleFailure(p, DosError{dos::kOutOfMemory, {}});
    }
  }
}

}  // namespace

std::string PhraseListFileName(int area) { return "PHRASE" + NumberText(area) + ".DAT"; }

void ClearPhraseList(PhraseList& list) {
  for (std::string& phrase : list.phrases) phrase.clear();
}

std::string PhraseListBytes(const PhraseList& list) {
  // Starts at 1 so that an empty list still gives one line. With slots 1 and 3 in use last becomes
  // 3, and slot 2 is written as an empty line to keep phrase 3 in its place.
  int last = 1;
  for (int slot = 1; slot <= kPhraseSlots; ++slot) {
    if (!list.phrase(slot).empty()) last = slot;
  }
  FieldWriter out;
  for (int slot = 1; slot <= last; ++slot) {
    std::string phrase = list.phrase(slot);
    ConvertQuotes(phrase, 0);
    out.text(phrase).endLine();
  }
  return out.bytes();
}

bool ParsePhraseList(const std::string& bytes, PhraseList& list) {
  FieldReader in(bytes);
  // Phrases are collected apart from list, so slots the file has no line for come out empty
  // instead of keeping old text.
  std::array<std::string, kPhraseSlots> read;
  for (std::string& phrase : read) {
    if (in.atEnd()) break;
    if (in.readText(phrase) != FieldStatus::Ok) {
      ClearPhraseList(list);
      return false;
    }
    if (phrase.size() > kCachedPhraseLength) phrase.resize(kCachedPhraseLength);
    ConvertQuotes(phrase, 1);
  }
  list.phrases = std::move(read);
  return true;
}

bool LoadPhraseList(Program& p, int area) {
  PhraseList& list = p.phraseList;
  if (list.area == area) return true;
  if (!LoadRetryingWithoutCache(p, area, list, true)) return false;
  list.area = area;
  list.changed = false;
  return true;
}

bool PhraseListOfArea(Program& p, int area, PhraseList& list) {
  if (p.phraseList.area == area) {
    list = p.phraseList;  // the list in memory may be newer than its file
    return true;
  }
  list = PhraseList{};
  if (!LoadRetryingWithoutCache(p, area, list, false)) return false;
  list.area = area;
  return true;
}

void SavePhraseList(Program& p, int area) {
  PhraseList& list = p.phraseList;
  if (!list.changed) return;
  if (list.area && *list.area != area) return;  // another area's list is never written over this one
  if (WriteDataFile(p, FileKind::DataWrite, kPhraseDirectory, PhraseListFileName(area), PhraseListBytes(list))) {
    // After a failed write the flag stays set, which is how PhraseListHeldIsSaved learns of it.
    list.changed = false;
  }
  if (HasCacheSlot(p, area)) StoreInCache(p, area, list);
}

bool PhraseListHeldIsSaved(Program& p, int nextArea) {
  PhraseList& list = p.phraseList;
  if (!list.changed || !list.area || *list.area == nextArea) return true;
  SavePhraseList(p, *list.area);
  return !list.changed;
}

void SizePhraseListCache(Program& p, int64_t availableBytes) {
  p.phraseCache = PhraseListCache{};
  if (!p.settings.isOn(Setting::InternalPhraseListCaching)) return;
  // Whole slots only: 35000 bytes give room for 3, and with 2 record areas count becomes 2.
  const int64_t room = availableBytes / kCacheSlotBytes;
  if (room <= 0) return;
  const int areas = std::min(p.settings.areaCount, kAreaSlots);
  const int count = static_cast<int>(std::min<int64_t>(room, areas));
  if (count <= 0) return;
  p.phraseCache.slotCount = count;
  p.phraseCache.slots.resize(static_cast<size_t>(count));
  for (auto& slot : p.phraseCache.slots) {
    for (std::string& cell : slot) cell.reserve(kCachedPhraseLength);
  }
  for (int area = 1; area <= count; ++area) p.phraseCache.state[static_cast<size_t>(area)] = 1;
}

void ReleasePhraseListCache(Program& p) { p.phraseCache = PhraseListCache{}; }

}  // namespace pel
