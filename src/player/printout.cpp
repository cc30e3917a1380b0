/*
 * Turns a golfer record into lines of text and sends them to a printer job. PrintLine lays out the
 * columns, PrintoutLines puts the lines together without touching a printer, and SendPrintout adds
 * the line ends and the set-up for the chosen density.
 */
#include "player/printout.h"

#include "kit/numtext.h"

namespace bravello {

namespace {

constexpr std::size_t kRuleWidth = 70;

// A printed line built left to right; Tab fills with blanks up to a 1-based column.
class PrintLine {
 public:
  // Columns count from 1, so Tab(4) pads to three characters and the next text starts in the
  // fourth. The column must be at least 1, because column - 1 is unsigned and would wrap around at
  // 0.
  PrintLine& Tab(std::size_t column) {
    // A column already passed is not reached again: the text goes on where it stands.
    if (text_.size() < column - 1) text_.resize(column - 1, ' ');
    return *this;
  }
  PrintLine& Add(std::string_view text) {
    text_ += text;
    return *this;
  }
  [[nodiscard]] const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Three blanks and 70 characters: the rule covers columns 4 to 73.
std::string Rule(char c) { return PrintLine().Tab(4).Add(std::string(kRuleWidth, c)).Text(); }

// "Score  1:" to "Score 20:" and the slot's score in the standard form.
std::string ScoreItem(const GolferRecord& r, int slot) {
  // The extra blank makes up for the missing digit, so "Score  9:" and "Score 10:" are both nine
  // characters long.
  std::string label = slot < 10 ? "Score  " : "Score ";
  return label + std::to_string(slot) + ":" + NumberText(r.scores[static_cast<std::size_t>(slot)]);
}

std::string RatingItem(const GolferRecord& r, int slot) {
  return FormatMask("Course Rating: ##.#", r.ratings[static_cast<std::size_t>(slot)]);
}

}  // namespace

std::optional<PrintChoice> PrintChoiceForKey(std::string_view key) {
  if (key == "E") return PrintChoice{PrintDensity::kElite, ListKind::kGolfList};
  if (key == "C") return PrintChoice{PrintDensity::kCondensed, ListKind::kGolfList};
  if (key == "L") return PrintChoice{PrintDensity::kElite, ListKind::kWithoutPasswords};
  if (key == "N") return PrintChoice{PrintDensity::kCondensed, ListKind::kWithoutPasswords};
  // Only the exact upper-case letters match. Anything else, empty text included, gives nothing,
  // and PrintGolferRecord then asks again.
  return std::nullopt;
}

std::string PrinterSetUp(PrintDensity density) {
  // The braces list single characters, so the string has exactly four, and only the last depends
  // on the density.
  return std::string{27, 64, 27, density == PrintDensity::kElite ? char{77} : char{15}};
}

int CharactersPerInch(PrintDensity density) { return density == PrintDensity::kElite ? 12 : 17; }

// The pitch is set before any text, the whole printout goes out in one Write, and Finish closes
// the job.
void SendPrintout(PrinterJob& job, PrintDensity density, const std::vector<std::string>& lines) {
  job.SetPitch(CharactersPerInch(density), PrinterSetUp(density));
  std::string text(kPrinterLineEnd);  // the set-up line's end
  for (const std::string& line : lines) {
    text += line;
    text += kPrinterLineEnd;
  }
  job.Write(text);
  job.Finish();
}

std::vector<std::string> PrintoutLines(const GolferRecord& r, std::string_view password,
                                       std::string_view date, ListKind list) {
  std::string passwordItem = " Password    : ";
  if (list == ListKind::kGolfList) passwordItem += password;

  std::vector<std::string> lines;
  lines.emplace_back();
  lines.emplace_back();
  lines.push_back(Rule('-'));
  lines.push_back(Rule('='));
  // Three blanks and the 15 characters of the label leave room for a password of 21 before column
  // 40; a longer one pushes the last name to the right.
  lines.push_back(PrintLine()
                      .Tab(4)
                      .Add(passwordItem)
                      .Tab(40)
                      .Add(" Last Name       : ")
                      .Add(r.lastName.Text())
                      .Text());
  lines.push_back(PrintLine()
                      .Tab(4)
                      .Add(" Start Date  : ")
                      .Add(r.startDate.Text())
                      .Tab(40)
                      .Add(" First Name      : ")
                      .Add(r.firstName.Text())
                      .Text());
  lines.push_back(PrintLine()
                      .Tab(4)
                      .Add(" Card Number : ")
                      .Add(NumberText(r.cardNumber))
                      .Tab(40)
                      .Add(FormatMask(" Current Handicap: ##.##", r.handicap))
                      .Text());
  lines.push_back(PrintLine()
                      .Tab(4)
                      .Add(" Total Scores:")
                      .Add(NumberText(r.totalScores))
                      .Tab(40)
                      .Add(" Current Date    : ")
                      .Add(date)
                      .Text());
  lines.push_back(Rule('-'));
  // The list without passwords ends here, so it leaves out the scores and ratings as well.
  if (list == ListKind::kWithoutPasswords) return lines;

  // Slots count from 1 and run down the page in two halves: the first row holds 1 and 11, the last
  // 10 and 20. The scores and ratings are indexed by slot directly, so both must reach index 20.
  for (int k = 0; k < 10; ++k) {
    lines.push_back(PrintLine()
                        .Tab(4)
                        .Add(ScoreItem(r, k + 1))
                        .Tab(18)
                        .Add(RatingItem(r, k + 1))
                        .Tab(41)
                        .Add(ScoreItem(r, k + 11))
                        .Tab(55)
                        .Add(RatingItem(r, k + 11))
                        .Text());
  }
  lines.push_back(Rule('='));
  return lines;
}

}  // namespace bravello
