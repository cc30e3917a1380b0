// The notice-board list laid out as plain text for a terminal or a text file, as CSV for a
// spreadsheet, and as a single self-contained HTML page that prints as it shows.
#pragma once

#include <string>

#include "notice_board.h"
#include "paper.h"

namespace bravello::tool {

// The heading, then the columns aligned by their widths, one line a golfer, in UTF-8.
std::string BoardText(const NoticeBoard& board);
// A header line of the column heads and one line a golfer: UTF-8 behind a byte order mark, CR
// LF, a text a spreadsheet would take for a formula behind an apostrophe.
std::string BoardCsv(const NoticeBoard& board);
// An HTML page with its styles inside, which also says how it prints (the paper, the heads of
// the table on every page).
std::string BoardHtml(const NoticeBoard& board, Paper paper);

}  // namespace bravello::tool
