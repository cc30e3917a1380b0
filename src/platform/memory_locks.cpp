/*
 * Keeps locks as one flat list of half-open byte ranges, each with its owner and kind. Taking a
 * lock first cuts the owner's earlier ranges out of the way, so ranges of one owner never overlap.
 */
#include "platform/memory_locks.h"

#include <algorithm>
#include <limits>

namespace bravello {

namespace {

// Testing by subtraction keeps a huge length from wrapping round: such a range runs to the
// maximum, as length 0 does.
std::uint64_t EndOf(std::uint64_t start, std::uint64_t length) {
  if (length == 0 || length > std::numeric_limits<std::uint64_t>::max() - start) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return start + length;
}

}  // namespace

bool MemoryLocks::TryLock(Owner owner, std::uint64_t start, std::uint64_t length, LockKind kind) {
  const std::uint64_t end = EndOf(start, length);
  for (const Held& h : held_) {
    const bool overlaps = h.start < end && start < h.end;
    if (overlaps && h.owner != owner &&
        (h.kind == LockKind::kExclusive || kind == LockKind::kExclusive)) {
      return false;
    }
  }
  // Comes after the conflict scan, so a refused request leaves the owner's old locks whole.
  Unlock(owner, start, length);
  held_.push_back(Held{owner, start, end, kind});
  return true;
}

void MemoryLocks::Unlock(Owner owner, std::uint64_t start, std::uint64_t length) {
  const std::uint64_t end = EndOf(start, length);
  std::vector<Held> kept;
  for (const Held& h : held_) {
    if (h.owner != owner || h.end <= start || end <= h.start) {
      kept.push_back(h);
      continue;
    }
    // The parts of the lock outside the range stay.
    if (h.start < start) kept.push_back(Held{owner, h.start, start, h.kind});
    // Unlocking bytes 40 to 60 of a lock on 0 to 100 leaves two locks, 0 to 40 and 60 to 100.
    if (end < h.end) kept.push_back(Held{owner, end, h.end, h.kind});
  }
  held_ = std::move(kept);
}

void MemoryLocks::UnlockAll(Owner owner) {
  std::erase_if(held_, [owner](const Held& h) { return h.owner == owner; });
}

}  // namespace bravello
