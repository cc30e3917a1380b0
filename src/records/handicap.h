// The handicap rule of the system.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/golfer_record.h"

namespace bravello {

struct Module;

using ScoreSlots = std::array<std::int16_t, kScoreSlots + 1>;  // slots 1..20; [0] unused
using RatingSlots = std::array<float, kScoreSlots + 1>;        // slots 1..20; [0] unused

// How many of the smallest differentials count for a handicap over n scores.
int DifferentialsTaken(int n);

// The factor (the single nearest 0.96) and the cap of the rule.
float HandicapFactor();
float HandicapCap();

// Each step of one computation, slot by slot, for an account of it (bravello explain).
struct HandicapSteps {
  int n = 0;                                   // the slots taken, 1..n
  RatingSlots differences{};                   // score - rating of each slot, in single precision
  ScoreSlots differentials{};                  // each slot's difference rounded, in slot order
  std::array<bool, kScoreSlots + 1> counts{};  // the slots whose differential is summed (of
                                               // equal ones, the newest)
  int taken = 0;                               // how many count
  std::int16_t sum = 0;
  float average = 0;  // sum / taken
  float product = 0;  // average x factor, before the cap
  bool capped = false;
  float handicap = 0;
};

// The handicap over slots 1..n (n 1 to 20): each differential score - rating in single
// precision rounded half to even, sorted ascending; the sum of the k smallest as a 16-bit
// integer, divided by k in single precision, times the single nearest 0.96, capped at 36.0
// with no lower bound. Leaves the sorted differentials and their sum in the given places.
// Values beyond 16 bits (only from a damaged file) are held at the 16-bit limits, and a
// difference that is not a number (a rating that is none) at the upper one, so that a damaged
// slot never lowers a handicap. With `steps`, also fills in each step.
float Handicap(const ScoreSlots& scores, const RatingSlots& ratings, int n,
               ScoreSlots& differentials, std::int16_t& differentialSum,
               HandicapSteps* steps = nullptr);

// The handicap the rule gives over the record's slots 1 to totalScores; nothing when it holds
// no scores (or a count outside 1 to 20).
std::optional<float> HandicapOfScores(const GolferRecord& record);

// The range of the handicaps the rule gives from scores and ratings within the limits of 9 or
// 18 holes: from the lowest differential (28 on a rating of 84) to the cap.
float LowestHandicap();
constexpr float kHighestHandicap = 36.0F;
// "-53.76 to 36", for messages.
std::string HandicapRangeText();

// The same over the module's score list and rating list, with its differentials.
float ComputeHandicap(Module& m, int n);

}  // namespace bravello
