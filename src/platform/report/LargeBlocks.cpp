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

ReadyBlocks::ReadyBlocks(size_t ahead)
    : ahead_(ahead), thread_([this](std::stop_token stop) { makeReady(stop); }) {}

ReadyBlocks::~ReadyBlocks() {
  thread_.request_stop();
  thread_.join();
  for (size_t i = next_; i < ready_.size(); ++i) freeLargeBlock(ready_[i], kLargeBlock);
}

void* ReadyBlocks::take() {
  {
    std::lock_guard lock(mutex_);
    if (next_ < ready_.size()) {
      void* block = ready_[next_++];
      if (next_ == ready_.size()) {
        ready_.clear();
        next_ = 0;
      }
      wanted_.notify_one();
      return block;
    }
  }
  return allocateLargeBlock(kLargeBlock);
}

void ReadyBlocks::makeReady(std::stop_token stop) {
  constexpr size_t kPage = 4096;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (!wanted_.wait(lock, stop, [&] { return ready_.size() - next_ < ahead_; })) return;
    }
    void* block = nullptr;
    try {
      block = allocateLargeBlock(kLargeBlock);
    } catch (const std::bad_alloc&) {
      return;  // the caller allocates its own
    }
    auto* bytes = static_cast<volatile char*>(block);
    for (size_t at = 0; at < kLargeBlock; at += kPage) bytes[at] = 0;
    std::lock_guard lock(mutex_);
    ready_.push_back(block);
  }
}

}  // namespace report
