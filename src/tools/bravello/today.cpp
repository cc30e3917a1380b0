/*
 * Formats the local date in two layouts; each call reads the clock anew.
 */
#include "today.h"

#include <cstdio>
#include <ctime>

namespace bravello::tool {

namespace {

std::tm Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string TodayText() {
  std::tm tm = Now();
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900: month 2, day 5, year 124 gives 03-05-2024.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string TodayIso() {
  std::tm tm = Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

}  // namespace bravello::tool
