// The locks of the programs that work in one club directory at once, and the counters of their
// changes, on the lock file ITEM.006.
//
// The locks are byte-range locks of the open lock file (FileHandle::TryLock): each program opens
// ITEM.006 once and takes every lock on that open file, so the locks go when it ends, however it
// ends. ITEM.006 holds two 64-bit little-endian counters and nothing else; the locked ranges need
// no bytes in the file:
//
//   bytes 0-15   the counters: 0-7 the golfer records saved or added, 8-15 the whole-file
//                operations ended (a purge, an import, a restore, a course or settings rewrite);
//                shared to read them, exclusive to count
//   byte 16      the operation hold: shared by every program inside an operation (the dialog
//                after a menu choice, the main menu's reading of the files); exclusive for a
//                whole-file operation, which so waits until no other program is inside one
//   byte 17      the turnstile: exclusive from before a whole-file operation waits for the
//                operation hold until it ends; every operation passes it shared on its way in,
//                so none starts while a whole-file operation waits (it would never get its turn)
//   byte 18      the append lock: exclusive for the duplicate-password check and the append of
//                a golfer (and for the check and save of a changed password), shared for the
//                save of a record, which so never meets an append half done
//   byte 19      the probe of start-up: locks work in the directory
//   65536 + n    golfer record n, from the read of a read-modify-write operation to its save
//
// Order, so that no two programs wait for each other: operation hold, record, append lock,
// counters. A program never asks for the operation hold exclusively while it holds it shared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/filesystem.h"

namespace bravello {

struct ClubCounters {
  std::uint64_t saves = 0;     // golfer records written or added
  std::uint64_t rewrites = 0;  // whole-file operations ended
  friend bool operator==(const ClubCounters&, const ClubCounters&) = default;
};

class ClubLocks {
 public:
  // Opens ITEM.006, made empty when it is missing. RunTimeErrors.
  explicit ClubLocks(FileSystem& files);

  // Refuses (RunTimeError 75, with a sentence that says why) a directory whose locks do not
  // work or do not reach the other programs that share it (a network share mounted without
  // them).
  void CheckLocking(FileSystem& files);

  // An operation: passes the turnstile and holds the operation hold shared. False, with nothing
  // held, while a whole-file operation holds or waits for it. Within a whole-file operation or
  // another operation it only counts. Each true is matched by one LeaveOperation.
  bool TryEnterOperation();
  void LeaveOperation();
  [[nodiscard]] bool InsideOperation() const { return operationDepth_ > 0 || wholeFile_ > 0; }

  // A whole-file operation: the turnstile first (from then on no operation starts), then the
  // operation hold exclusive once no other program is inside an operation. Asked again until
  // true; AbandonWholeFile gives up the turnstile when it is not wanted any more. Nested ones
  // only count. EndWholeFile counts it (the rewrites counter) while it still holds the files,
  // then lets them go.
  bool TryStartWholeFile();
  void AbandonWholeFile();
  // Returns the counters as they were before it counted; nothing while it was nested. When the
  // count fails the files are let go all the same, and the error is passed on.
  std::optional<ClubCounters> EndWholeFile();
  [[nodiscard]] bool HoldsWholeFile() const { return wholeFile_ > 0; }

  // Golfer record n (1-based) from the read of a read-modify-write to its save. False while
  // another program holds it. Counted like the operation.
  bool TryTakeRecord(int n);
  void ReleaseRecord(int n);
  [[nodiscard]] bool HoldsRecord(int n) const { return records_.contains(n); }

  // The append lock: waits (it is held only across a few reads and writes). Counted; a shared
  // request inside an exclusive hold only counts.
  void TakeAppend(LockKind kind);
  void ReleaseAppend();

  // The counters as they are now.
  ClubCounters Read();
  // Counts one golfer record saved or added; returns the counters as they were before.
  ClubCounters CountSave();

 private:
  ClubCounters Bump(bool rewrite);
  bool TryShared(std::uint64_t byte);

  std::unique_ptr<FileHandle> file_;
  int operationDepth_ = 0;
  int wholeFile_ = 0;
  bool turnstile_ = false;  // held exclusively: a whole-file operation on its way in
  int appendDepth_ = 0;
  LockKind appendKind_ = LockKind::kShared;
  std::map<int, int> records_;  // record number, depth
};

// The append lock, of `locks` (nothing without locks).
class AppendHeld {
 public:
  AppendHeld(ClubLocks* locks, LockKind kind) : locks_(locks) {
    if (locks_) locks_->TakeAppend(kind);
  }
  ~AppendHeld() {
    if (locks_) locks_->ReleaseAppend();
  }
  AppendHeld(const AppendHeld&) = delete;
  AppendHeld& operator=(const AppendHeld&) = delete;

 private:
  ClubLocks* locks_;
};

}  // namespace bravello
