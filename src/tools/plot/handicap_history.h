// A golfer's handicap over time as the journal tells it: the handicap after each event, each
// round's differential, and which rounds the record's handicap takes now.
#pragma once

#include <optional>
#include <vector>

#include "data/golfer_record.h"
#include "data/journal.h"

namespace bravello::plot {

struct HandicapPoint {
  double day = 0;  // chart_scale.h's day
  float handicap = 0;
};

struct RoundPoint {
  double day = 0;
  int differential = 0;  // score less rating, rounded as the handicap rule rounds it
  bool counts = false;   // one of the differentials the record's handicap takes now
};

struct HandicapHistory {
  // The handicap after each event that gives one (a round, a correction, an import, a
  // reinstatement; not an add, whose record has no score yet), oldest first.
  std::vector<HandicapPoint> handicaps;
  // Each round entered, as corrected since, oldest first.
  std::vector<RoundPoint> rounds;
  // The record's handicap today, when the journal gives none (a golfer imported or added
  // before the journal, or whose lines hold no handicap) and the record holds one.
  std::optional<HandicapPoint> record;
  // The days of the golfer's first and last line.
  std::optional<double> firstLine;
  std::optional<double> lastLine;
};

struct HistoryInput {
  std::vector<JournalEntry> lines;         // the golfer's lines, in the journal's order
  std::vector<std::size_t> restoresAfter;  // the club's restores among them (RestoresAmong)
  const GolferRecord* record = nullptr;    // the golfer's record, none when it is not in the file
  double today = 0;
  std::optional<double> since;  // leave out what happened before this day
};

HandicapHistory BuildHandicapHistory(const HistoryInput& input);

}  // namespace bravello::plot
