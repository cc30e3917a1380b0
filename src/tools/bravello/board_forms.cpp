/*
 * Renders one notice board in three forms: aligned plain text, CSV and a complete HTML page. Each
 * form takes its cells from BoardRow and matches them by position to the board's columns, whose
 * numeric flag decides alignment or, in CSV, how the cell is treated. The text form has to build
 * its rows before printing, while the other two write each row as they go.
 */
#include "board_forms.h"

#include <algorithm>

#include "data/csv.h"
#include "platform/cp437.h"
#include "tools/plot/trend_line.h"

namespace bravello::tool {

namespace {

// Characters on the screen: every code point is one (the glyphs of code page 437 are all of
// single width).
std::size_t Width(const std::string& utf8) {
  // Text that does not decode as UTF-8 is measured in bytes instead.
  std::optional<std::u32string> chars = DecodeUtf8(utf8);
  return chars ? chars->size() : utf8.size();
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
  // The min keeps the unsigned subtraction from wrapping when the text is wider than the column;
  // such text gets no padding and is not cut. A four-character text in a width of 6 gets two
  // blanks.
  std::string pad(width - std::min(width, Width(text)), ' ');
  return right ? pad + text : text + pad;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Both kinds
// of quote are replaced too, which lets the result stand inside an attribute value.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string BoardText(const NoticeBoard& board) {
  // Widths start from the heads and grow with the cells, so they are final only after the last
  // golfer; the rows are kept until then.
  std::vector<std::size_t> widths;
  for (const BoardColumn& c : board.columns) widths.push_back(Width(c.head));
  std::vector<std::vector<std::string>> rows;
  for (const GolferRecord& g : board.golfers) {
    rows.push_back(BoardRow(board, g));
    // Relies on BoardRow giving at least one cell for each column, since the row is indexed by
    // column number.
    for (std::size_t k = 0; k < widths.size(); ++k)
      widths[k] = std::max(widths[k], Width(rows.back()[k]));
  }
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) out += "  ";
      out += Padded(cells[k], widths[k], board.columns[k].numeric);
    }
    // Drops the padding after the last visible character. In a line of blanks alone the search
    // gives npos, and npos + 1 is 0, so the whole line is erased and only the newline remains.
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
  };
  std::string out;
  for (const std::string& h : BoardHeading(board)) out += h + "\n";
  out += "\n";
  std::vector<std::string> heads;
  for (const BoardColumn& c : board.columns) heads.push_back(c.head);
  out += line(heads);
  // The dashes fill each column's full width with the same two-blank gap as the cells: widths 4
  // and 3 give "----  ---".
  std::string rule;
  for (std::size_t k = 0; k < widths.size(); ++k)
    rule += (k ? "  " : "") + std::string(widths[k], '-');
  out += rule + "\n";
  for (const std::vector<std::string>& r : rows) out += line(r);
  return out;
}

std::string BoardCsv(const NoticeBoard& board) {
  // The byte order mark must be the first thing in the output for spreadsheet programs to
  // recognise UTF-8.
  std::string out(kUtf8ByteOrderMark);
  for (std::size_t k = 0; k < board.columns.size(); ++k) {
    out += (k ? "," : "") + CsvField(board.columns[k].head);
  }
  out += "\r\n";
  for (const GolferRecord& g : board.golfers) {
    std::vector<std::string> cells = BoardRow(board, g);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const std::string& cell = cells[k];
      // Text cells pass through SpreadsheetText before CsvField; numeric cells skip that step and
      // go to CsvField as they are.
      out += (k ? "," : "") + CsvField(board.columns[k].numeric ? cell : SpreadsheetText(cell));
    }
    out += "\r\n";
  }
  return out;
}

std::string BoardHtml(const NoticeBoard& board, Paper paper) {
  // Must hold at least one line, because front() is used for both the title and the main heading.
  std::vector<std::string> heading = BoardHeading(board);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      Escaped(heading.front() + " \u2013 members " + board.order) +
      "</title>\n<style>\n"
      "body { font-family: \"DejaVu Sans\", Verdana, Arial, sans-serif; margin: 2em; "
      "color: #000; background: #fff; }\n"
      "h1 { font-size: 1.6em; margin: 0 0 0.2em; }\n"
      "p.heading { margin: 0.1em 0; color: #333; }\n"
      "table { border-collapse: collapse; margin-top: 1em; }\n"
      "th, td { padding: 0.25em 0.8em; text-align: left; border-bottom: 1px solid #bbb; }\n"
      "th { border-bottom: 2px solid #000; }\n"
      ".n { text-align: right; font-variant-numeric: tabular-nums; }\n"
      "td.trend { padding-top: 0; padding-bottom: 0; }\n"
      "svg.trend { vertical-align: middle; }\n"
      "tbody tr:nth-child(even) { background: #eee; }\n"
      "@media print {\n"
      "  @page { size: " +
      std::string(PaperName(paper)) +
      "; margin: 15mm; }\n"
      "  body { margin: 0; font-size: 10pt; }\n"
      "  thead { display: table-header-group; }\n"
      "  tr { break-inside: avoid; }\n"
      "  tbody tr:nth-child(even) { -webkit-print-color-adjust: exact; print-color-adjust: "
      "exact; }\n"
      "}\n</style>\n</head>\n<body>\n<h1>" +
      Escaped(heading.front()) + "</h1>\n";
  for (std::size_t i = 1; i < heading.size(); ++i) {
    out += "<p class=\"heading\">" + Escaped(heading[i]) + "</p>\n";
  }
  out += "<table>\n<thead>\n<tr>";
  for (const BoardColumn& c : board.columns) {
    out += std::string(c.numeric ? "<th class=\"n\">" : "<th>") + Escaped(c.head) + "</th>";
  }
  // Each golfer's handicap over time, drawn inline, when the journal has some to draw.
  const bool trends = HasTrends(board);
  // The same flag governs this head and the cell in each row, which keeps the column count equal
  // throughout the table.
  if (trends) out += "<th>Trend</th>";
  out += "</tr>\n</thead>\n<tbody>\n";
  // Counts by index because TrendOf finds the golfer by position on the board.
  for (std::size_t i = 0; i < board.golfers.size(); ++i) {
    std::vector<std::string> cells = BoardRow(board, board.golfers[i]);
    out += "<tr>";
    for (std::size_t k = 0; k < cells.size(); ++k) {
      out += std::string(board.columns[k].numeric ? "<td class=\"n\">" : "<td>") +
             Escaped(cells[k]) + "</td>";
    }
    // The drawing goes in unescaped because it is markup itself; escaping it would show its source
    // as text.
    if (trends) out += "<td class=\"trend\">" + plot::TrendSvg(TrendOf(board, i), {}) + "</td>";
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace bravello::tool
