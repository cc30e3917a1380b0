/*
 * Lays golfer records out in fixed-width columns; the head and a record's line give their widths
 * separately, so a width changed in one must change in the other.
 */
#include "golfer_table.h"

#include "data/golfer_file.h"
#include "kit/numtext.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// Left-aligned screen codes in `width` columns, as UTF-8.
std::string Left(std::string codes, std::size_t width) {
  // Padded before the conversion, while a byte is still a column; in UTF-8 one character may take
  // several bytes.
  if (codes.size() < width) codes.resize(width, ' ');
  return Cp437ToUtf8(codes);
}
std::string Right(const std::string& text, std::size_t width) {
  // The min keeps the unsigned subtraction from wrapping: a text wider than its column stands
  // whole and pushes the rest right.
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

}  // namespace

std::string GolferTableHead() {
  return Right("No.", 6) + ' ' + Left("Password", 8) + ' ' + Left("Last name", 18) + ' ' +
         Left("First name", 12) + ' ' + Left("Started", 10) + ' ' + Right("Card", 6) + ' ' +
         "Mark" + ' ' + "Scores" + ' ' + "Handicap";
}

std::string GolferTableLine(std::int64_t recordNumber, const GolferRecord& g) {
  return Right(std::to_string(recordNumber), 6) + ' ' + Left(LowerPassword(g.password), 8) + ' ' +
         Left(g.lastName.Text(), 18) + ' ' + Left(g.firstName.Text(), 12) + ' ' +
         Left(g.startDate.Text(), 10) + ' ' + Right(std::to_string(g.cardNumber), 6) + ' ' + "  " +
         Left(std::string(1, g.deleteMark), 2) + ' ' + Right(std::to_string(g.totalScores), 6) +
         ' ' + Right(FormatMask("##.##", g.handicap), 8);
}

}  // namespace bravello::tool
