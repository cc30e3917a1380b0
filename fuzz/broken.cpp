/*
 * Prints the failing target and what broke to stderr, then aborts, so it never returns.
 */
#include <cstdio>
#include <cstdlib>

#include "entries.h"

namespace bravello::fuzz {

void Broken(std::string_view target, const std::string& what) {
  std::fprintf(stderr, "fuzz %.*s: %s\n", static_cast<int>(target.size()), target.data(),
               what.c_str());
  std::abort();
}

}  // namespace bravello::fuzz
