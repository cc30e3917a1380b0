// Where the history chart puts things: the plot area, its two scales and their marks, for a
// picture of a given size in points (a PNG's pixels). The drawing and the tests both place
// points through these scales.
#pragma once

#include <string>
#include <vector>

#include "tools/plot/chart_scale.h"
#include "tools/plot/handicap_history.h"

namespace bravello::plot {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  [[nodiscard]] double Right() const { return x + width; }
  [[nodiscard]] double Bottom() const { return y + height; }
  [[nodiscard]] bool Holds(double px, double py) const {
    return px >= x && px <= Right() && py >= y && py <= Bottom();
  }
};

struct ChartSize {
  int width = 800;
  int height = 500;
};
constexpr ChartSize kSmallestChart{320, 240};
constexpr ChartSize kLargestChart{4000, 4000};  // a PNG of it takes 64 MB while drawn

// The marks' sizes, in points.
struct ChartMarks {
  double handicapDot = 2.8;  // the handicap's dots on its line (radius)
  double round = 3.6;        // a round's ring (radius)
  double counts = 6.5;       // the square around a round that counts (half its side)
  double record = 5.5;       // the record's diamond (half its diagonal)
};
inline constexpr ChartMarks kMarks{};

// The size of the chart's texts beside the title and the axes' marks: the subtitle, the
// legend, the notes.
inline constexpr double kChartTextSize = 10.5;

// The series a legend entry names; only those the picture draws are in its legend.
enum class LegendItem { kHandicaps, kRounds, kCounting, kCap, kRecord };

// A legend entry: what it names, its words, and where it goes (its left edge and the baseline
// of its words), in rows under the plot that never run past the picture's foot.
struct LegendPlace {
  LegendItem item;
  std::string words;
  double x = 0;
  double baseline = 0;
};

struct ChartLayout {
  ChartSize size;
  Rect plot;
  LinearScale x;  // day -> across
  LinearScale y;  // handicap or differential -> down the picture
  ValueTicks values;
  std::vector<DateTick> dates;
  float cap = 0;  // the rule's cap, drawn as a line, below the axis's top
  std::vector<LegendPlace> legend;
};

// The layout for the history: the time axis spans its lines and points (a short history at
// least a fortnight, an empty one the fortnight around `today`), the value axis its handicaps,
// differentials, 0 and the cap (and a step beyond it, so that the cap's line is not the frame);
// the room under the plot as the legend's rows need it. It measures the legend's words with
// cairo: a caller that draws nothing afterwards gives the fonts back (drawing_caches.h), as
// RenderChart does after drawing.
ChartLayout LayOutChart(const HandicapHistory& history, ChartSize size, double today);

}  // namespace bravello::plot
