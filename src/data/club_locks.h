// The locks of the programs that work in one club directory at once, and the counters of their
// changes, on the lock file ITEM.006.
//
// The locks are byte-range locks of the open lock file (FileHandle::TryLock): each program opens
// ITEM.006 once and takes every lock on that open file, so the locks go when it ends, however it
// ends. ITEM.006 holds two 64-bit little-endian counters and nothing else; the locked ranges need
// no bytes in the file:
//
//   bytes 0-15   the counters: 0-7 the golfer records saved or added, 8-15 the whole-file
//                operations begun (a purge, an import, a restore, a course or settings rewrite);
//                shared to read them, exclusive to count. Each is counted before the change it
//                counts, while the change is the program's alone: a program killed between the
//                two has made the others read the files again for nothing, where one killed
//                between a change and its count would leave them with a view of the files that
//                no longer fits them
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
//   byte 20      the rewrite lock: exclusive across the rewrite of a small file that programs
//                rewrite inside their operations (the manager's-password failure record
//                ITEM.007 from its read on, the member list MEMBERS.CSV), so that two at once
//                neither lose a count nor take each other's work file
//   65536 + n    golfer record n, from the read of a read-modify-write operation to its save
//
// Order, so that no two programs wait for each other: operation hold, record, append lock,
// counters, rewrite lock (nothing is taken while it is held). A program never asks for the
// operation hold exclusively while it holds it shared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/filesystem.h"

namespace bravello {

struct ClubCounters {
  std::uint64_t saves = 0;     // golfer records written or added
  std::uint64_t rewrites = 0;  // whole-file operations begun
  friend bool operator==(const ClubCounters&, const ClubCounters&) = default;
};

// What to do about a lock file that cannot be opened (ClubLocks' RunTimeError number), for a
// message that has named the file and the error.
std::string_view LockFileAdvice(int errorNumber);

class ClubLocks {
 public:
  // Opens ITEM.006, made empty when it is missing, with the mode, group and owner of the golfer
  // file (every program that may write that must write this). RunTimeErrors.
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
  // operation hold exclusive once no other program is inside an operation, and then it is
  // counted (the rewrites counter). Asked again until true; AbandonWholeFile gives up the
  // turnstile when it is not wanted any more. Nested ones only count. A count that fails (a
  // file error on the lock file) is let go: the others then take a golfer file replaced by it
  // for one replaced from outside the suite until their next main menu.
  bool TryStartWholeFile();
  void AbandonWholeFile();
  // The counters as the whole-file operation under way found them (before its count); nothing
  // when its count failed.
  [[nodiscard]] std::optional<ClubCounters> WholeFileCountedFrom() const { return countedFrom_; }
  // True when it let go (the outermost one ended).
  bool EndWholeFile();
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

  // The rewrite lock: waits (it is held across one read and one rewrite).
  void TakeRewrite();
  void ReleaseRewrite();

  // The counters as they are now.
  ClubCounters Read();
  // Counts one golfer record saved or added (before it is written); returns the counters as
  // they were before.
  ClubCounters CountSave();

 private:
  ClubCounters Bump(bool rewrite);
  bool TryShared(std::uint64_t byte);

  std::unique_ptr<FileHandle> file_;
  int operationDepth_ = 0;
  int wholeFile_ = 0;
  bool turnstile_ = false;  // held exclusively: a whole-file operation on its way in
  std::optional<ClubCounters> countedFrom_;
  int appendDepth_ = 0;
  LockKind appendKind_ = LockKind::kShared;
  std::map<int, int> records_;  // record number, depth
  bool rewrite_ = false;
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

// The rewrite lock, of `locks` (nothing without locks).
class RewriteHeld {
 public:
  explicit RewriteHeld(ClubLocks* locks) : locks_(locks) {
    if (locks_) locks_->TakeRewrite();
  }
  ~RewriteHeld() {
    if (locks_) locks_->ReleaseRewrite();
  }
  RewriteHeld(const RewriteHeld&) = delete;
  RewriteHeld& operator=(const RewriteHeld&) = delete;

 private:
  ClubLocks* locks_;
};

}  // namespace bravello
