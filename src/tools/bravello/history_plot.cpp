/*
 * Draws one golfer's handicap over time into a picture file, and reads the size asked for such a
 * picture. PlotHistory gathers the card's journal lines, the restores and the golfer's record into
 * one input, builds the history from it, lays out the chart and renders it in the format that the
 * file's name gives. An unknown format, a shared card and an unknown card are refused before
 * anything is written.
 */
#include "history_plot.h"

#include <charconv>

#include "data/club_files.h"
#include "data/journal_rounds.h"
#include "data/settings_edit.h"
#include "golfer_list.h"
#include "output_file.h"
#include "platform/cp437.h"
#include "platform/wall_clock.h"
#include "tools/plot/chart_file.h"

namespace bravello::tool {

namespace {

std::string Trimmed(const std::string& codes) {
  const std::size_t end = codes.find_last_not_of(' ');
  // A text of spaces alone gives "", which ClubLine takes as not set.
  return end == std::string::npos ? "" : Cp437ToUtf8(codes.substr(0, end + 1));
}

std::string ClubLine(FileSystem& files) {
  const Settings s = ReadStoredSettings(files).settings;
  const std::string name = Trimmed(s.clubName);
  const std::string location = Trimmed(s.clubLocation);
  // With one of the two missing the other stands alone, without a comma; with both missing the
  // line is empty.
  if (name.empty() || location.empty()) return name + location;
  return name + ", " + location;
}

std::vector<GolferRecord> Holding(FileSystem& files, std::string_view file, int card) {
  std::vector<GolferRecord> out;
  for (const GolferRecord& g : ReadGolfers(files, file)) {
    if (g.cardNumber == card) out.push_back(g);
  }
  return out;
}

std::string NameOf(const GolferRecord& g) {
  return Cp437ToUtf8(g.firstName.Trimmed() + " " + g.lastName.Trimmed());
}

}  // namespace

void RefuseUnknownCard(int card) {
  Refuse("no golfer has card " + std::to_string(card) + ": it is neither in " +
         std::string(kGolferFileName) + " nor in " + std::string(kRemovedFileName) +
         " nor in the journal");
}

std::optional<plot::ChartSize> ChartSizeOf(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  plot::ChartSize size;
  // from_chars stops at the first character that is no digit, so the number must also reach the
  // end of its part: 600px is refused, and so is the second part of 800x600x2.
  auto number = [&](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return !part.empty() && part.size() <= 5 && ec == std::errc() &&
           end == part.data() + part.size();
  };
  const std::string_view all = text;
  if (!number(all.substr(0, x), size.width) || !number(all.substr(x + 1), size.height)) {
    return std::nullopt;
  }
  if (size.width < plot::kSmallestChart.width || size.height < plot::kSmallestChart.height ||
      size.width > plot::kLargestChart.width || size.height > plot::kLargestChart.height) {
    return std::nullopt;
  }
  return size;
}

int PlotHistory(FileSystem& files, const JournalContents& journal, const PlotRequest& request,
                Console& io) {
  const std::optional<plot::ChartFormat> format = plot::ChartFormatOf(request.file);
  if (!format) Usage("history: --plot makes a .svg, .png or .pdf file, not '" + request.file + "'");
  const std::string card = std::to_string(request.card);

  plot::HistoryInput input;
  input.lines = EntriesOfCard(journal.entries, request.card);
  input.restoresAfter = RestoresAmong(journal.entries, request.card);
  const std::vector<GolferRecord> holders = Holding(files, kGolferFileName, request.card);
  // Journal lines are picked by card, so two holders would be drawn as one golfer.
  if (holders.size() > 1) {
    Refuse("card " + card + " is held by " + std::to_string(holders.size()) +
           " golfers, whose lines cannot be told apart; bravello check names them");
  }
  // The removed golfers matter only when nobody holds the card now; otherwise an earlier holder
  // could give the picture its name.
  const std::vector<GolferRecord> removed = holders.empty()
                                                ? Holding(files, kRemovedFileName, request.card)
                                                : std::vector<GolferRecord>{};
  if (holders.empty() && removed.empty() && input.lines.empty()) RefuseUnknownCard(request.card);
  // Points into holders, which must stay unchanged while the input is in use.
  if (!holders.empty()) input.record = &holders.front();
  input.today = plot::DayOf(SystemLocalNow());
  // JournalDay takes a journal time, so the plain date is filled up with midnight and an offset.
  if (request.since) input.since = plot::JournalDay(*request.since + "T00:00:00+00:00");

  plot::ChartText text;
  if (!holders.empty()) {
    text.golfer = NameOf(holders.front());
  } else if (!removed.empty()) {
    // A card may have been removed more than once; the last record in the file gives the name.
    text.golfer = NameOf(removed.back());
  } else {
    // There is a last line here: a card with no holder, no removed golfer and no lines was refused
    // above.
    text.golfer = input.lines.back().firstName + " " + input.lines.back().lastName;
  }
  text.golfer += ", card " + card + (holders.empty() ? " (no longer in the golfer file)" : "");
  text.club = ClubLine(files);
  // The first entry of the whole journal, not of this card, since it tells how far back the
  // journal goes.
  if (!journal.entries.empty()) text.journalSince = plot::JournalDay(journal.entries.front().time);

  const plot::HandicapHistory history = plot::BuildHandicapHistory(input);
  const plot::ChartLayout layout = plot::LayOutChart(history, request.size, input.today);
  WriteOutputFile(request.dir, request.file, plot::RenderChart(*format, layout, history, text));

  std::size_t counting = 0;
  // Counts the rounds marked as counting, a part of the total printed before it.
  for (const plot::RoundPoint& r : history.rounds) counting += r.counts ? 1 : 0;
  io.out << "The handicap over time of " << ShownText(text.golfer) << ", is drawn in "
         << request.file << ": " << history.handicaps.size()
         << (history.handicaps.size() == 1 ? " handicap, " : " handicaps, ")
         << history.rounds.size() << (history.rounds.size() == 1 ? " round" : " rounds") << " ("
         << counting << " counting now)";
  if (history.record) io.out << ", the record's handicap as the journal has none";
  io.out << ".\n";
  return kOk;
}

}  // namespace bravello::tool
