// One libFuzzer program per entry: BRAVELLO_FUZZ_ENTRY names the entry function.
#include <cstddef>
#include <cstdint>

#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bravello::fuzz::BRAVELLO_FUZZ_ENTRY(bravello::fuzz::Input(data, size));
  return 0;
}
