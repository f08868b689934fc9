// Lets a test make large allocations fail with std::bad_alloc, as when memory runs out. The
// forms tests replace the global operator new for this (failing_new.cpp).
#pragma once

#include <cstddef>

namespace tintora::testing {

// From now on every allocation of at least this many bytes fails; 0 stops it.
void FailAllocationsFrom(std::size_t bytes);

// Fails large allocations while it lives.
class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t bytes) { FailAllocationsFrom(bytes); }
  ~FailingAllocations() { FailAllocationsFrom(0); }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace tintora::testing
