#include "platform/shell/HeapRoom.h"

#include <cstdlib>  // the C library's own macros (__GLIBC__)

#if defined(__linux__) && defined(__GLIBC__)
#define KAIKEI_HEAP_ROOM 1
#endif

#ifdef KAIKEI_HEAP_ROOM
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace shell {

#ifdef KAIKEI_HEAP_ROOM

namespace {

// Room the heap keeps above what is in use, each time it grows and after it
// gives memory back.
constexpr int kRoom = 16 << 20;
// Setting the room fixes the size from which blocks are mapped on their own
// (the library otherwise raises it as large blocks are freed, up to this):
// blocks below it come from the heap and are used again once freed.
constexpr int kOwnMappingFrom = 32 << 20;
// The block taken, a few times over, to make the heap grow once now.
constexpr size_t kGrowthBlock = 64 << 10;

}  // namespace

void prepareHeap() {
  // A sanitizer's allocator refuses the settings (or has no heap that grows):
  // nothing more is done.
  if (mallopt(M_TOP_PAD, kRoom) != 1 || mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) != 1) return;
  char* const before = static_cast<char*>(sbrk(0));
  if (before == reinterpret_cast<char*>(-1)) return;
  // Blocks are taken until the heap has grown (by the room and a block), then
  // given back: the room stays.
  void* taken[64];
  int n = 0;
  while (n < 64 && static_cast<char*>(sbrk(0)) == before) {
    void* p = std::malloc(kGrowthBlock);
    if (!p) break;
    taken[n++] = p;
  }
  while (n > 0) std::free(taken[--n]);
  char* const after = static_cast<char*>(sbrk(0));
  const long page = sysconf(_SC_PAGESIZE);
  if (after <= before || page <= 0) return;
  const std::uintptr_t from =
      (reinterpret_cast<std::uintptr_t>(before) + std::uintptr_t(page) - 1) &
      ~(std::uintptr_t(page) - 1);
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after);
  // Where huge pages are off or unknown the advice is refused, and the heap
  // only keeps its room.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

#else

void prepareHeap() {}

#endif

}  // namespace shell
