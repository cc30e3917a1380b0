/*
 * Lets several programs share one directory by locking byte ranges of a common file and keeping
 * two change counters in its first 16 bytes. The Try methods report a busy lock by returning
 * false, so that the caller can ask again, while the append, rewrite and counter locks wait.
 * Depths kept in memory let nested holds share one file lock, which goes back when the outermost
 * hold ends. A whole-file operation closes the turnstile, takes the operation byte and then counts
 * itself through Bump.
 */
#include "data/club_locks.h"

#include <array>
#include <stdexcept>

#include "data/club_files.h"
#include "platform/errors.h"

namespace bravello {

namespace {

constexpr std::uint64_t kCounters = 0;
constexpr std::uint64_t kCountersLength = 16;
constexpr std::uint64_t kOperation = 16;
constexpr std::uint64_t kTurnstile = 17;
constexpr std::uint64_t kAppend = 18;
constexpr std::uint64_t kProbe = 19;
constexpr std::uint64_t kRewrite = 20;
constexpr std::uint64_t kRecords = 65536;

// Unlocks, leaving a lock that cannot be given back to the closing of the file: a release
// runs while the program unwinds, where nothing may throw.
void Let(FileHandle& file, std::uint64_t start, std::uint64_t length) noexcept {
  try {
    file.Unlock(start, length);
  } catch (const RunTimeError&) {
  }
}

ClubCounters Decode(const std::array<std::uint8_t, kCountersLength>& bytes, std::size_t got) {
  if (got < kCountersLength) return {};  // a new, empty lock file
  // Low byte first: bytes 1, 2 and six zeros give 1 + 2 * 256 = 513. Each byte is widened to 64
  // bits before the shift, because shifts of up to 56 bits do not fit an int.
  auto u64 = [&](std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
    return v;
  };
  return ClubCounters{u64(0), u64(8)};
}

}  // namespace

std::string_view LockFileAdvice(int errorNumber) {
  switch (errorNumber) {
    case err::kBadFileMode:
      return "it holds nothing of the club: remove it while no program of the suite runs "
             "there, and the next program to start makes it anew";
    case err::kPermissionDenied:
      return "every user of the suite must read and write it: give it the club's group and "
             "that group read and write rights (chgrp, chmod g+rw), as the golfer file has";
    default:
      return "see the README, \"Several terminals\"";
  }
}

ClubLocks::ClubLocks(FileSystem& files)
    : file_(files.OpenOrCreateLike(kLockFileName, kGolferFileName)) {
  // The counters' bytes from the start, so that counting later never needs room on the disk.
  if (file_->Length() >= kCountersLength) return;
  try {
    file_->Lock(kCounters, kCountersLength, LockKind::kExclusive);
    // Looked at again under the lock: another program may have written the counters and counted
    // since the first look, and zeros written now would wipe out its counts.
    if (file_->Length() < kCountersLength) {
      const std::array<std::uint8_t, kCountersLength> zeros{};
      file_->WriteAt(0, zeros);
    }
  } catch (const RunTimeError&) {
    // A full disk: the counts fail later, and the others see the changes at their next main menu.
  }
  Let(*file_, kCounters, kCountersLength);
}

void ClubLocks::CheckLocking(FileSystem& files) {
  LockReach reach = files.ReachOfLocks();
  if (!reach.shared) throw RunTimeError{err::kPathFileAccess, reach.why};
  // A lock taken and given back: a file system without locks fails here, before anything else.
  if (!file_->TryLock(kProbe, 1, LockKind::kShared)) return;  // another program's probe
  Let(*file_, kProbe, 1);
}

bool ClubLocks::TryShared(std::uint64_t byte) { return file_->TryLock(byte, 1, LockKind::kShared); }

bool ClubLocks::TryEnterOperation() {
  // A hold this program already has covers the new operation, so only the depth grows and the lock
  // file is not touched.
  if (operationDepth_ > 0 || wholeFile_ > 0) {
    ++operationDepth_;
    return true;
  }
  if (!TryShared(kTurnstile)) return false;
  const bool entered = TryShared(kOperation);
  // The turnstile is only passed through. It goes back whether or not the operation byte was free,
  // since keeping it would shut out the next whole-file operation.
  Let(*file_, kTurnstile, 1);
  if (entered) ++operationDepth_;
  return entered;
}

void ClubLocks::LeaveOperation() {
  if (operationDepth_ <= 0) throw std::logic_error("leaving an operation never entered");
  // Inside a whole-file operation the same byte is held exclusively, and unlocking it here would
  // end that hold early. EndWholeFile gives it back instead.
  if (--operationDepth_ == 0 && wholeFile_ == 0) Let(*file_, kOperation, 1);
}

bool ClubLocks::TryStartWholeFile() {
  // Tested before operationDepth_, because operations entered inside a whole-file operation raise
  // that depth too and must not make a nested request fail.
  if (wholeFile_ > 0) {
    ++wholeFile_;
    return true;
  }
  if (operationDepth_ > 0) {
    throw std::logic_error("a whole-file operation asked for inside an operation");
  }
  // A turnstile won by an earlier call that then found the operation byte busy is still held, so a
  // repeated call goes straight on to that byte.
  if (!turnstile_) {
    if (!file_->TryLock(kTurnstile, 1, LockKind::kExclusive)) return false;
    turnstile_ = true;
  }
  // False here leaves the turnstile closed on purpose: no new operation gets in while the running
  // ones finish. A caller that stops asking must call AbandonWholeFile, or the others stay shut
  // out.
  if (!file_->TryLock(kOperation, 1, LockKind::kExclusive)) return false;
  wholeFile_ = 1;
  try {
    countedFrom_ = Bump(/*rewrite=*/true);
  } catch (const RunTimeError&) {
    countedFrom_.reset();
  }
  return true;
}

void ClubLocks::AbandonWholeFile() {
  // Does nothing once the whole-file operation runs or when the turnstile is not held, so it
  // cannot take the turnstile from a running operation.
  if (wholeFile_ > 0 || !turnstile_) return;
  turnstile_ = false;
  Let(*file_, kTurnstile, 1);
}

bool ClubLocks::EndWholeFile() {
  if (wholeFile_ <= 0) throw std::logic_error("ending a whole-file operation never started");
  if (--wholeFile_ > 0) return false;
  countedFrom_.reset();
  // The turnstile goes last, so that a program which gets through it does not then run into this
  // program's exclusive hold of the operation byte.
  Let(*file_, kOperation, 1);
  turnstile_ = false;
  Let(*file_, kTurnstile, 1);
  return true;
}

bool ClubLocks::TryTakeRecord(int n) {
  if (n < 1) throw std::logic_error("record lock of no record");
  int& depth = records_[n];
  // Only the first hold of a record asks the file: record 12 locks byte 65536 + 12 = 65548, and a
  // second request just raises the depth to 2.
  if (depth == 0 &&
      !file_->TryLock(kRecords + static_cast<std::uint64_t>(n), 1, LockKind::kExclusive)) {
    // The lookup above made an entry of depth 0. It must go, because HoldsRecord takes the mere
    // presence of an entry as a hold.
    records_.erase(n);
    return false;
  }
  ++depth;
  return true;
}

void ClubLocks::ReleaseRecord(int n) {
  auto it = records_.find(n);
  if (it == records_.end()) throw std::logic_error("releasing a record never taken");
  if (--it->second > 0) return;
  records_.erase(it);
  Let(*file_, kRecords + static_cast<std::uint64_t>(n), 1);
}

void ClubLocks::TakeAppend(LockKind kind) {
  // An exclusive hold covers both kinds of request, a shared one only shared requests. appendKind_
  // keeps the kind of the outermost hold throughout.
  if (appendDepth_ > 0 && (appendKind_ == LockKind::kExclusive || kind == LockKind::kShared)) {
    ++appendDepth_;
    return;
  }
  if (appendDepth_ > 0)
    throw std::logic_error("the append lock made exclusive inside a shared one");
  // The kind and depth are set only after the wait succeeds, so a lock that throws leaves nothing
  // recorded as held.
  file_->Lock(kAppend, 1, kind);
  appendKind_ = kind;
  appendDepth_ = 1;
}

void ClubLocks::ReleaseAppend() {
  if (appendDepth_ <= 0) throw std::logic_error("releasing the append lock never taken");
  if (--appendDepth_ == 0) Let(*file_, kAppend, 1);
}

void ClubLocks::TakeRewrite() {
  if (rewrite_) throw std::logic_error("the rewrite lock taken twice");
  file_->Lock(kRewrite, 1, LockKind::kExclusive);
  rewrite_ = true;
}

void ClubLocks::ReleaseRewrite() {
  if (!rewrite_) throw std::logic_error("releasing the rewrite lock never taken");
  rewrite_ = false;
  Let(*file_, kRewrite, 1);
}

// The shared lock keeps a Bump of another program from running between the two halves of the read.
// It is given back on failure as well, before the error goes on to the caller.
ClubCounters ClubLocks::Read() {
  file_->Lock(kCounters, kCountersLength, LockKind::kShared);
  std::array<std::uint8_t, kCountersLength> bytes{};
  std::size_t got = 0;
  try {
    got = file_->ReadAt(kCounters, bytes);
  } catch (...) {
    Let(*file_, kCounters, kCountersLength);
    throw;
  }
  Let(*file_, kCounters, kCountersLength);
  return Decode(bytes, got);
}

ClubCounters ClubLocks::CountSave() { return Bump(/*rewrite=*/false); }

// Reading and writing under one exclusive lock keeps two programs from both reading 7 and both
// writing 8. Returns the values from before the count. A carry needs no special care: 255 saves
// become 256, stored as byte 0 = 0 and byte 1 = 1.
ClubCounters ClubLocks::Bump(bool rewrite) {
  file_->Lock(kCounters, kCountersLength, LockKind::kExclusive);
  try {
    std::array<std::uint8_t, kCountersLength> bytes{};
    const ClubCounters before = Decode(bytes, file_->ReadAt(kCounters, bytes));
    ClubCounters after = before;
    ++(rewrite ? after.rewrites : after.saves);
    for (std::size_t i = 0; i < 8; ++i) {
      bytes[i] = static_cast<std::uint8_t>(after.saves >> (8 * i));
      bytes[8 + i] = static_cast<std::uint8_t>(after.rewrites >> (8 * i));
    }
    file_->WriteAt(kCounters, bytes);
    Let(*file_, kCounters, kCountersLength);
    return before;
  } catch (...) {
    Let(*file_, kCounters, kCountersLength);
    throw;
  }
}

}  // namespace bravello
