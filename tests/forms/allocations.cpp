/*
 * Replaces the global operator new and delete with versions that go through Allocate and Free over
 * malloc. Both keep shared atomic counters, from which the tests read live and peak bytes.
 * Allocate checks the failure threshold first, so a refused request leaves the counters alone.
 */
#include "forms/allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace tintora::testing {

namespace {
std::atomic<std::size_t> fail_from{0};
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
}  // namespace

void FailAllocationsFrom(std::size_t bytes) { fail_from = bytes; }
std::size_t LiveBytes() { return live; }
std::size_t PeakBytes() { return peak; }
// Restarts from the live bytes, not 0: with 100 live, the peak reads 100 at once.
void ResetPeakBytes() { peak = live.load(); }

}  // namespace tintora::testing

namespace {

void* Allocate(std::size_t size) {
  const std::size_t from = tintora::testing::fail_from;
  if (from != 0 && size >= from) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for failure.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    // Counts the usable size, which may exceed the request; Free subtracts the same measure.
    const std::size_t now = tintora::testing::live += malloc_usable_size(p);
    if (now > tintora::testing::peak) tintora::testing::peak = now;
    return p;
  }
  throw std::bad_alloc();
}

void Free(void* p) {
  if (!p) return;
  // The size must be read before the block is freed.
  tintora::testing::live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program.
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
