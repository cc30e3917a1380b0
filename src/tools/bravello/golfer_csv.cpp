#include "golfer_csv.h"

#include <charconv>

#include "data/csv.h"
#include "data/golfer_file.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "records/handicap.h"

namespace bravello::tool {

namespace {

// A text field: its codes without the trailing blanks, as UTF-8, kept from being a formula.
std::string Text(const std::string& codes) {
  std::size_t n = codes.find_last_not_of(' ');
  return CsvField(
      SpreadsheetText(Cp437ToUtf8(n == std::string::npos ? "" : codes.substr(0, n + 1))));
}

// The handicap as people write it: the rule's value for the record's scores as the screens
// show it, without trailing zeros ("13.68" for the single 13.6799994), which the import reads
// back as that value; any other handicap in its shortest exact form.
std::string HandicapField(const GolferRecord& r) {
  if (HandicapOfScores(r) != r.handicap) return ShortestReal(r.handicap);
  std::string text = FormatMask("###.##", r.handicap);
  text = text.substr(text.find_first_not_of(' '));
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::vector<std::string> Names() {
  std::vector<std::string> names = {"recordNumber", "password",   "lastName",  "firstName",
                                    "startDate",    "cardNumber", "addMark",   "deleteMark",
                                    "totalScores",  "handicap",   "lastScore", "lastRating"};
  for (int i = 1; i <= kScoreSlots; ++i) {
    names.push_back("score" + std::to_string(i));
    names.push_back("rating" + std::to_string(i));
  }
  return names;
}

}  // namespace

const std::vector<std::string>& GolferCsvNames() {
  static const std::vector<std::string> names = Names();
  return names;
}

std::string GolferCsvHeader() {
  std::string line;
  for (const std::string& name : GolferCsvNames()) line += (line.empty() ? "" : ",") + name;
  return line;
}

std::string GolferCsvLine(int recordNumber, const GolferRecord& r) {
  std::string line = std::to_string(recordNumber);
  auto add = [&](const std::string& field) { line += "," + field; };
  add(CsvField(SpreadsheetText(Cp437ToUtf8(LowerPassword(r.password)))));
  add(Text(r.lastName.Text()));
  add(Text(r.firstName.Text()));
  add(Text(r.startDate.Text()));
  add(std::to_string(r.cardNumber));
  add(Text(std::string(1, r.addMark)));
  add(Text(std::string(1, r.deleteMark)));
  add(std::to_string(r.totalScores));
  add(HandicapField(r));
  add(std::to_string(r.lastScore));
  add(ShortestReal(r.lastRating));
  for (int i = 1; i <= kScoreSlots; ++i) {
    add(std::to_string(r.scores[static_cast<std::size_t>(i)]));
    add(ShortestReal(r.ratings[static_cast<std::size_t>(i)]));
  }
  return line;
}

}  // namespace bravello::tool
