// The history chart drawn with cairo: the title, the axes with their dates and values, the cap
// as a dashed line, the rounds' differentials as rings (a square around those that count now),
// the handicap as a line of dots, and a legend. Grey print keeps it readable: the series differ
// by mark and line, not by colour alone.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "tools/plot/chart_layout.h"

namespace bravello::plot {

struct ChartText {
  std::string golfer;  // the golfer's name and card number, UTF-8
  std::string club;    // the club's name and location, UTF-8 (may be empty)
  // The day of the journal's first line; nothing when the club has no journal lines.
  std::optional<double> journalSince;
};

void DrawChart(cairo_t* cr, const ChartLayout& layout, const HandicapHistory& history,
               const ChartText& text);

}  // namespace bravello::plot
