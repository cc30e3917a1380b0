/*
 * Builds the members' list as data and hands out its heading, cells and trends for a form to lay
 * out. MakeNoticeBoard reads the settings and members and sorts them; BoardRow then runs each
 * column's function over one golfer. MakeNoticeBoard leaves the trends empty: a caller that wants
 * them stores the result of BoardTrends, made from the golfers in their final order, because
 * trends and golfers are matched by index alone. Stored names are code page 437 and turn into
 * UTF-8 only on their way into a cell or heading line.
 */
#include "notice_board.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "data/journal.h"
#include "data/settings_edit.h"
#include "kit/numtext.h"
#include "name_search.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "tools/plot/trend_line.h"

namespace bravello::tool {

namespace {

std::string Card(const GolferRecord& g) { return std::to_string(g.cardNumber); }
std::string LastName(const GolferRecord& g) { return Cp437ToUtf8(g.lastName.Trimmed()); }
std::string FirstName(const GolferRecord& g) { return Cp437ToUtf8(g.firstName.Trimmed()); }
std::string Scores(const GolferRecord& g) { return std::to_string(g.totalScores); }
std::string Handicap(const GolferRecord& g) {
  // An infinite or NaN handicap leaves the cell empty.
  if (!std::isfinite(g.handicap)) return "";
  // The mask has one place before the point. A wider number may carry a leading % in the manner of
  // PRINT USING, so a text such as "%12.50" is cut to "12.50".
  std::string text = FormatMask("#.##", g.handicap);
  return text.substr(text.find_first_not_of("% "));
}

// Text of blanks alone gives "", which BoardHeading takes as not set.
std::string Trimmed(const std::string& codes) {
  std::size_t n = codes.find_last_not_of(' ');
  return n == std::string::npos ? "" : Cp437ToUtf8(codes.substr(0, n + 1));
}

// Name order as people look a name up: case and accents folded as --find folds them ("adams"
// before "Muller", "Müller" beside "Muller"), then the names as stored, then the card.
void SortByName(std::vector<GolferRecord>& golfers) {
  using Key = std::tuple<std::string, std::string, std::string, std::string, int>;
  // Each golfer's key is folded once and paired with the golfer's index, so the sort neither folds
  // again at every comparison nor moves whole records.
  std::vector<std::pair<Key, std::size_t>> keys;
  keys.reserve(golfers.size());
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    const GolferRecord& g = golfers[i];
    keys.push_back({{FoldedCp437(g.lastName.Trimmed()), FoldedCp437(g.firstName.Trimmed()),
                     g.lastName.Trimmed(), g.firstName.Trimmed(), g.cardNumber},
                    i});
  }
  // Only the key is compared, not the index; golfers equal in names and card keep the order they
  // came in.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GolferRecord> sorted;
  sorted.reserve(golfers.size());
  for (const auto& [key, i] : keys) sorted.push_back(golfers[i]);
  golfers = std::move(sorted);
}

}  // namespace

const std::vector<BoardColumn>& BoardColumns() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid; a board holds its own copy.
  static const std::vector<BoardColumn> columns = {
      {"Card", true, Card},
      {"Last name", false, LastName},
      {"First name", false, FirstName},
      {"Handicap", true, Handicap},
      {"Scores", true, Scores},
  };
  return columns;
}

NoticeBoard MakeNoticeBoard(FileSystem& files, BoardOrder order, const std::string& date) {
  NoticeBoard board;
  const Settings settings = ReadStoredSettings(files).settings;
  board.club = Trimmed(settings.clubName);
  board.location = Trimmed(settings.clubLocation);
  board.date = date;
  board.columns = BoardColumns();
  board.golfers = ReadMembers(files);
  switch (order) {
    case BoardOrder::kName:
      board.order = "by name";
      SortByName(board.golfers);
      break;
    case BoardOrder::kCard:
      board.order = "by card number";
      SortMembers(board.golfers, MemberOrder::kCard);
      break;
    case BoardOrder::kHandicap:
      board.order = "by handicap";
      // The name sort has to come first: the stable sort after it leaves equal handicaps as it
      // finds them, so Adams and Muller, both at 5.2, stay in name order.
      SortByName(board.golfers);
      std::stable_sort(board.golfers.begin(), board.golfers.end(),
                       [](const GolferRecord& a, const GolferRecord& b) {
                         // A handicap that is no number goes last.
                         if (std::isnan(a.handicap) || std::isnan(b.handicap))
                           return !std::isnan(a.handicap) && std::isnan(b.handicap);
                         // Both are numbers here. NaN compares false with everything, so letting
                         // it reach this line would make it equal to every handicap and break the
                         // strict ordering the sort requires.
                         return a.handicap < b.handicap;
                       });
      break;
  }
  return board;
}

bool HasTrends(const NoticeBoard& board) {
  // Empty trends do not count, so a board whose golfers all have too few handicaps answers false,
  // as does one whose trends were not filled.
  return std::any_of(board.trends.begin(), board.trends.end(),
                     [](const auto& trend) { return !trend.empty(); });
}

const std::vector<plot::HandicapPoint>& TrendOf(const NoticeBoard& board, std::size_t i) {
  // Static, so that the reference returned for an index past the trends outlives the call.
  static const std::vector<plot::HandicapPoint> none;
  return i < board.trends.size() ? board.trends[i] : none;
}

std::vector<std::string> BoardHeading(const NoticeBoard& board) {
  std::vector<std::string> lines;
  lines.push_back(board.club.empty() ? "Members" : board.club);
  if (!board.location.empty()) lines.push_back(board.location);
  const std::size_t n = board.golfers.size();
  lines.push_back("Members " + board.order + ", " + board.date + ": " + std::to_string(n) +
                  (n == 1 ? " golfer" : " golfers"));
  return lines;
}

std::vector<std::string> BoardRow(const NoticeBoard& board, const GolferRecord& golfer) {
  std::vector<std::string> cells;
  for (const BoardColumn& c : board.columns) cells.push_back(c.cell(golfer));
  return cells;
}

std::vector<std::vector<plot::HandicapPoint>> BoardTrends(
    FileSystem& files, const std::vector<GolferRecord>& golfers) {
  // Sized before anything can fail, so even the early return gives one (empty) trend a golfer and
  // the indexes still match.
  std::vector<std::vector<plot::HandicapPoint>> trends(golfers.size());
  JournalContents journal;
  try {
    journal = ReadJournal(files);
  } catch (const RunTimeError&) {
    return trends;
  }
  // How many of the listed golfers hold each card; the map also serves as the set of cards whose
  // lines are wanted.
  std::map<int, int> holders;
  for (const GolferRecord& g : golfers) ++holders[g.cardNumber];
  std::map<int, std::vector<JournalEntry>> lines;  // each listed card's, in one pass
  for (JournalEntry& e : journal.entries) {
    if (e.card && holders.contains(*e.card)) lines[*e.card].push_back(std::move(e));
  }
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    // Lines are matched by card number alone, so with two holders nothing here tells whose they
    // are; both trends stay empty.
    if (holders[golfers[i].cardNumber] != 1) continue;
    plot::HistoryInput input;
    // Moving the lines out is right only because the card has a single holder here: no later
    // golfer asks for them.
    input.lines = std::move(lines[golfers[i].cardNumber]);
    input.record = &golfers[i];
    std::vector<plot::HandicapPoint> handicaps = plot::BuildHandicapHistory(input).handicaps;
    // A history that is too short leaves its slot empty instead of being left out, which would
    // shift the trends after it.
    if (handicaps.size() >= plot::kTrendLeast) trends[i] = std::move(handicaps);
  }
  return trends;
}

}  // namespace bravello::tool
