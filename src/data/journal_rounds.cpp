#include "data/journal_rounds.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>

namespace bravello {

namespace {

constexpr std::size_t kNoRound = std::numeric_limits<std::size_t>::max();

// The slot a correction names, 1-20; nothing for another text.
std::optional<int> SlotOf(const std::string& item) {
  int slot = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), slot);
  if (ec != std::errc() || end != item.data() + item.size() || slot < 1 || slot > kScoreSlots) {
    return std::nullopt;
  }
  return slot;
}

bool IsRound(const JournalEntry& e) {
  return e.event == JournalEvent::kScore && e.score && e.rating;
}

// A round in a slot, with its score and rating as they stand there.
struct Held {
  std::size_t round = kNoRound;
  int score = 0;
  float rating = 0;
};

// The record as the lines tell it: its rounds, slot 1 first, and its handicap.
struct Slots {
  std::deque<Held> held;
  std::optional<float> handicap;
};

// The change one line makes; a round's line brings in `round`. A correction also changes the
// round in `rounds`, when given.
void Apply(Slots& s, const JournalEntry& e, std::size_t round, std::vector<JournalRound>* rounds) {
  switch (e.event) {
    case JournalEvent::kAdd:
    case JournalEvent::kImport: s.held.clear(); break;
    case JournalEvent::kScore:
      if (!IsRound(e)) break;
      s.held.push_front(Held{round, *e.score, *e.rating});
      if (s.held.size() > static_cast<std::size_t>(kScoreSlots)) s.held.pop_back();
      break;
    case JournalEvent::kScoreCorrection:
    case JournalEvent::kRatingCorrection:
      if (std::optional<int> slot = SlotOf(e.item);
          slot && static_cast<std::size_t>(*slot) <= s.held.size()) {
        Held& h = s.held[static_cast<std::size_t>(*slot - 1)];
        if (e.score) h.score = *e.score;
        if (e.rating) h.rating = *e.rating;
        if (rounds && h.round < rounds->size()) {
          (*rounds)[h.round].score = h.score;
          (*rounds)[h.round].rating = h.rating;
        }
      }
      break;
    default: break;
  }
  if (e.handicapAfter) s.handicap = e.handicapAfter;
}

// What a run of lines makes of any state, worked out once: each slot's round comes from the
// state's slot `from` or from the lines, with the score and rating the lines gave it.
struct Outcome {
  struct Slot {
    std::optional<std::size_t> from;  // 0-based slot of the state
    std::optional<int> score;
    std::optional<float> rating;
  };
  std::deque<Slot> slots;
  std::optional<float> handicap;          // the lines' last
  std::optional<float> startingHandicap;  // the first handicap before of the lines
};

Outcome OutcomeOf(const std::vector<JournalEntry>& lines, std::size_t from, std::size_t to) {
  Outcome o;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kScoreSlots); ++i) {
    o.slots.push_back({i, std::nullopt, std::nullopt});
  }
  for (std::size_t i = from; i < to; ++i) {
    const JournalEntry& e = lines[i];
    if (!o.startingHandicap && e.handicapBefore) o.startingHandicap = e.handicapBefore;
    switch (e.event) {
      case JournalEvent::kAdd:
      case JournalEvent::kImport: o.slots.clear(); break;
      case JournalEvent::kScore:
        if (!IsRound(e)) break;
        o.slots.push_front({std::nullopt, *e.score, *e.rating});
        if (o.slots.size() > static_cast<std::size_t>(kScoreSlots)) o.slots.pop_back();
        break;
      case JournalEvent::kScoreCorrection:
      case JournalEvent::kRatingCorrection:
        if (std::optional<int> slot = SlotOf(e.item);
            slot && static_cast<std::size_t>(*slot) <= o.slots.size()) {
          Outcome::Slot& s = o.slots[static_cast<std::size_t>(*slot - 1)];
          if (e.score) s.score = *e.score;
          if (e.rating) s.rating = *e.rating;
        }
        break;
      default: break;
    }
    if (e.handicapAfter) o.handicap = e.handicapAfter;
  }
  return o;
}

// How well a state, through the lines after the restore (`o`), fits what is known: the record
// now (two for each slot it holds as the record does, one for its number of rounds and one
// for its handicap), and the handicap the lines start from (one).
int Fit(const Slots& state, const Outcome& o, const GolferRecord* record) {
  int fit = 0;
  if (o.startingHandicap && state.handicap && *state.handicap == *o.startingHandicap) ++fit;
  if (!record) return fit;
  std::size_t rounds = 0;
  for (const Outcome::Slot& s : o.slots) {
    if (!s.from || *s.from < state.held.size()) ++rounds;
  }
  const std::size_t held =
      static_cast<std::size_t>(std::clamp<int>(record->totalScores, 0, kScoreSlots));
  for (std::size_t i = 0; i < rounds && i < held; ++i) {
    const Outcome::Slot& s = o.slots[i];
    const int score = s.score ? *s.score : state.held[*s.from].score;
    const float rating = s.rating ? *s.rating : state.held[*s.from].rating;
    if (record->scores[i + 1] == score && record->ratings[i + 1] == rating) fit += 2;
  }
  if (rounds == held) ++fit;
  const std::optional<float> handicap = o.handicap ? o.handicap : state.handicap;
  if (handicap && *handicap == record->handicap) ++fit;
  return fit;
}

}  // namespace

std::vector<JournalRound> FollowRounds(const std::vector<JournalEntry>& golferEntries,
                                       const RoundsContext& context) {
  const std::vector<std::size_t>& restores = context.restoresAfter;
  std::vector<JournalRound> rounds;
  Slots now;
  std::vector<Slots> timeline = {now};  // the state after each line and each restore
  std::size_t next = 0;                 // the next restore
  auto restore = [&](std::size_t at) {
    for (; next < restores.size() && restores[next] <= at; ++next) {
      const bool last = next + 1 == restores.size();
      const std::size_t to =
          last ? golferEntries.size() : std::min(restores[next + 1], golferEntries.size());
      const Outcome o = OutcomeOf(golferEntries, at, to);
      std::size_t best = timeline.size() - 1;
      int bestFit = -1;
      for (std::size_t c = 0; c < timeline.size(); ++c) {
        const int fit = Fit(timeline[c], o, last ? context.record : nullptr);
        if (fit >= bestFit) {
          best = c;
          bestFit = fit;
        }
      }
      now = timeline[best];
      timeline.push_back(now);
    }
  };
  for (std::size_t i = 0; i < golferEntries.size(); ++i) {
    restore(i);
    const JournalEntry& e = golferEntries[i];
    std::size_t round = kNoRound;
    if (IsRound(e)) {
      rounds.push_back(JournalRound{i, *e.score, *e.rating, std::nullopt});
      round = rounds.size() - 1;
    }
    Apply(now, e, round, &rounds);
    timeline.push_back(now);
  }
  restore(std::numeric_limits<std::size_t>::max());
  for (std::size_t s = 0; s < now.held.size(); ++s) {
    JournalRound& r = rounds[now.held[s].round];
    r.slot = static_cast<int>(s + 1);
    r.score = now.held[s].score;
    r.rating = now.held[s].rating;
  }
  return rounds;
}

std::vector<std::optional<int>> RoundsInRecord(const std::vector<JournalEntry>& golferEntries,
                                               const GolferRecord& record,
                                               const std::vector<std::size_t>& restoresAfter) {
  std::vector<std::optional<int>> out(golferEntries.size());
  const int held = record.totalScores < 0 ? 0 : record.totalScores;
  for (const JournalRound& r : FollowRounds(golferEntries, {restoresAfter, &record})) {
    if (!r.slot || *r.slot > held) continue;
    const auto slot = static_cast<std::size_t>(*r.slot);
    if (record.scores[slot] == r.score && record.ratings[slot] == r.rating) out[r.entry] = *r.slot;
  }
  return out;
}

std::vector<std::size_t> RestoreLines(const std::vector<JournalEntry>& entries) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].event == JournalEvent::kRestore) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> RestoresAfter(const std::vector<std::size_t>& golferLines,
                                       const std::vector<std::size_t>& restoreLines) {
  std::vector<std::size_t> out;
  for (std::size_t at : restoreLines) {
    out.push_back(static_cast<std::size_t>(
        std::lower_bound(golferLines.begin(), golferLines.end(), at) - golferLines.begin()));
  }
  return out;
}

std::vector<std::size_t> RestoresAmong(const std::vector<JournalEntry>& entries, int card) {
  std::vector<std::size_t> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].card == card) lines.push_back(i);
  }
  return RestoresAfter(lines, RestoreLines(entries));
}

}  // namespace bravello
