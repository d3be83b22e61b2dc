// Memory running out while a phrase list is loaded. This test program
// replaces the global allocator so that a chosen allocation fails; it has a
// folder of its own so that no other test runs under that allocator.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "screen/platform/ProgramEnd.h"

namespace {
// -1: allocations succeed; otherwise the number of allocations left before
// one fails (once).
std::atomic<long> allocationsBeforeFailure{-1};
}  // namespace

// The optimiser pairs the replaced operators' malloc and free with the
// new-expressions that call them and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (allocationsBeforeFailure.load() >= 0 && allocationsBeforeFailure.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace pel {
namespace {

using testing::DataHome;

TEST(PhraseCacheMemory, RunningOutReleasesTheCacheAndTheLoadCompletes) {
  // Whichever allocation of the load fails, the outcome is the same.
  for (long failAt : {0L, 3L, 10L}) {
    SCOPED_TRACE(failAt);
    DataHome h;
    h.write("PHRASES/PHRASE2.DAT", "\"Two\"\r\n");
    h.write("PHRASES/PHRASE3.DAT", "\"Three\"\r\n");
    SizePhraseListCache(h.program, 16 * kCacheSlotBytes);
    allocationsBeforeFailure = failAt;
    const bool loaded = LoadPhraseList(h.program, 2);
    allocationsBeforeFailure = -1;
    EXPECT_TRUE(loaded);
    EXPECT_EQ(h.program.phraseList.phrase(1), "Two");
    EXPECT_FALSE(h.program.phraseCache.inUse());
    EXPECT_EQ(h.program.phraseCache.state[2], 0);
    // Later loads read the files.
    h.write("PHRASES/PHRASE2.DAT", "\"Two again\"\r\n");
    LoadPhraseList(h.program, 3);
    LoadPhraseList(h.program, 2);
    EXPECT_EQ(h.program.phraseList.phrase(1), "Two again");
  }
}

TEST(PhraseCacheMemory, RunningOutWithoutACacheEndsTheProgram) {
  DataHome h;
  h.write("PHRASES/PHRASE2.DAT", "\"Two\"\r\n");
  allocationsBeforeFailure = 0;
  try {
    LoadPhraseList(h.program, 2);
    allocationsBeforeFailure = -1;
    ADD_FAILURE() << "the load went on";
  } catch (const ProgramEnd& end) {
    allocationsBeforeFailure = -1;
    EXPECT_EQ(end.error, 7);
  }
}

}  // namespace
}  // namespace pel
