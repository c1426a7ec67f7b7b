#pragma once
// Memory for the bulk of a long report (the values of its data sets, the
// items of its pages) in blocks as large as a large page and aligned to one,
// which the system may back with large pages: one fault for a block instead of
// one for every few kilobytes of it.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace report {

constexpr size_t kLargeBlock = size_t(2) << 20;

// A block of `bytes` (a multiple of kLargeBlock), aligned to kLargeBlock.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block, size_t bytes);

// Large blocks of kLargeBlock bytes made ready a little ahead of need on a
// thread of their own: allocated and every page written once, so the system's
// zeroing of fresh memory (most of the cost of a first write) runs beside the
// caller. As many are kept ready as were taken so far plus one, up to `most`:
// a report that stops growing leaves little made for nothing. One caller
// thread takes them; a block taken is the caller's, to be freed with
// freeLargeBlock. The thread stops at once on destruction (however many are
// ready), then the blocks still ready are freed.
class ReadyBlocks {
 public:
  explicit ReadyBlocks(size_t most);
  ~ReadyBlocks();
  ReadyBlocks(const ReadyBlocks&) = delete;
  ReadyBlocks& operator=(const ReadyBlocks&) = delete;

  // A ready block, or a new one when none is ready yet (never waits).
  void* take();
  // The blocks ready now.
  size_t ready();

 private:
  void makeReady(std::stop_token stop);
  size_t wanted() const { return std::min(ring_.size(), taken_ + 1); }

  std::mutex mutex_;
  std::condition_variable_any wanted_;
  std::vector<void*> ring_;  // `most` places; ready ones from first_, count_ of them
  size_t first_ = 0;
  size_t count_ = 0;
  size_t taken_ = 0;
  std::jthread thread_;  // last: stopped and joined before the rest goes
};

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
