#pragma once
// PHRASES\PHRASEn.DAT, the phrase list of record area n: one text field
// line per phrase slot up to the last slot in use (at least one line).
// Also the phrase-list cache, which keeps whole lists of the first record
// areas in memory so that switching back to an area reads no file.

#include <cstdint>
#include <string>

#include "model/PhraseList.h"

namespace pel {

struct Program;

// The bytes of one cache slot: 40 phrases of 256 characters.
constexpr int64_t kCacheSlotBytes = 10240;

// "PHRASE12.DAT" for area 12.
std::string PhraseListFileName(int area);

std::string PhraseListBytes(const PhraseList& list);
// False when the file ends in the middle of its data; list is then cleared.
bool ParsePhraseList(const std::string& bytes, PhraseList& list);

void ClearPhraseList(PhraseList& list);
// Makes the phrase list of the area the one in memory (nothing to do when
// it already is). False when the phrase directory is missing and was not
// created; the list in memory is then as it was.
bool LoadPhraseList(Program& p, int area);
void SavePhraseList(Program& p, int area);
// The phrase list of the area as a value, for a reader that must leave the
// one held alone (the record file writer): the list held when it is that
// area's, else the cache or the file, with the same dialogs as a load.
// False when it cannot be read.
bool PhraseListOfArea(Program& p, int area, PhraseList& list);
// A list whose save was abandoned is still only in memory: it is offered to
// the disk again before another area's list takes its place. False while
// it could not be written.
bool PhraseListHeldIsSaved(Program& p, int nextArea);

// Sizes the cache at start: availableBytes is the memory available for data
// less the room kept free for texts. With InternalPhraseListCaching on and
// room for at least one slot, areas 1 to the number of slots (at most the
// record area count) get a reserved, empty slot. Otherwise there is no
// cache.
void SizePhraseListCache(Program& p, int64_t availableBytes);

// Lets the cache go (memory ran out): every list is read from its file from
// now on.
void ReleasePhraseListCache(Program& p);

}  // namespace pel
