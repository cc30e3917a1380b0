// The machine's clocks: monotonic microseconds and the local date and time.
#pragma once

#include "platform/machine.h"

namespace bravello {

MonoTime MonotonicNow();
LocalDateTime LocalClockNow();

}  // namespace bravello
