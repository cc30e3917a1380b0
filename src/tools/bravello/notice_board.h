// The club's list for the notice board: a heading of the club's name and the date, then each
// golfer's card number, last and first name, handicap and number of scores; never a password.
// The list is data, a table of columns, that every form (text, CSV, HTML, PDF) lays out as it
// stands: a new column is one more entry of BoardColumns().
#pragma once

#include <string>
#include <vector>

#include "data/golfer_record.h"
#include "data/member_list.h"
#include "platform/filesystem.h"
#include "tools/plot/handicap_history.h"

namespace bravello::tool {

struct BoardColumn {
  std::string head;
  bool numeric = false;                             // right-aligned
  std::string (*cell)(const GolferRecord& golfer);  // the cell's text in UTF-8
};

// Card, Last name, First name, Handicap (two decimals, as the screens show it), Scores.
const std::vector<BoardColumn>& BoardColumns();

struct NoticeBoard {
  std::string club;      // the club's name, UTF-8
  std::string location;  // the club's location, UTF-8
  std::string order;     // "by name", "by card number", "by handicap"
  std::string date;      // mm-dd-yyyy
  std::vector<BoardColumn> columns;
  std::vector<GolferRecord> golfers;  // in the order of the list
  // Each golfer's handicaps from the journal, oldest first, in the order of the list (for the
  // forms that draw them: BoardTrends).
  std::vector<std::vector<plot::HandicapPoint>> trends;
};

// True when a golfer of the board has a trend; the trend of the i-th golfer (none past the
// trends).
bool HasTrends(const NoticeBoard& board);
const std::vector<plot::HandicapPoint>& TrendOf(const NoticeBoard& board, std::size_t i);

// Golfers in handicap order: the lowest first, then by name.
enum class BoardOrder { kName, kCard, kHandicap };

// The board of the club directory's golfers and settings.
NoticeBoard MakeNoticeBoard(FileSystem& files, BoardOrder order, const std::string& date);

// The handicaps of each golfer's journal lines, in the golfers' order: none for fewer than two
// or for a card two of them hold. A journal that cannot be read gives none: the list is of the
// golfer file.
std::vector<std::vector<plot::HandicapPoint>> BoardTrends(FileSystem& files,
                                                          const std::vector<GolferRecord>& golfers);

// The heading's lines: the club's name, its location (when set), the order and date, and how
// many golfers.
std::vector<std::string> BoardHeading(const NoticeBoard& board);

// The cells of a golfer, one a column.
std::vector<std::string> BoardRow(const NoticeBoard& board, const GolferRecord& golfer);

}  // namespace bravello::tool
