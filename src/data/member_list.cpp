/*
 * Reads the golfers into a vector, sorts it in place and turns it into CSV text for a file. The
 * steps are separate: the text follows the vector's order as it is given, so a caller who wants a
 * sorted list sorts before writing it.
 */
#include "data/member_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "data/csv.h"
#include "data/golfer_file.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace bravello {

namespace {

// A text field: the codes as UTF-8, kept from being taken for a formula.
std::string TextField(std::string_view codes) {
  // The quoting comes last, so that an apostrophe put in front of a formula lands inside the
  // quotes and the field is judged by its final text.
  return CsvField(SpreadsheetText(Cp437ToUtf8(codes)));
}

// Two decimals rounded as the screens round them (half away from zero).
std::string Decimals2(float value) {
  // An infinity or NaN gives an empty field rather than a word in a column of numbers.
  if (!std::isfinite(value)) return "";
  std::string text = FormatMask("#.##", value);
  // Blanks and percent signs in front of the formatted number are cut, so that "%12.50" would
  // become "12.50".
  return text.substr(text.find_first_not_of("% "));
}

}  // namespace

std::vector<GolferRecord> ReadMembers(FileSystem& files) {
  if (!files.Exists(kGolferFileName)) return {};
  auto file = OpenGolferRecords(files, kGolferFileName, OpenMode::kReadOnly);
  return ReadAllGolferRecords(*file);
}

void SortMembers(std::vector<GolferRecord>& members, MemberOrder order) {
  auto names = [](const GolferRecord& r) {
    return std::make_tuple(r.lastName.Trimmed(), r.firstName.Trimmed());
  };
  // The card number joins the names in either order, so only golfers alike in all three compare
  // equal; the stable sort leaves those in the order they came in.
  std::stable_sort(members.begin(), members.end(),
                   [&](const GolferRecord& a, const GolferRecord& b) {
                     if (order == MemberOrder::kName) {
                       return std::tuple_cat(names(a), std::make_tuple(a.cardNumber)) <
                              std::tuple_cat(names(b), std::make_tuple(b.cardNumber));
                     }
                     return std::tuple_cat(std::make_tuple(a.cardNumber), names(a)) <
                            std::tuple_cat(std::make_tuple(b.cardNumber), names(b));
                   });
}

std::string MemberCsv(const std::vector<GolferRecord>& members) {
  std::string out(kUtf8ByteOrderMark);
  out += "cardNumber,lastName,firstName,handicap,totalScores,startDate,marked\r\n";
  for (const GolferRecord& r : members) {
    // The numbers go in bare, while names and date pass through TextField because their content is
    // free text.
    out += std::to_string(r.cardNumber) + ',' + TextField(r.lastName.Trimmed()) + ',' +
           TextField(r.firstName.Trimmed()) + ',' + Decimals2(r.handicap) + ',' +
           std::to_string(r.totalScores) + ',' + TextField(r.startDate.Trimmed()) + ',' +
           (r.deleteMark == '*' ? "*" : "") + "\r\n";
  }
  return out;
}

std::string WriteMemberCsv(FileSystem& files, const std::vector<GolferRecord>& members) {
  files.WriteAtomically(kMemberCsvName, MemberCsv(members));
  return files.Location(kMemberCsvName);
}

}  // namespace bravello
