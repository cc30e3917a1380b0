#include "tools/plot/chart_layout.h"

#include <algorithm>

#include "records/handicap.h"

namespace bravello::plot {

namespace {

// Room around the plot area for the title, the axes' labels and the legend.
constexpr double kLeft = 58;
constexpr double kRight = 26;
constexpr double kTop = 74;
constexpr double kBottom = 78;

// The shortest time the axis spans, in days, and the room at either end.
constexpr double kShortestSpan = 14;
constexpr double kEndRoom = 0.03;

}  // namespace

ChartLayout LayOutChart(const HandicapHistory& history, ChartSize size, double today) {
  ChartLayout l;
  l.size = size;
  l.cap = HandicapCap();
  l.plot = {kLeft, kTop, std::max(40.0, size.width - kLeft - kRight),
            std::max(40.0, size.height - kTop - kBottom)};

  std::vector<double> days;
  double low = 0;
  double high = l.cap;
  auto value = [&](double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  };
  for (const HandicapPoint& p : history.handicaps) {
    days.push_back(p.day);
    value(p.handicap);
  }
  for (const RoundPoint& r : history.rounds) {
    days.push_back(r.day);
    value(r.differential);
  }
  if (history.record) {
    days.push_back(history.record->day);
    value(history.record->handicap);
  }
  if (history.firstLine) days.push_back(*history.firstLine);
  if (history.lastLine) days.push_back(*history.lastLine);

  double first = days.empty() ? today : *std::min_element(days.begin(), days.end());
  double last = days.empty() ? today : *std::max_element(days.begin(), days.end());
  if (last - first < kShortestSpan) {
    const double middle = (first + last) / 2;
    first = middle - kShortestSpan / 2;
    last = middle + kShortestSpan / 2;
  }
  const double room = (last - first) * kEndRoom;
  l.x = {first - room, last + room, l.plot.x, l.plot.Right()};
  l.dates = DateTicks(l.x.low, l.x.high, std::max(2, static_cast<int>(l.plot.width / 80)));

  l.values = RoundTicks(low, high, std::max(2, static_cast<int>(l.plot.height / 36)));
  l.y = {l.values.low, l.values.high, l.plot.Bottom(), l.plot.y};
  return l;
}

}  // namespace bravello::plot
