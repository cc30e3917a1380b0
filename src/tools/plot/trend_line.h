// A golfer's handicaps as a small line for a list: time across, the handicap up, in a box of
// its own, scaled to the golfer's own range (at least kTrendSpan wide, so that a small move
// stays small). Drawn as inline SVG for a web page or with cairo into a cell of a PDF.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/plot/chart_layout.h"
#include "tools/plot/handicap_history.h"

namespace bravello::plot {

struct TrendBox {
  double width = 72;
  double height = 16;
};
constexpr double kTrendInset = 2;       // room for the last point's dot
constexpr double kTrendSpan = 2;        // the least range of handicaps the height stands for
constexpr double kTrendDot = 1.6;       // the last point's dot (radius)
constexpr std::size_t kTrendLeast = 2;  // fewer handicaps than this make no trend

// The scales of the box for the handicaps (kTrendLeast or more of them).
struct TrendLayout {
  LinearScale x;
  LinearScale y;
};
TrendLayout LayOutTrend(const std::vector<HandicapPoint>& handicaps, TrendBox box);

// <svg ...> with a polyline through the handicaps, a dot on the last, and a title saying
// where the handicap went from and to; "" for fewer than kTrendLeast handicaps.
std::string TrendSvg(const std::vector<HandicapPoint>& handicaps, TrendBox box);

// The same into `cell` of a cairo drawing, in the context's colour; nothing for fewer than
// kTrendLeast handicaps.
void DrawTrend(cairo_t* cr, const std::vector<HandicapPoint>& handicaps, const Rect& cell);

}  // namespace bravello::plot
