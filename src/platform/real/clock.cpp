/*
 * Gives monotonic time in microseconds, with the nanoseconds below one cut off, and local time
 * straight from SystemLocalNow.
 */
#include "platform/real/clock.h"

#include <ctime>

#include "platform/wall_clock.h"

namespace bravello {

MonoTime MonotonicNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<MonoTime>(ts.tv_sec) * kMicrosPerSecond + ts.tv_nsec / 1000;
}

LocalDateTime LocalClockNow() { return SystemLocalNow(); }

}  // namespace bravello
