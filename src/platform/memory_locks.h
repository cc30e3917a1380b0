// Byte-range locks kept in memory by the rules of open-file-description locks, for a file
// system held in memory: each open file is an owner; locks of two owners conflict where they
// overlap and one of them is exclusive; an owner's new lock over bytes it locks already
// replaces its lock there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/filesystem.h"

namespace bravello {

class MemoryLocks {
 public:
  using Owner = const void*;

  // length 0: to the end of any file. False, with nothing changed, on a conflict.
  bool TryLock(Owner owner, std::uint64_t start, std::uint64_t length, LockKind kind);
  void Unlock(Owner owner, std::uint64_t start, std::uint64_t length);
  void UnlockAll(Owner owner);

 private:
  struct Held {
    Owner owner;
    std::uint64_t start;
    std::uint64_t end;  // one past the last byte
    LockKind kind;
  };
  std::vector<Held> held_;
};

}  // namespace bravello
