// The notice-board list as a PDF made with cairo: the heading on the first page, the column
// heads on every page, the golfers in rows with every other one shaded, each golfer's trend
// in a last column when the board has trends, and page numbers; the text is real text
// (selectable, searchable, read back by pdftotext).
#pragma once

#include <string>

#include "notice_board.h"
#include "paper.h"
#include "tools/plot/trend_line.h"

namespace bravello::tool {

// A golfer's trend in its cell, in points (narrower where long names leave less room).
inline constexpr plot::TrendBox kBoardPdfTrend{.width = 60, .height = 12};

// The PDF's bytes. RunTimeError 7 when cairo cannot make it.
std::string BoardPdf(const NoticeBoard& board, Paper paper);

}  // namespace bravello::tool
