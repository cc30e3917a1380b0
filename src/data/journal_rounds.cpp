#include "data/journal_rounds.h"

#include <charconv>
#include <deque>

namespace bravello {

namespace {

struct Round {
  std::size_t entry;  // the score line it came in by
  int score;
  float rating;
};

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

std::vector<std::optional<int>> RoundsInRecord(const std::vector<JournalEntry>& golferEntries,
                                               const GolferRecord& record) {
  std::deque<Round> slots;  // slots[0] is slot 1
  for (std::size_t i = 0; i < golferEntries.size(); ++i) {
    const JournalEntry& e = golferEntries[i];
    switch (e.event) {
      case JournalEvent::kAdd:
      case JournalEvent::kImport: slots.clear(); break;
      case JournalEvent::kScore:
        if (!e.score || !e.rating) break;
        slots.push_front(Round{i, *e.score, *e.rating});
        if (slots.size() > static_cast<std::size_t>(kScoreSlots)) slots.pop_back();
        break;
      case JournalEvent::kScoreCorrection:
      case JournalEvent::kRatingCorrection:
        if (std::optional<int> slot = SlotOf(e.item);
            slot && static_cast<std::size_t>(*slot) <= slots.size()) {
          Round& r = slots[static_cast<std::size_t>(*slot - 1)];
          if (e.score) r.score = *e.score;
          if (e.rating) r.rating = *e.rating;
        }
        break;
      default: break;
    }
  }
  std::vector<std::optional<int>> out(golferEntries.size());
  const int held = record.totalScores < 0 ? 0 : record.totalScores;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    const auto slot = static_cast<std::size_t>(s + 1);
    const Round& r = slots[s];
    if (static_cast<int>(slot) <= held && record.scores[slot] == r.score &&
        record.ratings[slot] == r.rating) {
      out[r.entry] = static_cast<int>(slot);
    }
  }
  return out;
}

}  // namespace bravello
