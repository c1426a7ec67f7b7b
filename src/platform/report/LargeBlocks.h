#pragma once
// Memory for the bulk of a long report (the values of its data sets, the
// items of its pages) in blocks as large as a large page and aligned to one,
// which the system may back with large pages: one fault for a block instead of
// one for every few kilobytes of it.

#include <cstddef>
#include <memory>

namespace report {

constexpr size_t kLargeBlock = size_t(2) << 20;

// A block of `bytes` (a multiple of kLargeBlock), aligned to kLargeBlock.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block, size_t bytes);

// Takes requests of kLargeBlock bytes or more as large blocks (rounded up),
// smaller ones from the heap.
template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  static size_t rounded(size_t n) {
    const size_t bytes = n * sizeof(T);
    return bytes < kLargeBlock ? 0 : (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
  }
  T* allocate(size_t n) {
    const size_t large = rounded(n);
    return large ? static_cast<T*>(allocateLargeBlock(large)) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    const size_t large = rounded(n);
    if (large)
      freeLargeBlock(p, large);
    else
      std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) { return true; }
};

}  // namespace report
