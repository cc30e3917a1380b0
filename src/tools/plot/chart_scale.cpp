/*
 * Turns local dates into day numbers and back, and picks the marks for both axes of a chart.
 * Calendar dates become numbers in DayNumber, and DateOf floors a number to recover its date, so a
 * time of day survives only as the fraction. RoundTicks and DateTicks both try their steps from
 * fine to coarse and return the first that fits `most`. No state is kept between calls.
 */
#include "tools/plot/chart_scale.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "data/journal.h"

namespace bravello::plot {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

int DayNumber(int y, int m, int d) {
  return static_cast<int>(
      sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
          .time_since_epoch()
          .count());
}

year_month_day DateOf(double dayNumber) {
  // Floor, not a plain cast: day -0.5 is noon on 1969-12-31, and truncating towards zero would
  // make it 1970-01-01.
  return year_month_day{sys_days{std::chrono::days{static_cast<int>(std::floor(dayNumber))}}};
}

// Months counted from January of year 0.
int MonthIndex(const year_month_day& d) {
  return static_cast<int>(d.year()) * 12 + static_cast<int>(static_cast<unsigned>(d.month())) - 1;
}

double FirstDayOfMonth(int index) {
  // Integer division truncates towards zero, so a negative index is shifted first: -1 gives year
  // -1 and month 12, not year 0.
  const int y = index >= 0 ? index / 12 : (index - 11) / 12;
  return DayNumber(y, index - y * 12 + 1, 1);
}

// `digits` is the length of the text for a four-digit year: 4 for the year, 7 with the month, any
// other value for the full date.
std::string Label(double dayNumber, int digits) {
  const year_month_day d = DateOf(dayNumber);
  char buf[32];
  const int y = static_cast<int>(d.year());
  const auto m = static_cast<unsigned>(d.month());
  const auto dd = static_cast<unsigned>(d.day());
  if (digits == 4) {
    std::snprintf(buf, sizeof buf, "%04d", y);
  } else if (digits == 7) {
    std::snprintf(buf, sizeof buf, "%04d-%02u", y, m);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, dd);
  }
  return buf;
}

}  // namespace

double DayOf(const LocalDateTime& t) {
  // 06:00 on 1970-01-02 gives 1.25.
  return DayNumber(t.year, t.month, t.day) +
         (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
}

std::optional<double> JournalDay(std::string_view time) {
  std::optional<LocalDateTime> t = ParseJournalTime(time);
  if (!t) return std::nullopt;
  return DayOf(*t);
}

std::string DateText(double dayNumber) { return Label(dayNumber, 10); }

ValueTicks RoundTicks(double low, double high, int most) {
  if (most < 1) most = 1;
  if (!std::isfinite(low) || !std::isfinite(high)) {
    low = 0;
    high = 1;
  }
  if (!(high > low)) {
    // A single value has no width to divide: 12 alone becomes the range 11 to 13.
    low -= 1;
    high += 1;
  }
  ValueTicks t;
  // (high - low) / most is the least step that could fit, so the search starts a power of ten
  // below it and misses no candidate. For 0 to 37 in at most 5 parts it starts at 0.1; step 5
  // needs 8 parts, step 10 needs 4 and is taken, giving 0 to 40.
  for (double power = std::pow(10.0, std::floor(std::log10((high - low) / most)) - 1);;
       power *= 10) {
    for (double factor : {1.0, 2.0, 5.0}) {
      const double step = factor * power;
      const double from = std::floor(low / step) * step;
      const double to = std::ceil(high / step) * step;
      // The small allowance keeps a step that fits exactly from being refused over a rounding
      // error in the division.
      if ((to - from) / step <= most + 1e-9) {
        t.low = from;
        t.high = to;
        t.step = step;
        const long count = std::lround((to - from) / step);
        // Each value is multiplied out from the start, so rounding errors do not add up along the
        // axis.
        for (long i = 0; i <= count; ++i) t.values.push_back(from + static_cast<double>(i) * step);
        return t;
      }
    }
  }
}

std::vector<DateTick> DateTicks(double low, double high, int most) {
  if (most < 1) most = 1;
  std::vector<DateTick> ticks;
  if (high - low <= 62) {
    for (int step : {1, 2, 7, 14, 31}) {
      ticks.clear();
      // Weeks from a Monday (1970-01-05 is day 4).
      const double from = step % 7 == 0 ? 4 : 0;
      // The first mark is the first whole step at or after low: for low 10.5 and step 7 it is day
      // 11, a Monday.
      for (double d = std::ceil((low - from) / step) * step + from; d <= high; d += step) {
        ticks.push_back({d, Label(d, 10)});
      }
      // An empty list fits too, so a range lying between two midnights gets no marks.
      if (static_cast<int>(ticks.size()) <= most) return ticks;
    }
  }
  const int first = MonthIndex(DateOf(std::ceil(low)));
  for (int step : {1, 2, 3, 6, 12, 24, 60, 120, 600}) {
    ticks.clear();
    // Rounded up to a multiple of the step, which ties marks to the calendar: from February 2024,
    // step 3 starts at April and step 12 at January 2025.
    const int start = (first + step - 1) / step * step;
    for (int m = start;; m += step) {
      const double d = FirstDayOfMonth(m);
      if (d < low) continue;
      if (d > high) break;
      ticks.push_back({d, Label(d, step >= 12 ? 4 : 7)});
    }
    if (static_cast<int>(ticks.size()) <= most) return ticks;
  }
  return ticks;
}

}  // namespace bravello::plot
