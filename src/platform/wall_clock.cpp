/*
 * Reads the system clock as local time and finds the name of the terminal behind the standard
 * streams, keeping no state between calls.
 */
#include "platform/wall_clock.h"

#include <unistd.h>

#include <ctime>

namespace bravello {

LocalDateTime SystemLocalNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  // The tm counts years from 1900 and months from 0, and its offset is in seconds: 3600 becomes 60
  // minutes.
  return LocalDateTime{tm.tm_year + 1900,
                       tm.tm_mon + 1,
                       tm.tm_mday,
                       tm.tm_hour,
                       tm.tm_min,
                       tm.tm_sec,
                       static_cast<int>(ts.tv_nsec / 1000),
                       static_cast<int>(tm.tm_gmtoff / 60)};
}

std::string ProcessTerminalName() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    char path[256];
    if (::ttyname_r(fd, path, sizeof path) != 0) continue;
    std::string name(path);
    if (name.starts_with("/dev/")) name.erase(0, 5);
    if (!name.empty()) return name;
  }
  return "-";
}

}  // namespace bravello
