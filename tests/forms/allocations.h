// What the forms tests' allocations cost, and large ones failing with std::bad_alloc as when
// memory runs out. The forms tests replace the global operator new for this (allocations.cpp).
#pragma once

#include <cstddef>

namespace tintora::testing {

// The bytes that operator new has given out and that are not deleted yet, and the most there
// were since the last ResetPeakBytes.
std::size_t LiveBytes();
std::size_t PeakBytes();
void ResetPeakBytes();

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
