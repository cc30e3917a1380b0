/*
 * Paints a laid-out chart onto a cairo context, from background to legend. Positions come from the
 * layout: its two scales turn days and values into points, and its legend entries carry their own
 * places. The small helpers work on the context's shared state, so font, colour, dash and current
 * path carry over from one call to the next, and the drawing after a style function relies on what
 * it set. DrawChart fixes the order, which decides what covers what.
 */
#include "tools/plot/chart_draw.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <vector>

#include "kit/numtext.h"

namespace bravello::plot {

namespace {

struct Colour {
  double r, g, b;
};

// Each of them a different grey in print.
constexpr Colour kInk{0.13, 0.13, 0.13};
constexpr Colour kFaint{0.42, 0.42, 0.42};
constexpr Colour kGrid{0.87, 0.87, 0.87};
constexpr Colour kPaper{1, 1, 1};
constexpr Colour kHandicap{0.10, 0.23, 0.52};
constexpr Colour kRound{0.45, 0.45, 0.45};

constexpr double kTitleSize = 15;
constexpr double kTextSize = kChartTextSize;
constexpr double kTickSize = 9.5;

void Use(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Must come before Width or Text, which measure and draw with whatever font the context holds.
void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double Width(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

enum class Align { kLeft, kCentre, kRight };

// Shifts x by the measured width: a text 30 wide centred on 100 starts at 85. Colour and font are
// the caller's.
void Text(cairo_t* cr, double x, double baseline, const std::string& text,
          Align align = Align::kLeft) {
  const double w = Width(cr, text);
  if (align == Align::kCentre) x -= w / 2;
  if (align == Align::kRight) x -= w;
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
}

// A regular polygon of `sides` around (x, y), its corners `radius` away, turned so that it is
// symmetric about both axes (its centre is the middle of its extent).
void Polygon(cairo_t* cr, double x, double y, double radius, int sides, double turn) {
  for (int k = 0; k < sides; ++k) {
    // Cairo's y grows downwards, so with four sides and no turn the corners come right, bottom,
    // left, top. The path is left for the caller to fill or stroke.
    const double a = turn + 2 * std::numbers::pi * k / sides;
    const double px = x + radius * std::cos(a);
    const double py = y + radius * std::sin(a);
    if (k == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

// An octagon; the turn of half a corner step, 22.5 degrees, puts flat sides to the axes.
void Dot(cairo_t* cr, double x, double y, double radius) {
  Polygon(cr, x, y, radius, 8, std::numbers::pi / 8);
}

void HandicapDot(cairo_t* cr, double x, double y) {
  Dot(cr, x, y, kMarks.handicapDot);
  Use(cr, kHandicap);
  cairo_fill(cr);
}

// The paper fill hides the grid and cap line inside the ring; preserving the path lets the stroke
// use it again.
void RoundRing(cairo_t* cr, double x, double y) {
  Dot(cr, x, y, kMarks.round);
  Use(cr, kPaper);
  cairo_fill_preserve(cr);
  Use(cr, kRound);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

// The half side times the root of two is the corner distance: 6.5 gives about 9.19, and the
// 45-degree turn puts the corners 6.5 across and down. It is not filled, so the ring inside stays
// visible.
void CountsSquare(cairo_t* cr, double x, double y) {
  Polygon(cr, x, y, kMarks.counts * std::numbers::sqrt2, 4, std::numbers::pi / 4);
  Use(cr, kInk);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void RecordDiamond(cairo_t* cr, double x, double y) {
  Polygon(cr, x, y, kMarks.record, 4, 0);
  Use(cr, kHandicap);
  cairo_fill(cr);
}

// Leaves the dash set, so whoever strokes with it must clear it afterwards, as Cap and LineSample
// do.
void CapStyle(cairo_t* cr) {
  const double dashes[] = {6, 4};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1.3);
  Use(cr, kFaint);
}

void HandicapStyle(cairo_t* cr) {
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Use(cr, kHandicap);
}

std::string ValueLabel(double value, double step) {
  // Takes the decimals from the step's size: 0.5 gives 0.301, rounded up to 1. The 1e-9 keeps a
  // step such as 0.01 from gaining a third decimal should its logarithm come out slightly over 2.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (text == "-0") text = "0";
  return text;
}

void Axes(cairo_t* cr, const ChartLayout& l) {
  const Rect& p = l.plot;
  cairo_set_dash(cr, nullptr, 0, 0);
  Font(cr, kTickSize);
  for (double v : l.values.values) {
    const double y = l.y(v);
    Use(cr, v == 0 ? kFaint : kGrid);
    cairo_set_line_width(cr, v == 0 ? 1 : 0.8);
    cairo_move_to(cr, p.x, y);
    cairo_line_to(cr, p.Right(), y);
    cairo_stroke(cr);
    Use(cr, kInk);
    Text(cr, p.x - 7, y + 3.5, ValueLabel(v, l.values.step), Align::kRight);
  }
  for (const DateTick& t : l.dates) {
    const double x = l.x(t.day);
    Use(cr, kGrid);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, x, p.y);
    cairo_line_to(cr, x, p.Bottom());
    cairo_stroke(cr);
    Use(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x, p.Bottom());
    cairo_line_to(cr, x, p.Bottom() + 4);
    cairo_stroke(cr);
    Text(cr, x, p.Bottom() + 16, t.label, Align::kCentre);
  }
  // Drawn after the grid so that the frame lies over the line ends.
  Use(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, p.x, p.y, p.width, p.height);
  cairo_stroke(cr);
}

void Cap(cairo_t* cr, const ChartLayout& l) {
  const double y = l.y(l.cap);
  CapStyle(cr);
  cairo_move_to(cr, l.plot.x, y);
  cairo_line_to(cr, l.plot.Right(), y);
  cairo_stroke(cr);
  // RoundRing and CountsSquare do not set a dash, so one left here would break up their outlines.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Its name beside the frame, where no mark of the plot can lie under it.
  Font(cr, kTickSize);
  Use(cr, kFaint);
  Text(cr, l.plot.Right() + 3, y + 3.5, "cap");
}

void Rounds(cairo_t* cr, const ChartLayout& l, const HandicapHistory& h) {
  for (const RoundPoint& r : h.rounds) RoundRing(cr, l.x(r.day), l.y(r.differential));
  // A second pass, so that no neighbour's paper-filled ring covers a square.
  for (const RoundPoint& r : h.rounds) {
    if (r.counts) CountsSquare(cr, l.x(r.day), l.y(r.differential));
  }
}

void Handicaps(cairo_t* cr, const ChartLayout& l, const HandicapHistory& h) {
  if (h.handicaps.size() > 1) {
    HandicapStyle(cr);
    for (std::size_t i = 0; i < h.handicaps.size(); ++i) {
      const double x = l.x(h.handicaps[i].day);
      const double y = l.y(h.handicaps[i].handicap);
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    cairo_stroke(cr);
  }
  for (const HandicapPoint& p : h.handicaps) HandicapDot(cr, l.x(p.day), l.y(p.handicap));
  if (!h.handicaps.empty()) {
    const HandicapPoint& last = h.handicaps.back();
    Font(cr, kTextSize, true);
    Use(cr, kHandicap);
    const double x = l.x(last.day);
    // The label needs 40 points before the frame. On an 800-wide chart the plot ends at 774, so a
    // last point at 740 gets its label on the left.
    const bool roomRight = x + 40 < l.plot.Right();
    Text(cr, roomRight ? x + 7 : x - 7, l.y(last.handicap) - 7, HandicapText(last.handicap),
         roomRight ? Align::kLeft : Align::kRight);
  }
  if (h.record) {
    const double x = l.x(h.record->day);
    const double y = l.y(h.record->handicap);
    RecordDiamond(cr, x, y);
    Font(cr, kTextSize, true);
    Use(cr, kHandicap);
    Text(cr, x, y - 10, HandicapText(h.record->handicap), Align::kCentre);
  }
}

// A line inside the plot's top for what the picture cannot show.
void Note(cairo_t* cr, const ChartLayout& l, const std::string& text) {
  Font(cr, kTextSize);
  Use(cr, kInk);
  Text(cr, l.plot.x + l.plot.width / 2, l.plot.y + 20, text, Align::kCentre);
}

void LineSample(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x - 11, y);
  cairo_line_to(cr, x + 11, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Each entry of the layout's legend: its sample, then its words.
void Legend(cairo_t* cr, const ChartLayout& l) {
  for (const LegendPlace& e : l.legend) {
    // Centres the sample 11 from the entry's edge, so a 22-wide line fills 0 to 22 and the words
    // start at 28.
    const double x = e.x + 11;
    const double y = e.baseline - 3.5;
    switch (e.item) {
      case LegendItem::kHandicaps:
        HandicapStyle(cr);
        LineSample(cr, x, y);
        HandicapDot(cr, x, y);
        break;
      case LegendItem::kRounds: RoundRing(cr, x, y); break;
      case LegendItem::kCounting:
        RoundRing(cr, x, y);
        CountsSquare(cr, x, y);
        break;
      case LegendItem::kCap:
        CapStyle(cr);
        LineSample(cr, x, y);
        break;
      case LegendItem::kRecord: RecordDiamond(cr, x, y); break;
    }
    Font(cr, kTextSize);
    Use(cr, kInk);
    Text(cr, e.x + 28, e.baseline, e.words);
  }
}

// A line of the heading from `x` to the picture's right edge: in the size given, or smaller
// until it fits (not below two thirds of it, where it may run off).
void HeadingLine(cairo_t* cr, const ChartLayout& l, double baseline, const std::string& text,
                 double size, bool bold) {
  const double room = l.size.width - l.plot.x - 8;
  Font(cr, size, bold);
  const double width = Width(cr, text);
  // At size 15 with 734 points of room, a text 1000 wide shrinks to about 11; one 1200 wide would
  // need 9.2, but stops at 10 and runs over.
  if (width > room) Font(cr, std::max(size * 2 / 3, size * room / width), bold);
  Text(cr, l.plot.x, baseline, text);
}

}  // namespace

void DrawChart(cairo_t* cr, const ChartLayout& l, const HandicapHistory& h, const ChartText& text) {
  Use(cr, kPaper);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

  Use(cr, kInk);
  HeadingLine(cr, l, 28, text.golfer, kTitleSize, true);
  const std::string journal =
      text.journalSince
          ? "handicap from the club's journal, which runs since " + DateText(*text.journalSince)
          : "the club's journal holds no lines yet";
  const std::string subtitle = text.club.empty() ? journal : text.club + " \u2014 " + journal;
  Font(cr, kTextSize);
  // Measured in the font just set and against HeadingLine's own room, so a long club name splits
  // the line instead of shrinking it. Without a club there is nothing to split.
  if (text.club.empty() || Width(cr, subtitle) <= l.size.width - l.plot.x - 8) {
    HeadingLine(cr, l, 48, subtitle, kTextSize, false);
  } else {  // the club on one line, the journal on the next
    HeadingLine(cr, l, 46, text.club, kTextSize, false);
    HeadingLine(cr, l, 60, journal, kTextSize, false);
  }

  // Later marks cover earlier ones: the handicap line and dots lie over the rings, the rings over
  // the grid and cap.
  Axes(cr, l);
  Cap(cr, l);
  Rounds(cr, l, h);
  Handicaps(cr, l, h);
  // The record is tested first, since a history with one may have no handicaps or rounds either.
  if (h.record) {
    Note(cr, l, "No handicap in the journal for this golfer: the record's handicap today");
  } else if (h.handicaps.empty() && h.rounds.empty()) {
    Note(cr, l, "No handicap yet: no round entered");
  }
  Legend(cr, l);
}

}  // namespace bravello::plot
