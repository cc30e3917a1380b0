/*
 * Replays the operations of a campaign on a club held in memory and looks for an order of them
 * that ends in exactly the files a run left. Apply does one operation; Explains hands the whole
 * question to Search, where Run takes a group of operations that overlap in time, Order picks the
 * next one inside it, and the two call each other. Clubs are compared as record bytes, so the
 * order of golfers in a file counts too.
 */
#include "several_model.h"

#include <algorithm>
#include <set>
#include <utility>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "kill_club.h"
#include "records/handicap.h"

namespace bravello::test {

namespace {

// The password must be in the form LowerPassword returns. The pointer goes into the vector, so
// adding or removing golfers can make it invalid.
GolferRecord* Find(ClubState& club, const std::string& password) {
  for (GolferRecord& r : club.golfers) {
    if (LowerPassword(r.password) == password) return &r;
  }
  return nullptr;
}

// With no scores the handicap stays as it was; the differentials and the sum are dropped.
void Rehandicap(GolferRecord& r) {
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  const int n = std::min<int>(r.totalScores, kScoreSlots);
  if (n >= 1) r.handicap = Handicap(r.scores, r.ratings, n, differentials, sum);
}

void EnterRound(GolferRecord& r, int score, float rating) {
  // From the top slot down, because going up would copy slot 1 into every slot. When all are full
  // the oldest round drops off.
  for (std::size_t i = kScoreSlots; i >= 2; --i) {
    r.scores[i] = r.scores[i - 1];
    r.ratings[i] = r.ratings[i - 1];
  }
  r.scores[1] = static_cast<std::int16_t>(score);
  r.ratings[1] = rating;
  r.lastScore = static_cast<std::int16_t>(score);
  r.lastRating = rating;
  r.totalScores = static_cast<std::int16_t>(std::min<int>(r.totalScores + 1, kScoreSlots));
  Rehandicap(r);
}

// Operations that give the same club whichever comes first.
bool Commute(const Op& a, const Op& b) {
  // A purge or an import works on the whole file, and two adds append in the order they come, so
  // swapping them can give a different file.
  auto whole = [](const Op& o) { return o.kind == OpKind::kPurge || o.kind == OpKind::kImport; };
  if (whole(a) || whole(b)) return false;
  if (a.kind == OpKind::kAdd && b.kind == OpKind::kAdd) return false;
  return a.password != b.password;
}

std::string Key(const ClubState& club) {
  return RecordBytes(club.golfers) + "|" + RecordBytes(club.removed);
}

// `got` is the replayed club, `end` the one the run left. Only the first file that differs is
// reported, with its first differing record.
std::string Difference(const ClubState& got, const ClubState& end) {
  auto list = [](const std::vector<GolferRecord>& rs) {
    std::string out;
    for (const GolferRecord& r : rs) out += LowerPassword(r.password) + " ";
    return out;
  };
  for (const auto& [name, a, b] : {std::tuple{"ITEM.001", &got.golfers, &end.golfers},
                                   std::tuple{"ITEM.099", &got.removed, &end.removed}}) {
    if (a->size() != b->size() || RecordBytes(*a) != RecordBytes(*b)) {
      std::string why = std::string(name) + " replayed [" + list(*a) + "] left [" + list(*b) + "]";
      for (std::size_t i = 0; i < std::min(a->size(), b->size()); ++i) {
        if (RecordBytes({(*a)[i]}) != RecordBytes({(*b)[i]})) {
          why += "; record " + std::to_string(i + 1) + " (" + LowerPassword((*a)[i].password) +
                 ") differs";
          break;
        }
      }
      return why;
    }
  }
  return "";
}

// A depth-first search that hands each state on as a copy, so nothing needs undoing. `end` must
// outlive it.
class Search {
 public:
  Search(std::vector<Op> ops, const ClubState& end) : ops_(std::move(ops)), end_(end) {
    std::stable_sort(ops_.begin(), ops_.end(),
                     [](const Op& a, const Op& b) { return a.keyAt < b.keyAt; });
    endKey_ = Key(end_);
    double reach = -1;
    // A new group starts where a key came no earlier than the latest confirmation in the group so
    // far. With key and seen times 1 to 4, 3 to 6 and 7 to 9, the first two form one group and the
    // third starts another. Orders are then tried only inside a group.
    for (int i = 0; i < static_cast<int>(ops_.size()); ++i) {
      if (components_.empty() || ops_[static_cast<std::size_t>(i)].keyAt >= reach) {
        components_.emplace_back();
        reach = -1;
      }
      components_.back().push_back(i);
      reach = std::max(reach, ops_[static_cast<std::size_t>(i)].seenAt);
    }
  }

  bool Run(std::size_t component, const ClubState& state) {
    if (--budget_ < 0) return false;
    if (component == components_.size()) {
      if (Key(state) == endKey_) return true;
      if (nearest_.empty()) nearest_ = Difference(state, end_);
      return false;
    }
    // A state met before at the same group has already failed, since a success returns at once.
    if (!seen_.insert({component, Key(state)}).second) return false;
    // Each choice of the operations in doubt that happened, then each order of those that did.
    std::vector<int> doubtful;
    for (int i : components_[component]) {
      if (!ops_[static_cast<std::size_t>(i)].confirmed) doubtful.push_back(i);
    }
    // One bit for each operation in doubt, with at most 12 bits or 4096 choices. With operations 4
    // and 7 in doubt, mask 2 takes 7 as done and 4 as not.
    const std::size_t choices = std::size_t{1} << std::min<std::size_t>(doubtful.size(), 12);
    for (std::size_t mask = 0; mask < choices; ++mask) {
      std::vector<int> todo;
      for (int i : components_[component]) {
        auto d = std::find(doubtful.begin(), doubtful.end(), i);
        if (d == doubtful.end() || (mask >> (d - doubtful.begin())) & 1U) todo.push_back(i);
      }
      ClubState copy = state;
      if (Order(component, todo, copy, -1)) return true;
    }
    return false;
  }

  [[nodiscard]] const std::string& Nearest() const { return nearest_; }
  [[nodiscard]] bool OutOfBudget() const { return budget_ < 0; }

 private:
  bool Order(std::size_t component, std::vector<int>& todo, ClubState& state, int last) {
    if (todo.empty()) return Run(component + 1, state);
    if (--budget_ < 0) return false;
    for (std::size_t k = 0; k < todo.size(); ++k) {
      const int i = todo[k];
      const Op& op = ops_[static_cast<std::size_t>(i)];
      // Not before an operation that was seen done before its key.
      bool ready = true;
      for (int j : todo) ready = ready && !(ops_[static_cast<std::size_t>(j)].seenAt < op.keyAt);
      if (!ready) continue;
      // Of two operations that commute, one order is enough.
      if (last >= 0 && i < last && Commute(ops_[static_cast<std::size_t>(last)], op)) continue;
      ClubState next = state;
      if (!Apply(next, op)) continue;
      std::vector<int> rest = todo;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
      if (Order(component, rest, next, i)) return true;
    }
    return false;
  }

  std::vector<Op> ops_;
  const ClubState& end_;
  std::string endKey_;
  std::vector<std::vector<int>> components_;
  std::set<std::pair<std::size_t, std::string>> seen_;
  std::string nearest_;
  // Each call of Run or Order takes one. It falls below zero only when the search was cut short,
  // which OutOfBudget reports.
  long budget_ = 2'000'000;
};

}  // namespace

const char* OpKindName(OpKind kind) {
  switch (kind) {
    case OpKind::kAdd: return "add";
    case OpKind::kScore: return "score";
    case OpKind::kRename: return "change";
    case OpKind::kCorrect: return "correction";
    case OpKind::kMark: return "mark";
    case OpKind::kUnmark: return "unmark";
    case OpKind::kPurge: return "purge";
    case OpKind::kImport: return "import";
  }
  return "?";
}

// When this returns false the club is unchanged, as the checks come before the first change.
bool Apply(ClubState& club, const Op& op) {
  switch (op.kind) {
    case OpKind::kAdd: {
      if (Find(club, op.password) != nullptr) return false;
      GolferRecord r = MakeGolfer(op.password, op.last, op.first, op.card);
      r.startDate.Set(op.date);
      club.golfers.push_back(r);
      return true;
    }
    case OpKind::kImport:
      for (const GolferRecord& r : op.imported) {
        if (Find(club, LowerPassword(r.password)) != nullptr) return false;
      }
      club.golfers.insert(club.golfers.end(), op.imported.begin(), op.imported.end());
      return true;
    case OpKind::kPurge: {
      // All golfers are sorted, so a purge puts the file in password order even when nobody is
      // marked. Marked ones go after those of earlier purges.
      std::vector<GolferRecord> sorted = club.golfers;
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const GolferRecord& a, const GolferRecord& b) {
                         return a.password.Text() < b.password.Text();
                       });
      club.golfers.clear();
      for (const GolferRecord& r : sorted) {
        (r.deleteMark == '*' ? club.removed : club.golfers).push_back(r);
      }
      return true;
    }
    default: break;
  }
  GolferRecord* r = Find(club, op.password);
  if (r == nullptr) return false;
  switch (op.kind) {
    case OpKind::kScore: EnterRound(*r, op.score, op.rating); break;
    case OpKind::kRename: r->lastName.Set(op.last); break;
    case OpKind::kCorrect:
      // A correction needs a round in slot 1 and replaces that score in place, with no shift and
      // with its rating kept.
      if (r->totalScores < 1 || r->scores[1] < 1) return false;
      r->scores[1] = static_cast<std::int16_t>(op.score);
      r->lastScore = static_cast<std::int16_t>(op.score);
      Rehandicap(*r);
      break;
    case OpKind::kMark: r->deleteMark = '*'; break;
    case OpKind::kUnmark: r->deleteMark = ' '; break;
    default: break;
  }
  return true;
}

bool Explains(const ClubState& start, const std::vector<Op>& ops, const ClubState& end,
              std::string& why) {
  Search search(ops, end);
  if (search.Run(0, start)) return true;
  // The budget is asked first, because a search cut short proves nothing about the orders it did
  // not reach.
  why = search.OutOfBudget() ? "too many orders to try" : search.Nearest();
  return false;
}

}  // namespace bravello::test
