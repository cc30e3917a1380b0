/*
 * Builds the PDF in memory: cairo hands its output piece by piece to Append, which gathers it in
 * one string. BoardPdf measures every cell first, fixes the column edges and the page count from
 * that, and then draws page after page with the same edges. The font and the colour are state of
 * the cairo context, so measuring and drawing both depend on the last call that set them. The
 * bytes are complete only after the context is let go and the surface finished, in that order.
 */
#include "board_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/errors.h"
#include "tools/plot/drawing_caches.h"

namespace bravello::tool {

namespace {

constexpr double kMargin = 48;          // points, on every side
constexpr double kTitleSize = 18;       // the club's name
constexpr double kTextSize = 10.5;      // everything else
constexpr double kRowHeight = 16;       // a golfer's row
constexpr double kPadding = 6;          // on either side of a cell's text
constexpr double kFooterGap = 20;       // from the last row to the page number
constexpr double kNarrowestTrend = 36;  // a trend cell, no narrower than its head
constexpr const char* kFont = "DejaVu Sans";

// The closure is BoardPdf's string, which has to outlive the surface: cairo may still write when
// the surface is finished or destroyed.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Goes before each TextWidth or Show, since both work with whatever font is selected; a width
// measured in another weight or size would not fit the text drawn.
void Font(cairo_t* cr, bool bold, double size) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// The advance, not the inked width, so that blanks and the room around the glyphs count and
// right-aligned figures end at one edge.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e{};
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// Text with its left edge at x, or its right edge there when `right`.
void Show(cairo_t* cr, double x, double baseline, const std::string& text, bool right = false) {
  cairo_move_to(cr, right ? x - TextWidth(cr, text) : x, baseline);
  cairo_show_text(cr, text.c_str());
}

void Rule(cairo_t* cr, double x1, double x2, double y, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x2, y);
  cairo_stroke(cr);
}

}  // namespace

std::string BoardPdf(const NoticeBoard& board, Paper paper) {
  const PaperSize size = SizeOf(paper);
  // Declared before the surface, so that it is destroyed after it, also when an exception leaves
  // the function.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(Append, &bytes, size.width, size.height));
  const std::vector<std::string> heading = BoardHeading(board);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 (heading.front() + " \u2013 members " + board.order).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "bravello list");
  std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
  cairo_t* cr = context.get();

  // Column widths from the widest head or cell; what the line has to spare is shared out
  // evenly among the text columns, so that the table spans the page.
  const std::size_t columns = board.columns.size();
  std::vector<std::vector<std::string>> rows;
  for (const GolferRecord& g : board.golfers) rows.push_back(BoardRow(board, g));
  std::vector<double> widths(columns, 0);
  // Heads are measured in bold and cells in regular, the weights they are drawn in below.
  Font(cr, true, kTextSize);
  for (std::size_t k = 0; k < columns; ++k) widths[k] = TextWidth(cr, board.columns[k].head);
  Font(cr, false, kTextSize);
  for (const std::vector<std::string>& r : rows) {
    for (std::size_t k = 0; k < columns; ++k) widths[k] = std::max(widths[k], TextWidth(cr, r[k]));
  }
  const double left = kMargin;
  const double right = size.width - kMargin;
  double total = 0;
  // Widens each column by its padding in place and sums the widened widths, so `total` already
  // holds the padding.
  for (double& w : widths) total += (w += 2 * kPadding);
  // The trends, when the journal has some, in a last column of their own: narrower where long
  // names leave less room on the line, none where they leave too little.
  double trendCell = 0;
  if (HasTrends(board)) {
    // With 500 points between the margins and columns of 440, 48 remain after the cell's own
    // padding: a cell of 48 instead of 60. Columns of 460 would leave 28, below kNarrowestTrend,
    // and the trends are dropped.
    trendCell = std::min(kBoardPdfTrend.width, right - left - total - 2 * kPadding);
    if (trendCell < kNarrowestTrend) trendCell = 0;
  }
  const bool trends = trendCell > 0;
  const double trendWidth = trends ? trendCell + 2 * kPadding : 0;
  // One edge more than there are columns: column k lies between at[k] and at[k + 1], and the last
  // edge is where the trends begin.
  std::vector<double> at(columns + 1, left);
  for (std::size_t k = 0; k < columns; ++k) at[k + 1] = at[k] + widths[k];
  if (total + trendWidth < right - left) {
    const double spare = (right - left - trendWidth - total) / static_cast<double>(columns);
    // Edge k moves by k shares, which widens each column by one. With 60 points to spare and four
    // columns a share is 15: the first edge stays, the second moves by 15, the last by 60, and the
    // table ends at the right margin.
    for (std::size_t k = 0; k <= columns; ++k) at[k] = left + (at[k] - left) + spare * k;
  }
  const double tableRight = at[columns] + trendWidth;

  const double firstTop = kMargin + kTitleSize + kRowHeight * static_cast<double>(heading.size());
  const double bottom = size.height - kMargin - kFooterGap;
  // The row taken off is the one of the column heads. The gaps of 6 and 5 points under the title
  // and the heads are not counted here; they come out of kFooterGap.
  const auto perFirst = static_cast<std::size_t>((bottom - firstTop) / kRowHeight) - 1;
  const auto perPage = static_cast<std::size_t>((bottom - kMargin) / kRowHeight) - 1;
  // Rounds the rows left after page one up to whole pages. With 37 rows on the first page, 41 on
  // the others and 100 golfers, 63 are left: (63 + 40) / 41 = 2, so 3 pages. A board without
  // golfers still gets one page.
  const std::size_t pages =
      rows.size() <= perFirst ? 1 : 1 + (rows.size() - perFirst + perPage - 1) / perPage;

  // Runs on across the pages and indexes both `rows` and the board's golfers, which are in the
  // same order.
  std::size_t next = 0;
  for (std::size_t page = 1; page <= pages; ++page) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    double y = kMargin;
    if (page == 1) {
      Font(cr, true, kTitleSize);
      Show(cr, left, y + kTitleSize, heading.front());
      y += kTitleSize + 6;
      Font(cr, false, kTextSize);
      for (std::size_t i = 1; i < heading.size(); ++i) {
        y += kRowHeight;
        Show(cr, left, y, heading[i]);
      }
      y += kRowHeight;
    }
    // The column heads.
    Font(cr, true, kTextSize);
    y += kRowHeight;
    for (std::size_t k = 0; k < columns; ++k) {
      const bool num = board.columns[k].numeric;
      Show(cr, num ? at[k + 1] - kPadding : at[k] + kPadding, y, board.columns[k].head, num);
    }
    if (trends) Show(cr, at[columns] + kPadding, y, "Trend");
    Rule(cr, at[0], tableRight, y + 5, 1.2);
    y += 5;
    Font(cr, false, kTextSize);
    const std::size_t count = page == 1 ? perFirst : perPage;
    for (std::size_t n = 0; n < count && next < rows.size(); ++n, ++next) {
      // Shaded before the text, which would otherwise lie under the grey; black is set again for
      // what follows. The parity is that of the whole list, so the pattern does not restart on a
      // new page.
      if (next % 2 == 1) {
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_rectangle(cr, at[0], y, tableRight - at[0], kRowHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
      }
      // From here y is the lower edge of the row, and the text and the trend are placed upwards
      // from it.
      y += kRowHeight;
      for (std::size_t k = 0; k < columns; ++k) {
        const bool num = board.columns[k].numeric;
        Show(cr, num ? at[k + 1] - kPadding : at[k] + kPadding, y - 4.5, rows[next][k], num);
      }
      if (trends) {
        // Centres the trend in the row: (16 + 12) / 2 puts its top 14 points above the lower edge,
        // which leaves 2 points free above and below.
        plot::DrawTrend(cr, TrendOf(board, next),
                        {at[columns] + kPadding, y - (kRowHeight + kBoardPdfTrend.height) / 2,
                         trendCell, kBoardPdfTrend.height});
      }
    }
    Rule(cr, at[0], tableRight, y + 0.5, 0.6);
    Show(cr, right, size.height - kMargin,
         board.club.empty() ? "" : board.club + " \u2013 " + board.date, true);
    if (pages > 1) {
      Show(cr, left, size.height - kMargin,
           "Page " + std::to_string(page) + " of " + std::to_string(pages));
    }
    cairo_show_page(cr);
  }
  // The context goes first because it holds a reference to the surface. Finishing writes the rest
  // of the document through Append, so the status is read only afterwards; an error stays in the
  // surface's status, so this one look also finds earlier ones.
  context.reset();
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw RunTimeError{
        err::kOutOfMemory,
        std::string("the PDF: ") + cairo_status_to_string(cairo_surface_status(surface.get()))};
  }
  surface.reset();
  // Comes after the context and the surface are gone, when nothing of this drawing still uses what
  // the caches hold.
  plot::ReleaseDrawingCaches();
  return bytes;
}

}  // namespace bravello::tool
