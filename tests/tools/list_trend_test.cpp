// The notice-board list's trend of each golfer's handicap: inline SVG in the HTML page and a
// line in the PDF's last column, read back through the trend's own scales and compared with the
// journal's handicaps.
#include <gtest/gtest.h>

#include <cmath>

#include "board_pdf.h"
#include "chart_reading.h"
#include "data/journal.h"
#include "harness/club.h"
#include "tool_fixture.h"
#include "tools/plot/trend_line.h"

namespace bravello::test {
namespace {

struct Point {
  std::string date;
  double handicap = 0;
};

class ListTrend : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDefaultSettings(dir);
    std::string journal = JournalHeaderLine();
    journal += Round("2025-03-01T10:00:00+01:00", 1, "THREE", 20);
    journal += Round("2025-04-01T10:00:00+02:00", 2, "ONE", 11);
    journal += Round("2025-05-01T10:00:00+02:00", 1, "THREE", 18.5F);
    journal += Round("2025-06-01T10:00:00+02:00", 4, "TWIN", 9);
    journal += Round("2025-07-01T10:00:00+02:00", 4, "TWIN", 8);
    journal += Round("2025-09-01T10:00:00+02:00", 1, "THREE", 17);
    dir.Write("ITEM.005", journal);
    WriteGolfers(dir, {MakeGolfer("P1", "THREE", "A", 1), MakeGolfer("P2", "ONE", "A", 2),
                       MakeGolfer("P3", "NONE", "A", 3), MakeGolfer("P4", "TWIN", "A", 4),
                       MakeGolfer("P5", "TWIN", "B", 4)});
  }

  // The journal's line of a round of that card.
  [[nodiscard]] static std::string Round(const char* time, int card, const char* last,
                                         float after) {
    JournalEntry e;
    e.time = time;
    e.program = "PELWIN";
    e.terminal = "-";
    e.event = JournalEvent::kScore;
    e.card = card;
    e.lastName = last;
    e.firstName = "A";
    e.score = 90;
    e.rating = 70;
    e.handicapAfter = after;
    return FormatJournalLine(e);
  }

  // The row of the golfer of that last name and first name.
  [[nodiscard]] static std::string Row(const std::string& html, const std::string& name) {
    const std::size_t at = html.find("<td>" + name + "</td>");
    if (at == std::string::npos) return "";
    const std::size_t from = html.rfind("<tr>", at);
    return html.substr(from, html.find("</tr>", at) - from);
  }

  TempDir dir;
};

// THREE's three handicaps come back from the polyline's points; ONE has one, NONE none, and
// the card two golfers hold gets none either.
TEST_F(ListTrend, EachGolferWithTwoHandicapsOrMoreHasItsLine) {
  CommandRun run = Bravello({"list", dir.Path(), "--format", "html"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& html = run.out;
  EXPECT_NE(html.find("<th>Trend</th>"), std::string::npos);
  for (const char* outside : {"<script", "href=", "src=", "url("}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }

  const std::string three = Row(html, "THREE</td><td>A");
  const std::size_t points = three.find("points=\"");
  ASSERT_NE(points, std::string::npos) << three;
  const std::vector<plot::HandicapPoint> journal = {
      {*plot::JournalDay("2025-03-01T10:00:00+01:00"), 20},
      {*plot::JournalDay("2025-05-01T10:00:00+02:00"), 18.5F},
      {*plot::JournalDay("2025-09-01T10:00:00+02:00"), 17}};
  const plot::TrendLayout l = plot::LayOutTrend(journal, plot::TrendBox{});
  std::vector<std::string> read;
  std::istringstream in(three.substr(points + 8, three.find('"', points + 8) - points - 8));
  for (std::string pair; in >> pair;) {
    const double x = std::stod(pair.substr(0, pair.find(',')));
    const double y = std::stod(pair.substr(pair.find(',') + 1));
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", l.y.Invert(y));
    read.push_back(plot::DateText(l.x.Invert(x) + 0.01) + " " + value);
  }
  EXPECT_EQ(read,
            (std::vector<std::string>{"2025-03-01 20.00", "2025-05-01 18.50", "2025-09-01 17.00"}));
  EXPECT_NE(three.find("aria-label=\"Handicap 20.00 on 2025-03-01, 17.00 on 2025-09-01\""),
            std::string::npos)
      << three;

  for (const char* name : {"ONE</td><td>A", "NONE</td><td>A", "TWIN</td><td>A", "TWIN</td><td>B"}) {
    const std::string row = Row(html, name);
    EXPECT_NE(row.find("<td class=\"trend\"></td>"), std::string::npos) << name << ": " << row;
  }
}

TEST_F(ListTrend, NoJournalNoTrendColumn) {
  dir.Write("ITEM.005", JournalHeaderLine());
  CommandRun run = Bravello({"list", dir.Path(), "--format", "html"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Trend"), std::string::npos);
  EXPECT_EQ(run.out.find("<svg"), std::string::npos);
}

// The PDF's Trend column holds THREE's line, its corners where the trend's scales put the
// journal's handicaps in the cell under the head, on THREE's row; no other golfer has a line.
TEST_F(ListTrend, PdfHasTheColumnWithTheLineOfEachGolferWithTwoHandicaps) {
  CommandRun run = Bravello({"list", dir.Path(), "--format", "pdf", "--paper", "a4"});
  ASSERT_EQ(run.status, 0) << run.err;
  dir.Write("list.pdf", run.out);
  const std::optional<std::string> svg = PdfPageSvg(dir.File("list.pdf"));
  const std::optional<std::string> text = PdfText(dir.File("list.pdf"));
  if (!svg || !text)
    GTEST_SKIP() << "no pdftocairo or pdftotext (poppler-utils, from scripts/setup.sh)";
  const std::optional<WordBox> head = PdfWordBox(dir.File("list.pdf"), "Trend");
  const std::optional<WordBox> three = PdfWordBox(dir.File("list.pdf"), "THREE");
  ASSERT_TRUE(head) << *text;
  ASSERT_TRUE(three) << *text;

  // The lines drawn through more than two corners that end elsewhere than they start (not the
  // last point's dot): only a trend has them.
  std::vector<SvgShape> lines;
  for (const SvgShape& s : SvgShapes(*svg)) {
    const SvgPoint& a = s.points.front();
    const SvgPoint& b = s.points.back();
    if (!s.closed && s.points.size() > 2 && std::hypot(a.x - b.x, a.y - b.y) > 1)
      lines.push_back(s);
  }
  std::string drawn;
  for (const SvgShape& s : lines) {
    for (const SvgPoint& p : s.points)
      drawn += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    drawn += "\n";
  }
  ASSERT_EQ(lines.size(), 1u) << drawn;
  const std::vector<plot::HandicapPoint> journal = {
      {*plot::JournalDay("2025-03-01T10:00:00+01:00"), 20},
      {*plot::JournalDay("2025-05-01T10:00:00+02:00"), 18.5F},
      {*plot::JournalDay("2025-09-01T10:00:00+02:00"), 17}};
  ASSERT_EQ(lines[0].points.size(), journal.size());
  const plot::TrendLayout l = plot::LayOutTrend(journal, tool::kBoardPdfTrend);
  // The cell's corner, from the first point; the cell stands under the head, on THREE's row.
  const double cellX = lines[0].points[0].x - l.x(journal[0].day);
  const double cellY = lines[0].points[0].y - l.y(journal[0].handicap);
  EXPECT_NEAR(cellX, head->xMin, 1);
  EXPECT_GT(cellY + tool::kBoardPdfTrend.height / 2, three->yMin);
  EXPECT_LT(cellY + tool::kBoardPdfTrend.height / 2, three->yMax);
  std::vector<std::string> read;
  for (const SvgPoint& p : lines[0].points) {
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", l.y.Invert(p.y - cellY));
    read.push_back(plot::DateText(l.x.Invert(p.x - cellX) + 0.01) + " " + value);
  }
  EXPECT_EQ(read,
            (std::vector<std::string>{"2025-03-01 20.00", "2025-05-01 18.50", "2025-09-01 17.00"}));
}

// Without a golfer of two handicaps the PDF has no Trend column, as the HTML page has none: an
// empty journal, and one with a single round.
TEST_F(ListTrend, PdfWithoutTwoHandicapsHasNoTrendColumn) {
  for (const std::string& rounds :
       {std::string(), Round("2025-03-01T10:00:00+01:00", 1, "THREE", 20)}) {
    dir.Write("ITEM.005", JournalHeaderLine() + rounds);
    CommandRun run = Bravello({"list", dir.Path(), "--format", "pdf", "--paper", "a4"});
    ASSERT_EQ(run.status, 0) << run.err;
    dir.Write("list.pdf", run.out);
    const std::optional<std::string> text = PdfText(dir.File("list.pdf"));
    if (!text) GTEST_SKIP() << "no pdftotext (poppler-utils, from scripts/setup.sh)";
    EXPECT_NE(text->find("THREE"), std::string::npos) << *text;
    EXPECT_EQ(text->find("Trend"), std::string::npos) << rounds << *text;
  }
}

// Long names leave the trend less room: its column narrows, or goes where too little is left,
// but nothing is drawn past the right margin.
TEST_F(ListTrend, PdfTrendStaysInsideTheMarginBesideLongNames) {
  const double margin = tool::SizeOf(tool::Paper::kA4).width - 48;
  struct Case {
    const char* first;
    bool column;
  };
  for (const Case c : {Case{"WWWWWW", true}, Case{"WWWWWWWWWWWW", false}}) {
    WriteGolfers(dir, {MakeGolfer("P1", "WWWWWWWWWWWWWWWWWW", c.first, 1)});
    CommandRun run = Bravello({"list", dir.Path(), "--format", "pdf", "--paper", "a4"});
    ASSERT_EQ(run.status, 0) << run.err;
    dir.Write("list.pdf", run.out);
    const std::optional<std::string> svg = PdfPageSvg(dir.File("list.pdf"));
    if (!svg) GTEST_SKIP() << "no pdftocairo (poppler-utils, from scripts/setup.sh)";
    std::size_t lines = 0;
    for (const SvgShape& s : SvgShapes(*svg)) {
      for (const SvgPoint& p : s.points) EXPECT_LE(p.x, margin + 0.5) << c.first;
      if (!s.closed && s.points.size() == 3) ++lines;
    }
    const std::optional<WordBox> head = PdfWordBox(dir.File("list.pdf"), "Trend");
    EXPECT_EQ(head.has_value(), c.column) << c.first;
    if (head) {
      EXPECT_LE(head->xMax, margin) << c.first;
    }
    EXPECT_EQ(lines, c.column ? 1u : 0u) << c.first;
  }
}

// A trend whose handicaps hardly move stays a nearly flat line across the middle: the box's
// height stands for at least kTrendSpan.
TEST(TrendLine, ASmallMoveStaysSmallAndOnePointIsNoLine) {
  const std::vector<plot::HandicapPoint> flat = {{100, 12}, {130, 12.2F}};
  const plot::TrendLayout l = plot::LayOutTrend(flat, plot::TrendBox{});
  EXPECT_NEAR(l.y.high - l.y.low, plot::kTrendSpan, 1e-9);
  const plot::TrendBox box;
  EXPECT_NEAR(l.y(12.1), box.height / 2, 1e-6);
  EXPECT_NEAR(l.x(100), plot::kTrendInset, 1e-9);
  EXPECT_NEAR(l.x(130), box.width - plot::kTrendInset, 1e-9);
  EXPECT_EQ(plot::TrendSvg({{100, 12}}, box), "");
  EXPECT_EQ(plot::TrendSvg({}, box), "");
}

}  // namespace
}  // namespace bravello::test
