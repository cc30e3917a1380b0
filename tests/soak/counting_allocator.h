// The heap as the program's own operator new sees it: live blocks and their usable bytes.
// The test program that links counting_allocator.cpp replaces the global operator new and
// delete with counting ones.
#pragma once

#include <cstddef>

namespace bravello::test {

struct HeapUse {
  long long blocks = 0;
  long long bytes = 0;
};
HeapUse LiveHeap();

// The resident set of the process in bytes (from /proc/self/statm).
std::size_t ResidentBytes();

}  // namespace bravello::test
