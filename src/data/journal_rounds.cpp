#include "data/journal_rounds.h"

#include <charconv>
#include <deque>

namespace bravello {

namespace {

// The slot a correction names, 1-20; nothing for another text.
std::optional<int> SlotOf(const std::string& item) {
  int slot = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), slot);
  if (ec != std::errc() || end != item.data() + item.size() || slot < 1 || slot > kScoreSlots) {
    return std::nullopt;
  }
  return slot;
}

}  // namespace

std::vector<JournalRound> FollowRounds(const std::vector<JournalEntry>& golferEntries) {
  std::vector<JournalRound> rounds;
  std::deque<std::size_t> slots;  // indices into rounds; slots[0] is slot 1
  for (std::size_t i = 0; i < golferEntries.size(); ++i) {
    const JournalEntry& e = golferEntries[i];
    switch (e.event) {
      case JournalEvent::kAdd:
      case JournalEvent::kImport: slots.clear(); break;
      case JournalEvent::kScore:
        if (!e.score || !e.rating) break;
        rounds.push_back(JournalRound{i, *e.score, *e.rating, std::nullopt});
        slots.push_front(rounds.size() - 1);
        if (slots.size() > static_cast<std::size_t>(kScoreSlots)) slots.pop_back();
        break;
      case JournalEvent::kScoreCorrection:
      case JournalEvent::kRatingCorrection:
        if (std::optional<int> slot = SlotOf(e.item);
            slot && static_cast<std::size_t>(*slot) <= slots.size()) {
          JournalRound& r = rounds[slots[static_cast<std::size_t>(*slot - 1)]];
          if (e.score) r.score = *e.score;
          if (e.rating) r.rating = *e.rating;
        }
        break;
      default: break;
    }
  }
  for (std::size_t s = 0; s < slots.size(); ++s) rounds[slots[s]].slot = static_cast<int>(s + 1);
  return rounds;
}

std::vector<std::optional<int>> RoundsInRecord(const std::vector<JournalEntry>& golferEntries,
                                               const GolferRecord& record) {
  std::vector<std::optional<int>> out(golferEntries.size());
  const int held = record.totalScores < 0 ? 0 : record.totalScores;
  for (const JournalRound& r : FollowRounds(golferEntries)) {
    if (!r.slot || *r.slot > held) continue;
    const auto slot = static_cast<std::size_t>(*r.slot);
    if (record.scores[slot] == r.score && record.ratings[slot] == r.rating) out[r.entry] = *r.slot;
  }
  return out;
}

}  // namespace bravello
