/*
 * Turns a golfer's journal lines and record into the points of a handicap chart. Each line's day
 * is stored at the line's own index, and that index later ties a round to its day and its record
 * slot. Handicaps are read from the lines, while differentials and counting slots come from
 * running Handicap itself, so the chart cannot drift from the rule.
 */
#include "tools/plot/handicap_history.h"

#include <algorithm>
#include <cmath>

#include "data/journal_rounds.h"
#include "records/handicap.h"
#include "tools/plot/chart_scale.h"

namespace bravello::plot {

namespace {

// The differential of one round, through the rule itself.
int DifferentialOf(int score, float rating) {
  ScoreSlots scores{};
  RatingSlots ratings{};
  // The slot holds 16 bits, so a score of 40000 becomes 32767 instead of wrapping to a negative
  // number.
  scores[1] = static_cast<std::int16_t>(std::clamp(score, -32768, 32767));
  ratings[1] = rating;
  ScoreSlots sorted{};
  std::int16_t sum = 0;
  HandicapSteps steps;
  Handicap(scores, ratings, 1, sorted, sum, &steps);
  return steps.differentials[1];
}

// The slots whose differentials the record's handicap takes.
std::array<bool, kScoreSlots + 1> CountingSlots(const GolferRecord* record) {
  // Without a record or scores every slot is false, so no round is marked as counting.
  if (!record || record->totalScores < 1) return {};
  const int n = std::min<int>(record->totalScores, kScoreSlots);
  ScoreSlots sorted{};
  std::int16_t sum = 0;
  HandicapSteps steps;
  Handicap(record->scores, record->ratings, n, sorted, sum, &steps);
  return steps.counts;
}

// A handicap that is no number (a damaged line) has no place to be drawn.
bool GivesHandicap(const JournalEntry& e) {
  return e.handicapAfter && std::isfinite(*e.handicapAfter) && e.event != JournalEvent::kAdd;
}

}  // namespace

HandicapHistory BuildHandicapHistory(const HistoryInput& input) {
  HandicapHistory h;
  auto wanted = [&](std::optional<double> day) {
    return day && (!input.since || *day >= *input.since);
  };
  std::vector<std::optional<double>> days;
  // A time that cannot be read still gets an empty entry, which keeps days and lines in step.
  for (const JournalEntry& e : input.lines) days.push_back(JournalDay(e.time));

  for (std::size_t i = 0; i < input.lines.size(); ++i) {
    if (!wanted(days[i])) continue;
    if (!h.firstLine) h.firstLine = days[i];
    h.lastLine = days[i];
    const JournalEntry& e = input.lines[i];
    if (GivesHandicap(e)) h.handicaps.push_back({*days[i], *e.handicapAfter});
  }

  std::vector<std::optional<int>> inRecord(input.lines.size());
  if (input.record) inRecord = RoundsInRecord(input.lines, *input.record, input.restoresAfter);
  const std::array<bool, kScoreSlots + 1> counting = CountingSlots(input.record);
  // Rounds are followed through all the lines and `since` is applied afterwards, so the cut does
  // not change what they are worked out from.
  for (const JournalRound& r : FollowRounds(input.lines, {input.restoresAfter, input.record})) {
    if (!wanted(days[r.entry])) continue;
    const std::optional<int> slot = inRecord[r.entry];
    h.rounds.push_back({*days[r.entry], DifferentialOf(r.score, r.rating),
                        slot && counting[static_cast<std::size_t>(*slot)]});
  }

  // No scores and a handicap of 0 means the record holds none; no scores with 12.4 still counts as
  // one.
  const bool recordHolds = input.record && std::isfinite(input.record->handicap) &&
                           (input.record->totalScores > 0 || input.record->handicap != 0);
  // This also applies when `since` has left out all the handicaps the journal gives.
  if (h.handicaps.empty() && recordHolds)
    h.record = HandicapPoint{input.today, input.record->handicap};
  return h;
}

}  // namespace bravello::plot
