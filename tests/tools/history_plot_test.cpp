// bravello history --plot: the picture of a golfer's handicap, read back from the files it
// writes. Points come back from the SVG's coordinates through the chart's own scales and are
// compared with the journal's values and with differentials worked out here by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "chart_reading.h"
#include "data/journal.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/wall_clock.h"
#include "records/handicap.h"
#include "tool_fixture.h"
#include "tools/plot/chart_layout.h"
#include "tools/plot/drawing_caches.h"

namespace bravello::test {
namespace {

using plot::kMarks;

// "2025-01-12 14:00" of a chart's day, by the calendar alone.
std::string Minute(double day) {
  using namespace std::chrono;
  const double whole = std::floor(day);
  const year_month_day date{sys_days{days{static_cast<int>(whole)}}};
  const auto minutes = static_cast<int>(std::lround((day - whole) * 24 * 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                minutes / 60, minutes % 60);
  return buf;
}

// A value as read back: cairo keeps a path's coordinates in 1/256 of a point, a few
// thousandths of a handicap at the default size, so values are compared as the screens show
// handicaps, to two decimals.
double Read(double value) { return std::round(value * 100) / 100; }

// The extent of the chart's marks: octagons with their corners at the radius, squares and
// diamonds of the given half size.
double Octagon(double radius) { return 2 * radius * std::cos(std::numbers::pi / 8); }

struct Reading {
  std::string minute;
  double value = 0;
  bool operator==(const Reading&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << r.minute << " " << r.value;
}

class HistoryPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings s = DefaultSettings();
    s.clubName = "Fairway Club";
    s.clubLocation = "Elm Bay";
    WriteSettings(dir, s);
  }

  static JournalEntry Line(const std::string& time, JournalEvent event, int card) {
    JournalEntry e;
    e.time = time;
    e.program = "PELWIN";
    e.terminal = "tty1";
    e.event = event;
    e.card = card;
    e.lastName = "GREEN";
    e.firstName = "ANN";
    return e;
  }
  static JournalEntry Round(const std::string& time, int card, int score, float rating,
                            float before, float after) {
    JournalEntry e = Line(time, JournalEvent::kScore, card);
    e.score = score;
    e.rating = rating;
    e.handicapBefore = before;
    e.handicapAfter = after;
    return e;
  }
  void WriteJournal(const std::vector<JournalEntry>& entries) {
    std::string text = JournalHeaderLine();
    for (const JournalEntry& e : entries) text += FormatJournalLine(e);
    dir.Write("ITEM.005", text);
  }

  CommandRun Plot(int card, const std::string& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"history", dir.Path(),    "--card", std::to_string(card),
                                     "--plot",  dir.File(file)};
    args.insert(args.end(), more.begin(), more.end());
    return Bravello(args);
  }

  // The chart's layout for the card, as the command lays it out.
  plot::ChartLayout LayoutFor(int card, const GolferRecord* record,
                              plot::ChartSize size = plot::ChartSize{}) {
    plot::HistoryInput input;
    input.lines = EntriesOfCard(ParseJournal(dir.Read("ITEM.005")).entries, card);
    input.record = record;
    input.today = plot::DayOf(SystemLocalNow());
    plot::ChartLayout layout =
        plot::LayOutChart(plot::BuildHandicapHistory(input), size, input.today);
    plot::ReleaseDrawingCaches();
    return layout;
  }

  // The shapes inside the plot area of the extent `extent`, each read back through the scales.
  static std::vector<Reading> Marks(const std::vector<SvgShape>& shapes, const plot::ChartLayout& l,
                                    double extent) {
    std::vector<Reading> out;
    for (const SvgShape& s : shapes) {
      const SvgPoint m = s.Middle();
      if (!s.closed || !l.plot.Holds(m.x, m.y)) continue;
      if (std::abs(s.Width() - extent) > 0.01 || std::abs(s.Height() - extent) > 0.01) continue;
      out.push_back({Minute(l.x.Invert(m.x)), Read(l.y.Invert(m.y))});
    }
    return out;
  }

  TempDir dir;
};

// Ann's rounds, and a correction of the first one (slot 3 by then) from 90 to 82; a rename,
// which gives no handicap; another golfer's round between them.
TEST_F(HistoryPlot, ThePlottedPointsAreTheJournalsValues) {
  JournalEntry add = Line("2025-01-05T10:00:00+01:00", JournalEvent::kAdd, 7);
  add.newValue = "01-05-2025";
  add.handicapAfter = 0;
  JournalEntry corrected = Line("2025-03-20T09:00:00+01:00", JournalEvent::kScoreCorrection, 7);
  corrected.item = "3";
  corrected.score = 82;
  corrected.rating = 70;
  corrected.oldValue = "90";
  corrected.newValue = "82";
  corrected.handicapBefore = 13.44F;
  corrected.handicapAfter = 11.52F;
  JournalEntry renamed = Line("2025-04-01T08:30:00+02:00", JournalEvent::kLastName, 7);
  renamed.oldValue = "GREEN";
  renamed.newValue = "GREENE";
  WriteJournal({add, Round("2025-01-12T14:00:00+01:00", 7, 90, 70, 0, 19.2F),
                Round("2025-02-01T12:00:00+01:00", 8, 110, 70, 0, 36),
                Round("2025-02-09T15:30:00+01:00", 7, 86, 70.5F, 19.2F, 15.36F),
                Round("2025-03-02T11:00:00+01:00", 7, 85, 70.5F, 15.36F, 13.44F), corrected,
                renamed});
  GolferRecord ann = MakeGolfer("ANN", "GREENE", "ANN", 7);
  ann.totalScores = 3;
  ann.scores[1] = 85;
  ann.ratings[1] = 70.5F;
  ann.scores[2] = 86;
  ann.ratings[2] = 70.5F;
  ann.scores[3] = 82;
  ann.ratings[3] = 70;
  ann.handicap = 11.52F;
  WriteGolfers(dir, {ann, MakeGolfer("BEN", "BROWN", "BEN", 8)});

  CommandRun run = Plot(7, "ann.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "The handicap over time of ANN GREENE, card 7, is drawn in " +
                         dir.File("ann.svg") + ": 4 handicaps, 3 rounds (1 counting now).\n");
  const std::vector<SvgShape> shapes = SvgShapes(dir.Read("ann.svg"));
  const plot::ChartLayout l = LayoutFor(7, &ann);

  // The handicap after each event: the line through them, and a dot on each.
  const std::vector<Reading> handicaps = {{"2025-01-12 14:00", 19.2},
                                          {"2025-02-09 15:30", 15.36},
                                          {"2025-03-02 11:00", 13.44},
                                          {"2025-03-20 09:00", 11.52}};
  std::vector<std::vector<Reading>> lines;
  for (const SvgShape& s : shapes) {
    if (s.closed || s.dashed || s.points.size() != handicaps.size()) continue;
    std::vector<Reading> read;
    for (const SvgPoint& p : s.points) {
      read.push_back({Minute(l.x.Invert(p.x)), Read(l.y.Invert(p.y))});
    }
    lines.push_back(read);
  }
  EXPECT_EQ(lines, std::vector<std::vector<Reading>>{handicaps});
  EXPECT_EQ(Marks(shapes, l, Octagon(kMarks.handicapDot)), handicaps);

  // Each round's differential as corrected: 82 - 70 = 12, 86 - 70.5 = 15.5 to 16, 85 - 70.5 =
  // 14.5 to 14. Of three rounds the lowest counts.
  EXPECT_EQ(Marks(shapes, l, Octagon(kMarks.round)),
            (std::vector<Reading>{
                {"2025-01-12 14:00", 12}, {"2025-02-09 15:30", 16}, {"2025-03-02 11:00", 14}}));
  EXPECT_EQ(Marks(shapes, l, 2 * kMarks.counts), (std::vector<Reading>{{"2025-01-12 14:00", 12}}));

  // The cap across the plot as a dashed line (the handicaps' line is solid: in grey print the
  // two differ by their strokes), the axis's values from 0 to beyond it, the dates of the months.
  bool cap = false;
  for (const SvgShape& s : shapes) {
    cap = cap || (s.dashed && s.points.size() == 2 && s.Width() == l.plot.width &&
                  s.Height() == 0 && std::abs(l.y.Invert(s.points[0].y) - HandicapCap()) < 1e-4);
  }
  EXPECT_TRUE(cap);
  EXPECT_EQ(l.values.low, 0);
  EXPECT_GE(l.values.high, HandicapCap());
  std::vector<std::string> dates;
  for (const plot::DateTick& t : l.dates) dates.push_back(t.label);
  EXPECT_EQ(dates, (std::vector<std::string>{"2025-02", "2025-03", "2025-04"}));
}

// At the edges of --size: at the smallest every word of the heading and the legend is on the
// page and the cap's name lies beside the plot, not over its marks; at a tall size the value
// axis reaches beyond the cap, so that its dashed line is not the frame's edge.
TEST_F(HistoryPlot, AtTheEdgesOfTheSizesNothingIsCutAndTheCapShows) {
  Settings s = DefaultSettings();
  s.clubName = "Royal Fairway and Links Golf Club";
  s.clubLocation = "Elm Bay, South Carolina";
  WriteSettings(dir, s);
  WriteJournal({Round("2025-01-12T14:00:00+01:00", 7, 100, 70, 0, 28.8F),
                Round("2025-02-09T15:30:00+01:00", 7, 105, 70, 28.8F, 30.72F)});
  GolferRecord g = MakeGolfer("ANN", "GREEN", "ANN", 7);
  g.totalScores = 2;
  g.scores[1] = 105;
  g.ratings[1] = 70;
  g.scores[2] = 100;
  g.ratings[2] = 70;
  g.handicap = 30.72F;
  WriteGolfers(dir, {g});

  const plot::ChartLayout tall = LayoutFor(7, &g, {1600, 1600});
  EXPECT_GT(tall.values.high, HandicapCap());
  EXPECT_GT(tall.y(HandicapCap()), tall.plot.y + 1);

  const plot::ChartLayout small = LayoutFor(7, &g, plot::kSmallestChart);
  ASSERT_EQ(Plot(7, "small.pdf", {"--size", "320x240"}).status, 0);
  if (!PdfText(dir.File("small.pdf"))) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  for (const char* word : {"Carolina", "2025-01-12", "event", "rating)", "now", "36", "cap"}) {
    std::optional<WordBox> box = PdfWordBox(dir.File("small.pdf"), word);
    ASSERT_TRUE(box) << word;
    EXPECT_GE(box->xMin, 0) << word;
    EXPECT_LE(box->xMax, 320) << word;
    EXPECT_LE(box->yMax, 240) << word;
  }
  // The cap's name: once in the legend, once beside the frame.
  const std::vector<WordBox> caps = PdfWordBoxes(dir.File("small.pdf"), "cap");
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_GE(std::max(caps[0].xMin, caps[1].xMin), small.plot.Right());
}

// A golfer imported before the journal began: the record's handicap today, one point, and the
// picture says since when the journal runs. A golfer added with no round yet: no handicap.
TEST_F(HistoryPlot, AGolferWithoutJournalLinesIsTheRecordsHandicapTodayAndAnEmptyOneHasNone) {
  JournalEntry add = Line("2025-02-01T09:00:00+01:00", JournalEvent::kAdd, 10);
  add.newValue = "02-01-2025";
  add.handicapAfter = 0;
  WriteJournal({add});
  GolferRecord old = MakeGolfer("OLDER", "ASH", "OLIVE", 9);
  old.totalScores = 1;
  old.scores[1] = 88;
  old.ratings[1] = 70;
  old.handicap = 12.5F;  // as another system had it
  GolferRecord fresh = MakeGolfer("FRESH", "NEW", "NORA", 10);
  WriteGolfers(dir, {old, fresh});

  struct Case {
    int card;
    std::string out;
    std::vector<Reading> diamonds;
    std::string note;
  };
  const std::string today = Minute(plot::DayOf(SystemLocalNow())).substr(0, 10);
  const Case cases[] = {
      {9,
       ": 0 handicaps, 0 rounds (0 counting now), the record's handicap as the journal has none.\n",
       {{today, 12.5}},
       "No handicap in the journal for this golfer"},
      {10, ": 0 handicaps, 0 rounds (0 counting now).\n", {}, "No handicap yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    CommandRun run = Plot(c.card, "one.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with(c.out)) << run.out;
    const std::vector<SvgShape> shapes = SvgShapes(dir.Read("one.svg"));
    const plot::ChartLayout l = LayoutFor(c.card, c.card == 9 ? &old : &fresh);
    std::vector<Reading> diamonds = Marks(shapes, l, 2 * kMarks.record);
    for (Reading& r : diamonds) r.minute = r.minute.substr(0, 10);
    EXPECT_EQ(diamonds, c.diamonds);
    EXPECT_EQ(Marks(shapes, l, Octagon(kMarks.handicapDot)), std::vector<Reading>{});
    EXPECT_EQ(Marks(shapes, l, Octagon(kMarks.round)), std::vector<Reading>{});
    EXPECT_GE(l.x.high - l.x.low, 14);

    ASSERT_EQ(Plot(c.card, "one.pdf").status, 0);
    std::optional<std::string> text = PdfText(dir.File("one.pdf"));
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup.sh) is not installed";
    EXPECT_NE(text->find("journal, which runs since 2025-02-01"), std::string::npos) << *text;
    EXPECT_NE(text->find(c.note), std::string::npos) << *text;
    // The legend names only what is drawn: the cap, and the record's handicap where it is.
    EXPECT_NE(text->find("the cap of 36"), std::string::npos) << *text;
    EXPECT_EQ(text->find("the record's handicap today") != std::string::npos, c.card == 9) << *text;
    for (const char* absent :
         {"handicap after each event", "a round's differential", "counts for the handicap now"}) {
      EXPECT_EQ(text->find(absent), std::string::npos) << absent << "\n" << *text;
    }
  }
}

// One round in the journal: one handicap, a dot at the journal's value and no line through it,
// on a time axis of two weeks at least. With no journal file at all the record's handicap is
// the one point and the picture says the journal holds no lines yet.
TEST_F(HistoryPlot, AOnePointHistoryIsOneMarkAndNoLine) {
  GolferRecord g = MakeGolfer("ONCE", "GREEN", "ANN", 3);
  g.totalScores = 1;
  g.scores[1] = 95;
  g.ratings[1] = 70;
  g.handicap = 24.96F;
  WriteGolfers(dir, {g});
  struct Case {
    bool journal;
    std::string out;
    double extent;  // of the one mark
    std::string says;
  };
  const Case cases[] = {
      {true, ": 1 handicap, 1 round (1 counting now).\n", Octagon(kMarks.handicapDot),
       "journal, which runs since 2025-05-03"},
      {false,
       ": 0 handicaps, 0 rounds (0 counting now), the record's handicap as the journal has none.\n",
       2 * kMarks.record, "the club's journal holds no lines yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    if (c.journal) {
      WriteJournal({Round("2025-05-03T14:00:00+02:00", 3, 95, 70, 0, 24.96F)});
    } else {
      std::filesystem::remove(dir.File("ITEM.005"));
    }
    CommandRun run = Plot(3, "one.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with(c.out)) << run.out;
    const std::vector<SvgShape> shapes = SvgShapes(dir.Read("one.svg"));
    const plot::ChartLayout l = LayoutFor(3, &g);
    EXPECT_GE(l.x.high - l.x.low, 14);
    const std::vector<Reading> marks = Marks(shapes, l, c.extent);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].value, 24.96);
    const std::string today = Minute(plot::DayOf(SystemLocalNow())).substr(0, 10);
    EXPECT_EQ(c.journal ? marks[0].minute : marks[0].minute.substr(0, 10),
              c.journal ? "2025-05-03 14:00" : today);
    // No line starts, ends or turns at the mark.
    for (const SvgShape& mark : shapes) {
      if (!mark.closed || std::abs(mark.Width() - c.extent) > 0.01) continue;
      const SvgPoint m = mark.Middle();
      if (!l.plot.Holds(m.x, m.y)) continue;
      for (const SvgShape& s : shapes) {
        if (s.closed) continue;
        for (const SvgPoint& p : s.points) {
          EXPECT_GT(std::hypot(p.x - m.x, p.y - m.y), 0.5) << p.x << "," << p.y;
        }
      }
    }

    ASSERT_EQ(Plot(3, "one.pdf").status, 0);
    std::optional<std::string> text = PdfText(dir.File("one.pdf"));
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup.sh) is not installed";
    EXPECT_NE(text->find(c.says), std::string::npos) << *text;
  }
}

// The PDF's text: the golfer's name and card, the club, dates and values on the axes; never the
// password.
TEST_F(HistoryPlot, ThePdfSaysWhoseHandicapAndWhereButNoPassword) {
  WriteJournal({Round("2025-05-03T14:00:00+02:00", 3, 95, 70, 0, 24.96F),
                Round("2025-06-07T15:00:00+02:00", 3, 91, 71, 24.96F, 19.2F)});
  GolferRecord g = MakeGolfer("SECRET42", "M\x81ller", "J\x81rgen", 3);  // Müller, Jürgen
  g.totalScores = 2;
  g.scores[1] = 91;
  g.ratings[1] = 71;
  g.scores[2] = 95;
  g.ratings[2] = 70;
  g.handicap = 19.2F;
  WriteGolfers(dir, {g});
  ASSERT_EQ(Plot(3, "card.PDF").status, 0);
  std::optional<std::string> text = PdfText(dir.File("card.PDF"));
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup.sh) is not installed";
  for (const char* expected :
       {"Jürgen Müller, card 3", "Fairway Club, Elm Bay", "2025-05", "2025-06", "36", "19.20",
        "counts for the handicap now", "the cap"}) {
    EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
  }
  EXPECT_EQ(text->find("SECRET"), std::string::npos) << *text;
}

// Handicaps that are no numbers (a damaged line, a damaged record) are left out, not drawn.
TEST_F(HistoryPlot, AHandicapThatIsNoNumberIsLeftOut) {
  std::string journal = JournalHeaderLine();
  journal += FormatJournalLine(Round("2025-05-03T14:00:00+02:00", 3, 95, 70, 0, 24.96F));
  for (const char* bad : {"nan", "inf", "-inf"}) {
    journal +=
        std::string("2025-05-04T14:00:00+02:00\tPELWIN\t-\tscore\t3\tGREEN\tANN\t\t90\t70\t\t\t") +
        "24.96\t" + bad + "\n";
  }
  dir.Write("ITEM.005", journal);
  ASSERT_EQ(ParseJournal(journal).entries.size(), 4U);
  GolferRecord g = MakeGolfer("NAN", "GREEN", "ANN", 3);
  g.handicap = std::numeric_limits<float>::quiet_NaN();
  WriteGolfers(dir, {g});
  CommandRun run = Plot(3, "nan.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with(": 1 handicap, 4 rounds (0 counting now).\n")) << run.out;
  EXPECT_EQ(plot::RoundTicks(0, std::numeric_limits<double>::infinity(), 2).values,
            (std::vector<double>{0, 0.5, 1}));
}

TEST_F(HistoryPlot, APngIsOfTheStatedSize) {
  WriteJournal({Round("2025-05-03T14:00:00+02:00", 3, 95, 70, 0, 24.96F)});
  WriteGolfers(dir, {MakeGolfer("PNG", "PNG", "PAT", 3)});
  struct Case {
    std::vector<std::string> size;
    unsigned width, height;
  };
  for (const Case& c : {Case{{}, 800, 500}, Case{{"--size", "640x400"}, 640, 400},
                        Case{{"--size", "320x1200"}, 320, 1200}}) {
    ASSERT_EQ(Plot(3, "p.png", c.size).status, 0);
    std::optional<PngSize> size = PngSizeOf(dir.Read("p.png"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
  }
}

TEST_F(HistoryPlot, RefusesWhatItCannotDrawAndLeavesNoFile) {
  WriteJournal({Round("2025-05-03T14:00:00+02:00", 3, 95, 70, 0, 24.96F)});
  WriteGolfers(dir, {MakeGolfer("ONE", "TWIN", "A", 5), MakeGolfer("TWO", "TWIN", "B", 5)});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::string out = dir.File("x.svg");
  const Case cases[] = {
      {{"--plot", out}, 2, "--plot draws one golfer: give --card N"},
      {{"--card", "3", "--plot", dir.File("x.gif")}, 2, "a .svg, .png or .pdf file, not"},
      {{"--card", "3", "--plot", out, "--csv"}, 2, "--plot or --csv, not both"},
      {{"--card", "3", "--plot", out, "--size", "100x100"}, 2, "--size takes WIDTHxHEIGHT"},
      {{"--card", "3", "--plot", out, "--size", "800by500"}, 2, "--size takes WIDTHxHEIGHT"},
      {{"--card", "3", "--plot", out, "--size", "4001x500"}, 2, "--size takes WIDTHxHEIGHT"},
      {{"--card", "3", "--size", "800x500"}, 2, "--size is the size of a --plot picture"},
      {{"--card", "4", "--plot", out}, 1, "no golfer has card 4"},
      {{"--card", "5", "--plot", out}, 1, "card 5 is held by 2 golfers"},
      {{"--card", "3", "--plot", dir.File("no/such/dir/x.svg")}, 1, "cannot write it"},
      {{"--card", "3", "--plot", dir.File("ITEM.001.svg")}, 1, "of the club directory"},
      {{"--card", "3", "--plot", dir.File("golfers.svg")}, 1, "ITEM.001 of the club directory"},
  };
  // A symlink to the golfer file: the picture never goes over it.
  ASSERT_EQ(::symlink("ITEM.001", dir.File("golfers.svg").c_str()), 0);
  const std::string golfers = ReadFileBytes(dir.File("ITEM.001"));
  for (const Case& c : cases) {
    std::vector<std::string> args = {"history", dir.Path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CommandRun run = Bravello(args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(dir.Exists("x.svg")) << c.says;
    EXPECT_FALSE(dir.Exists("ITEM.001.svg")) << c.says;
  }
  EXPECT_EQ(ReadFileBytes(dir.File("ITEM.001")), golfers);
}

// The scales: back and forth, round steps, month and day marks.
TEST(ChartScale, StepsAndDatesAreRound) {
  const plot::LinearScale s{-5, 40, 422, 74};
  for (double v : {-5.0, 0.0, 13.44, 40.0}) EXPECT_NEAR(s.Invert(s(v)), v, 1e-12);
  EXPECT_EQ(s(-5), 422);
  EXPECT_EQ(s(40), 74);

  struct Ticks {
    double low, high;
    int most;
    std::vector<double> values;
  };
  for (const Ticks& t : {Ticks{0, 36, 9, {0, 5, 10, 15, 20, 25, 30, 35, 40}},
                         Ticks{-3.2, 36, 5, {-10, 0, 10, 20, 30, 40}}, Ticks{0, 36, 2, {0, 20, 40}},
                         Ticks{4, 4, 4, {3, 3.5, 4, 4.5, 5}}}) {
    EXPECT_EQ(plot::RoundTicks(t.low, t.high, t.most).values, t.values) << t.low << " " << t.high;
  }

  auto day = [](const char* time) { return *plot::JournalDay(time); };
  struct Dates {
    const char* from;
    const char* to;
    int most;
    std::vector<std::string> labels;
  };
  for (const Dates& d :
       {Dates{"2023-03-02T10:00:00+01:00",
              "2025-10-18T13:00:00+02:00",
              9,
              {"2023-07", "2024-01", "2024-07", "2025-01", "2025-07"}},
        Dates{"2023-03-02T10:00:00+01:00", "2025-10-18T13:00:00+02:00", 2, {"2024", "2025"}},
        Dates{"2025-12-20T10:00:00+01:00",
              "2026-01-03T10:00:00+01:00",
              3,
              {"2025-12-22", "2025-12-29"}},
        Dates{"2025-11-20T10:00:00+01:00",
              "2026-02-10T10:00:00+01:00",
              4,
              {"2025-12", "2026-01", "2026-02"}}}) {
    std::vector<std::string> labels;
    for (const plot::DateTick& t : plot::DateTicks(day(d.from), day(d.to), d.most)) {
      labels.push_back(t.label);
      EXPECT_EQ(plot::DateText(t.day).substr(0, t.label.size()), t.label);
    }
    EXPECT_EQ(labels, d.labels) << d.from << " " << d.to;
  }
}

}  // namespace
}  // namespace bravello::test
