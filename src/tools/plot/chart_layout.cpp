#include "tools/plot/chart_layout.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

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

// The legend: its first baseline under the plot, the rows' distance, and an entry's room
// beside its words (the sample before them, a gap after).
constexpr double kLegendFirst = 40;
constexpr double kLegendRow = 17;
constexpr double kLegendSample = 28;
constexpr double kLegendGap = 18;

// The entries for what the history draws: the cap always, the others where there is one.
std::vector<LegendPlace> LegendEntries(const HandicapHistory& h) {
  std::vector<LegendPlace> entries;
  if (!h.handicaps.empty())
    entries.push_back({LegendItem::kHandicaps, "handicap after each event"});
  if (!h.rounds.empty()) {
    entries.push_back({LegendItem::kRounds, "a round's differential (score less rating)"});
  }
  if (std::any_of(h.rounds.begin(), h.rounds.end(), [](const RoundPoint& r) { return r.counts; })) {
    entries.push_back({LegendItem::kCounting, "counts for the handicap now"});
  }
  entries.push_back(
      {LegendItem::kCap, "the cap of " + std::to_string(static_cast<int>(HandicapCap()))});
  if (h.record) entries.push_back({LegendItem::kRecord, "the record's handicap today"});
  return entries;
}

// Lays the entries out in rows from `left` to `right`, measured in the legend's font; returns
// the number of rows. Baselines count from the first row's, 0.
int PlaceLegend(std::vector<LegendPlace>& entries, double left, double right) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), kChartTextSize);
  double x = left;
  int row = 0;
  for (LegendPlace& e : entries) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr.get(), e.words.c_str(), &extents);
    const double width = kLegendSample + extents.x_advance + kLegendGap;
    if (x > left && x + width > right) {
      x = left;
      ++row;
    }
    e.x = x;
    e.baseline = row * kLegendRow;
    x += width;
  }
  return row + 1;
}

}  // namespace

ChartLayout LayOutChart(const HandicapHistory& history, ChartSize size, double today) {
  ChartLayout l;
  l.size = size;
  l.cap = HandicapCap();
  l.legend = LegendEntries(history);
  const double width = std::max(40.0, size.width - kLeft - kRight);
  const int rows = PlaceLegend(l.legend, kLeft, kLeft + width);
  // Three rows fit the foot's usual room; more take room from the plot.
  const double bottom = std::max(kBottom, kBottom + (rows - 3) * kLegendRow);
  l.plot = {kLeft, kTop, width, std::max(40.0, size.height - kTop - bottom)};
  for (LegendPlace& e : l.legend) e.baseline += l.plot.Bottom() + kLegendFirst;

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
  if (l.values.high <= l.cap) {  // the cap's line would be the frame's top
    l.values.high += l.values.step;
    l.values.values.push_back(l.values.high);
  }
  l.y = {l.values.low, l.values.high, l.plot.Bottom(), l.plot.y};
  return l;
}

}  // namespace bravello::plot
