// Which of a golfer's journal rounds the record holds now, and in which slot, when restores of
// the club came among its lines.
#include "data/journal_rounds.h"

#include <gtest/gtest.h>

namespace bravello {
namespace {

// One step of a golfer's history: a round (its score on 70, the handicap before and after), a
// score correction of a slot, or a restore of the club.
struct Step {
  char kind;  // 'R' round, 'C' correction, 'X' restore
  int score = 0;
  float before = 0;
  float after = 0;
  int slot = 0;
};
Step Round(int score, float before, float after) { return {'R', score, before, after, 0}; }
Step Correct(int slot, int score, float before, float after) {
  return {'C', score, before, after, slot};
}
const Step kRestore{'X'};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> record;    // the record's scores now, slot 1 first (each on 70)
  float handicap;             // the record's handicap now
  std::vector<int> expected;  // for each round, oldest first: its slot now, 0 for none
};

TEST(JournalRounds, ARestoreSendsTheSlotsBackToWhereTheBackupLeftThem) {
  const Case cases[] = {
      {"a round undone",
       {Round(90, 0, 10), Round(85, 10, 9), kRestore, Round(99, 9, 12), kRestore},
       {85, 90},
       9,
       {2, 1, 0}},
      {"a round since the restore",
       {Round(90, 0, 10), Round(85, 10, 9), Round(99, 9, 12), kRestore, Round(80, 9, 7)},
       {80, 85, 90},
       7,
       {3, 2, 0, 1}},
      {"a correction undone",
       {Round(90, 0, 10), Round(85, 10, 9), Correct(1, 95, 9, 11), kRestore},
       {85, 90},
       9,
       {2, 1}},
      {"a restore of an older backup, then of the files it replaced",
       {Round(90, 0, 10), Round(85, 10, 9), Round(99, 9, 12), kRestore, kRestore},
       {99, 85, 90},
       12,
       {3, 2, 1}},
      {"two restores, the first told by the handicap the next round starts from",
       {Round(90, 0, 10), Round(85, 10, 9), Round(99, 9, 12), kRestore, Round(80, 9, 7),
        Round(70, 7, 5), kRestore},
       {80, 85, 90},
       7,
       {3, 2, 0, 1, 0}},
      {"a restore that undid nothing of the golfer's",
       {Round(90, 0, 10), Round(85, 10, 9), kRestore},
       {85, 90},
       9,
       {2, 1}},
      {"a restore to before the golfer's rounds", {Round(90, 0, 10), kRestore}, {}, 0, {0}},
  };
  for (const Case& c : cases) {
    std::vector<JournalEntry> lines;
    std::vector<std::size_t> restores;
    for (const Step& s : c.steps) {
      if (s.kind == 'X') {
        restores.push_back(lines.size());
        continue;
      }
      JournalEntry e;
      e.event = s.kind == 'R' ? JournalEvent::kScore : JournalEvent::kScoreCorrection;
      e.card = 1;
      e.score = s.score;
      e.rating = 70;
      e.handicapBefore = s.before;
      e.handicapAfter = s.after;
      if (s.kind == 'C') e.item = std::to_string(s.slot);
      lines.push_back(e);
    }
    GolferRecord record;
    record.totalScores = static_cast<std::int16_t>(c.record.size());
    for (std::size_t k = 0; k < c.record.size(); ++k) {
      record.scores[k + 1] = static_cast<std::int16_t>(c.record[k]);
      record.ratings[k + 1] = 70;
    }
    record.handicap = c.handicap;
    const std::vector<std::optional<int>> slots = RoundsInRecord(lines, record, restores);
    std::vector<int> got;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].event == JournalEvent::kScore) got.push_back(slots[i].value_or(0));
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Where the restores came among a card's lines: after how many of them.
TEST(JournalRounds, RestoresAmongACardsLines) {
  std::vector<JournalEntry> entries(6);
  entries[0].card = 1;
  entries[1].event = JournalEvent::kRestore;
  entries[2].card = 2;
  entries[3].card = 1;
  entries[4].card = 1;
  entries[5].event = JournalEvent::kRestore;
  EXPECT_EQ(RestoresAmong(entries, 1), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(RestoresAmong(entries, 2), (std::vector<std::size_t>{0, 1}));
}

}  // namespace
}  // namespace bravello
