#include "platform/report/LargeBlocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace report {

void* allocateLargeBlock(size_t bytes) {
  void* block = ::operator new(bytes, std::align_val_t(kLargeBlock));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Advice only: the block serves all the same where it is not taken.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void freeLargeBlock(void* block, size_t bytes) {
  ::operator delete(block, bytes, std::align_val_t(kLargeBlock));
}

}  // namespace report
