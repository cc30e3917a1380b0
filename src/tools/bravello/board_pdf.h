// The notice-board list as a PDF made with cairo: the heading on the first page, the column
// heads on every page, the golfers in rows with every other one shaded, and page numbers;
// the text is real text (selectable, searchable, read back by pdftotext).
#pragma once

#include <string>

#include "notice_board.h"
#include "paper.h"

namespace bravello::tool {

// The PDF's bytes. RunTimeError 7 when cairo cannot make it.
std::string BoardPdf(const NoticeBoard& board, Paper paper);

}  // namespace bravello::tool
