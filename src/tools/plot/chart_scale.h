// The scales of a chart: a value to a position along an axis and back, the round steps of a
// value axis, and the dates of a time axis. Days are counted from 1970-01-01 in the journal's
// local time, a time of day as the day's fraction.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace bravello::plot {

// domain [low, high] onto range [from, to] (to may lie below from: a vertical axis upwards).
struct LinearScale {
  double low = 0;
  double high = 1;
  double from = 0;
  double to = 1;

  [[nodiscard]] double operator()(double value) const {
    return from + (value - low) * (to - from) / (high - low);
  }
  [[nodiscard]] double Invert(double position) const {
    return low + (position - from) * (high - low) / (to - from);
  }
};

// The day of a local date and time.
double DayOf(const LocalDateTime& t);
// The day of a journal time (2026-12-22T10:30:00+01:00, the offset aside); nothing for
// another text.
std::optional<double> JournalDay(std::string_view time);
// yyyy-mm-dd of the day.
std::string DateText(double day);

// Steps of 1, 2 or 5 times a power of ten, the smallest that divides [low, high] into at most
// `most` parts (at least 1); the range widened to whole steps.
struct ValueTicks {
  double low = 0;
  double high = 1;
  double step = 1;
  std::vector<double> values;  // low, low + step, ..., high
};
ValueTicks RoundTicks(double low, double high, int most);

// A labelled mark on the time axis.
struct DateTick {
  double day = 0;
  std::string label;
};
// The first days of months in [low, high], every 1, 2, 3, 6 or 12 months (or years), or for a
// short range every 1 or 2 days or every week or fortnight from a Monday: the finest that gives
// at most `most` marks (at least 1).
// Labelled 2024 (years), 2024-03 (months) or 2024-03-14 (days).
std::vector<DateTick> DateTicks(double low, double high, int most);

}  // namespace bravello::plot
