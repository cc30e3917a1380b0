/*
 * Draws a golfer's handicaps as a small line with a dot at its end, either as SVG text or through
 * cairo. Both ways take their scales from LayOutTrend and put each point through them, so the two
 * drawings keep the same shape. Both also turn away lists shorter than kTrendLeast before calling
 * it, because it reads the first and last elements unchecked.
 */
#include "tools/plot/trend_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kit/numtext.h"

namespace bravello::plot {

namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string text = buf;
  // The two decimals guarantee a point, so only zeros after it can go: 100.00 becomes 100 and 1.50
  // becomes 1.5. A tiny negative value prints as -0.00 and ends as 0.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// As the screens show a handicap: two decimals.
std::string Shown(float handicap) {
  std::string text = FormatMask("##.##", handicap);
  // For text of spaces alone the search returns npos, and substr would throw on it; the size gives
  // an empty string instead.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

TrendLayout LayOutTrend(const std::vector<HandicapPoint>& handicaps, TrendBox box) {
  double first = handicaps.front().day;
  double last = handicaps.back().day;
  double low = handicaps.front().handicap;
  double high = low;
  for (const HandicapPoint& p : handicaps) {
    first = std::min(first, p.day);
    last = std::max(last, p.day);
    low = std::min<double>(low, p.handicap);
    high = std::max<double>(high, p.handicap);
  }
  // Handicaps all from one day would make the scale divide by zero; with a day added they stand at
  // the left edge.
  if (!(last > first)) last = first + 1;
  // A range too small is widened evenly about its middle: 12.0 to 12.4 is scaled as 11.2 to 13.2,
  // so the line climbs a fifth of the height.
  if (high - low < kTrendSpan) {
    const double middle = (low + high) / 2;
    low = middle - kTrendSpan / 2;
    high = middle + kTrendSpan / 2;
  }
  // The y scale runs from the bottom up, as y grows downwards in both SVG and cairo: a higher
  // handicap is drawn higher.
  return {{first, last, kTrendInset, box.width - kTrendInset},
          {low, high, box.height - kTrendInset, kTrendInset}};
}

std::string TrendSvg(const std::vector<HandicapPoint>& handicaps, TrendBox box) {
  if (handicaps.size() < kTrendLeast) return "";
  const TrendLayout l = LayOutTrend(handicaps, box);
  const std::string said =
      "Handicap " + Shown(handicaps.front().handicap) + " on " + DateText(handicaps.front().day) +
      ", " + Shown(handicaps.back().handicap) + " on " + DateText(handicaps.back().day);
  std::string points;
  for (const HandicapPoint& p : handicaps) {
    points += (points.empty() ? "" : " ") + Number(l.x(p.day)) + "," + Number(l.y(p.handicap));
  }
  const HandicapPoint& end = handicaps.back();
  return "<svg class=\"trend\" width=\"" + Number(box.width) + "\" height=\"" + Number(box.height) +
         "\" viewBox=\"0 0 " + Number(box.width) + " " + Number(box.height) +
         "\" role=\"img\" aria-label=\"" + said + "\"><title>" + said +
         "</title><polyline points=\"" + points +
         "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.2\" "
         "stroke-linejoin=\"round\"/><circle cx=\"" +
         Number(l.x(end.day)) + "\" cy=\"" + Number(l.y(end.handicap)) + "\" r=\"" +
         Number(kTrendDot) + "\" fill=\"currentColor\"/></svg>";
}

void DrawTrend(cairo_t* cr, const std::vector<HandicapPoint>& handicaps, const Rect& cell) {
  if (handicaps.size() < kTrendLeast) return;
  const TrendLayout l = LayOutTrend(handicaps, {cell.width, cell.height});
  // The layout counts from the cell's corner, so the origin is moved there; save and restore keep
  // that and the line settings from the caller's later drawing.
  cairo_save(cr);
  cairo_translate(cr, cell.x, cell.y);
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < handicaps.size(); ++i) {
    const double x = l.x(handicaps[i].day);
    const double y = l.y(handicaps[i].handicap);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  // Stroking also clears the path; otherwise the arc would be joined to the line and filled with
  // it.
  cairo_stroke(cr);
  cairo_arc(cr, l.x(handicaps.back().day), l.y(handicaps.back().handicap), kTrendDot, 0,
            2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace bravello::plot
