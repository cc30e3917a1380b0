#include "platform/real/clock.h"

#include <ctime>

namespace bravello {

MonoTime MonotonicNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<MonoTime>(ts.tv_sec) * kMicrosPerSecond + ts.tv_nsec / 1000;
}

LocalDateTime LocalClockNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  return LocalDateTime{tm.tm_year + 1900,
                       tm.tm_mon + 1,
                       tm.tm_mday,
                       tm.tm_hour,
                       tm.tm_min,
                       tm.tm_sec,
                       static_cast<int>(ts.tv_nsec / 1000)};
}

}  // namespace bravello
