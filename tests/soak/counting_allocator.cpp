/*
 * Replaces the program's global new and delete to keep running totals of live blocks and bytes,
 * which LiveHeap reports beside the resident memory of the process. Allocation goes through
 * Counted and freeing through Release, so the two totals stay in step. Memory taken directly from
 * malloc is not counted.
 */
#include "counting_allocator.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Initialised at compile time, so allocations made while other static objects are built are
// counted too.
std::atomic<long long> liveBlocks{0};
std::atomic<long long> liveBytes{0};

// Adds the usable size, which may exceed the request; Release subtracts the same measure, so a
// freed block leaves no remainder.
void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  liveBlocks.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  // The size has to be read before free, after which the pointer is invalid.
  liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

void* Aligned(std::size_t size, std::align_val_t align) {
  std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment: 20 bytes at 16 become 32.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

// A request for 0 bytes must still give a non-null pointer, while malloc(0) may return null, which
// Counted would take for failure.
void* operator new(std::size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Counted(std::malloc(size ? size : 1));
  } catch (...) {
    // Turns the bad_alloc from Counted into the null that this form promises.
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
  return operator new(size, t);
}
void* operator new(std::size_t size, std::align_val_t a) { return Counted(Aligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Counted(Aligned(size, a)); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size passed in is ignored, since Release asks the allocator.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace bravello::test {

// Two separate loads, so with other threads allocating the pair may not belong to one moment.
HeapUse LiveHeap() { return {liveBlocks.load(), liveBytes.load()}; }

// Multiplies the second field, the resident pages, by the page size: 2500 pages of 4096 bytes give
// 10,240,000. A result of 0 means it could not be read.
std::size_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long size = 0, resident = 0;
  int got = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return got == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace bravello::test
