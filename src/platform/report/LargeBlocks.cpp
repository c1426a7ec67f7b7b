/*
 * Allocates 2 MiB blocks aligned to their size, and runs a background thread that prepares such
 * blocks ahead of demand. ReadyBlocks keeps prepared blocks in a fixed ring guarded by a mutex.
 * take pops one, or allocates directly when the ring is empty, and either way wakes the worker.
 * The worker fills the ring up to the number taken plus one, capped by its capacity, writing every
 * page of each block before publishing it. Destruction stops and joins the worker, then frees
 * whatever is left in the ring.
 */
#include "platform/report/LargeBlocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace report {

void* allocateLargeBlock(size_t bytes) {
  // Aligned operator new throws std::bad_alloc on failure; the worker thread catches it.
  void* block = ::operator new(bytes, std::align_val_t(kLargeBlock));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Advice only: the block serves all the same where it is not taken.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

// bytes must equal the size given at allocation, since the sized aligned delete has to match the
// aligned new.
void freeLargeBlock(void* block, size_t bytes) {
  ::operator delete(block, bytes, std::align_val_t(kLargeBlock));
}

// The ring has at least one place, so a most of 0 still allows one ready block.
ReadyBlocks::ReadyBlocks(size_t most)
    : ring_(std::max<size_t>(most, 1), nullptr),
      thread_([this](std::stop_token stop) { makeReady(stop); }) {}

ReadyBlocks::~ReadyBlocks() {
  thread_.request_stop();
  thread_.join();
  // Runs only after the join, so the worker no longer touches the ring; each ready block was
  // allocated with kLargeBlock bytes.
  for (; count_ > 0; --count_, first_ = (first_ + 1) % ring_.size())
    freeLargeBlock(ring_[first_], kLargeBlock);
}

void* ReadyBlocks::take() {
  {
    std::lock_guard lock(mutex_);
    // Counting the take raises wanted() by one, up to the ring size, so the worker keeps one block
    // ahead of demand.
    ++taken_;
    if (count_ > 0) {
      void* block = ring_[first_];
      first_ = (first_ + 1) % ring_.size();
      --count_;
      // Wakes the worker to replace the block just taken.
      wanted_.notify_one();
      return block;
    }
    wanted_.notify_one();
  }
  // Allocated outside the lock so this thread does not hold up the worker while it allocates.
  return allocateLargeBlock(kLargeBlock);
}

size_t ReadyBlocks::ready() {
  std::lock_guard lock(mutex_);
  return count_;
}

void ReadyBlocks::makeReady(std::stop_token stop) {
  constexpr size_t kPage = 4096;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The wait ends with the stop even while more are wanted.
      wanted_.wait(lock, stop, [&] { return count_ < wanted(); });
      if (stop.stop_requested()) return;
    }
    void* block = nullptr;
    try {
      // Allocated and written outside the lock, so take is never blocked by this work.
      block = allocateLargeBlock(kLargeBlock);
    } catch (const std::bad_alloc&) {
      return;  // the caller allocates its own
    }
    auto* bytes = static_cast<volatile char*>(block);
    // One write per 4096-byte page makes the system back each page now rather than on the caller's
    // first write; volatile keeps the writes from being removed.
    for (size_t at = 0; at < kLargeBlock; at += kPage) bytes[at] = 0;
    std::lock_guard lock(mutex_);
    // A full ring discards the block. A stop also discards it, rather than publishing a block
    // after the destructor has begun draining the ring.
    if (stop.stop_requested() || count_ == ring_.size()) {
      freeLargeBlock(block, kLargeBlock);
      return;
    }
    // The free place follows the last ready one, wrapping around the ring.
    ring_[(first_ + count_) % ring_.size()] = block;
    ++count_;
  }
}

}  // namespace report
