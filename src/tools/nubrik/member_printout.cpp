/*
 * Turns golfer records into fixed-column text lines: a head, one row per record and a foot.
 * Columns builds a line by padding to a column before adding text, so heads and rows line up by
 * their column numbers. The rows keep the vector's order; the order argument only picks the
 * heading, so the caller must sort first.
 */
#include "tools/nubrik/member_printout.h"

#include "kit/numtext.h"

namespace bravello {

namespace {

// From column 4 the rule reaches column 73.
constexpr std::size_t kRuleWidth = 70;

// A printed line built left to right; At fills with blanks up to a 1-based column.
class Columns {
 public:
  // Pads but never cuts: after "Card" at 6 the line is 9 long, and At(12) fills it to 11 before
  // adding. Text already past the column is followed at once, shifting what comes next. The column
  // must be at least 1, as column - 1 is unsigned.
  Columns& At(std::size_t column, std::string_view text) {
    if (text_.size() < column - 1) text_.resize(column - 1, ' ');
    text_ += text;
    return *this;
  }
  [[nodiscard]] std::string Text() const { return text_; }

 private:
  std::string text_;
};

std::string Rule(char c) { return Columns().At(4, std::string(kRuleWidth, c)).Text(); }

}  // namespace

std::vector<std::string> MemberListLines(const std::vector<GolferRecord>& members,
                                         MemberOrder order, std::string_view clubName,
                                         std::string_view date) {
  bool anyMarked = false;
  std::vector<std::string> lines(2);
  lines.push_back(Columns().At(4, " ").At(5, clubName).At(52, " Date   : ").At(62, date).Text());
  lines.push_back(Columns()
                      .At(4, order == MemberOrder::kName ? " Members in name order"
                                                         : " Members in card number order")
                      .At(52, " Golfers:" + JoinedNumber(static_cast<int>(members.size())))
                      .Text());
  lines.push_back(Rule('-'));
  lines.push_back(Columns()
                      .At(6, "Card")
                      .At(12, "Last Name")
                      .At(32, "First Name")
                      .At(45, "Handicap")
                      .At(55, "Scores")
                      .At(63, "Start Date")
                      .Text());
  lines.push_back(Rule('='));
  for (const GolferRecord& r : members) {
    bool marked = r.deleteMark == '*';
    // Remembered over all rows, so the footnote explaining the star is added only when one was
    // printed.
    anyMarked = anyMarked || marked;
    lines.push_back(Columns()
                        .At(4, marked ? "*" : " ")
                        .At(5, FormatMask("#####", r.cardNumber))
                        .At(12, r.lastName.Text())
                        .At(32, r.firstName.Text())
                        .At(47, FormatMask("##.##", r.handicap))
                        .At(57, FormatMask("##", r.totalScores))
                        .At(63, r.startDate.Text())
                        .Text());
  }
  lines.push_back(Rule('-'));
  if (anyMarked) lines.push_back(Columns().At(4, " * marked for deletion").Text());
  return lines;
}

}  // namespace bravello
