// bravello explain DIR --card N: how the golfer's handicap comes from the record's scores, step
// by step, as score entry computes it (records/handicap.h).
#include <iomanip>
#include <sstream>

#include "club_dir.h"
#include "commands.h"
#include "golfer_list.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "records/handicap.h"

namespace bravello::tool {

namespace {

// Pads on the left to `width`: "72" in 7 places gets five blanks. The min keeps the unsigned
// subtraction from wrapping round when the text is wider than the column; such a text comes out
// whole.
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

// As the record's screen shows it ("##.##"), without the leading blank.
std::string Shown(float handicap) {
  std::string text = FormatMask("##.##", handicap);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Prints the steps that Handicap itself reports through `steps` and does not work them out a
// second time, so the table cannot drift from the rule. Only the explanatory sentences repeat the
// rule in words and have to be changed along with it.
void Explain(const GolferRecord& g, const std::string& where, std::ostream& out) {
  out << Cp437ToUtf8(g.lastName.Trimmed() + " " + g.firstName.Trimmed()) << ", card "
      << g.cardNumber << " (" << where << "): " << g.totalScores
      << (g.totalScores == 1 ? " score" : " scores") << ".\n";
  const std::string stored = ShortestReal(g.handicap);
  if (g.totalScores < 1) {
    out << "No scores: the handicap is worked out only once a score is entered. The record "
        << "holds " << stored << ".\n";
    return;
  }
  // From here n is 1 to kScoreSlots: a count below 1 has returned above, and a larger one would
  // index past the slots.
  const int n = std::min<int>(g.totalScores, kScoreSlots);
  if (g.totalScores > kScoreSlots) {
    out << "The count is beyond the " << kScoreSlots << " slots; the suite takes " << n << ".\n";
  }
  // Handicap needs these two to work in; what is printed comes from `steps`.
  ScoreSlots sorted{};
  std::int16_t sum = 0;
  HandicapSteps steps;
  const float handicap = Handicap(g.scores, g.ratings, n, sorted, sum, &steps);

  out << "Slot  Score  Rating  Score - rating  Differential\n";
  // Slots are numbered from 1 and the arrays are indexed by that number, so element 0 is not
  // shown.
  for (int i = 1; i <= n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    out << Right(std::to_string(i), 4) << Right(std::to_string(g.scores[s]), 7)
        << Right(ShortestReal(g.ratings[s]), 8) << Right(ShortestReal(steps.differences[s]), 16)
        << Right(std::to_string(steps.differentials[s]), 14) << (steps.counts[s] ? "  counts" : "")
        << '\n';
  }
  out << "Each differential is the score less the rating, rounded to a whole number (a half to "
         "the even one).\n";
  out << "Of " << n << (n == 1 ? " score" : " scores") << " the lowest " << steps.taken
      << (steps.taken == 1 ? " differential counts" : " differentials count")
      << " (1 of up to 5 scores, 2 of 6 to 11, 4 of 12 to 15, 6 of 16 to 20).\n";
  out << "Sum " << steps.sum << ", average " << steps.sum << " / " << steps.taken << " = "
      << ShortestReal(steps.average) << ".\n";
  // Nine significant digits tell any two singles apart. The precision stays set on the stream, but
  // the other reals go out as ready-made strings and are not affected.
  out << "Times the factor 0.96 (" << std::setprecision(9) << HandicapFactor()
      << " in single precision): " << ShortestReal(steps.product) << ".\n";
  out << "At most " << ShortestReal(HandicapCap()) << ": "
      << (steps.capped ? "capped to " + ShortestReal(handicap) : ShortestReal(handicap) + " stays")
      << ".\n";
  out << "Handicap " << ShortestReal(handicap) << ", shown as " << Shown(handicap) << ".\n";
  // An exact comparison: a stored handicap that differs only in its last bit is reported as
  // different, even if both are shown alike with two decimals.
  if (handicap == g.handicap) {
    out << "The record holds " << stored << ", as its scores give.\n";
  } else {
    out << "The record holds " << stored << " (shown as " << Shown(g.handicap)
        << "), not what its scores give: it was imported or made by hand, or its scores were "
           "changed outside the suite; the next score entered or corrected sets "
        << "it from the scores.\n";
  }
}

}  // namespace

int RunExplain(const Args& args, Console& io) {
  if (args.size() != 3 || args[0].starts_with("-") || args[1] != "--card") {
    Usage("explain takes the club directory and --card N");
  }
  const std::string& dir = args[0];
  const std::string& text = args[2];
  // Digits only and at most six of them, so stoi below can neither fail nor overflow; "000012" is
  // card 12. A sign or a blank is refused.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    Usage("explain: --card takes a card number, not '" + text + "'");
  }
  const int card = std::stoi(text);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  RequireWholeGolferFile(*files, dir, io.err);
  int explained = 0;
  for (std::string_view file : {kGolferFileName, kRemovedFileName}) {
    const std::vector<GolferRecord> golfers = ReadGolfers(*files, file);
    // The search does not stop at the first match: each record with this card is explained, in the
    // golfer file and then in the removed file, with a blank line between them. Record numbers
    // count from 1.
    for (std::size_t i = 0; i < golfers.size(); ++i) {
      if (golfers[i].cardNumber != card) continue;
      if (explained++ > 0) io.out << '\n';
      Explain(golfers[i],
              "record " + std::to_string(i + 1) + " of " + std::string(file) +
                  (file == kRemovedFileName ? ", removed by a purge" : ""),
              io.out);
    }
  }
  if (explained == 0) Refuse("no golfer of " + dir + " has card " + text);
  return kOk;
}

}  // namespace bravello::tool
