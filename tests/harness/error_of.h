// The number of the RunTimeError a call throws, 0 when it throws none.
#pragma once

#include <functional>

#include "platform/errors.h"

namespace bravello::test {

inline int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace bravello::test
