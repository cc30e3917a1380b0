#include "harness/file_faults.h"

#include "data/club_files.h"
#include "platform/errors.h"

namespace bravello::test {

int MappedError(int errnoValue) { return ErrorNumberFromErrno(errnoValue); }

// Locks and the lock file, which holds nothing of the club, are the subject of tests of their
// own (tests/frame/club_hold_test.cpp).
bool CountsAsFileOperation(const FileOp& op) {
  return op.kind != FileOpKind::kLock && op.name != kLockFileName;
}

void FaultyFileSystem::Count(const FileOp& op) {
  if (!CountsAsFileOperation(op)) return;
  ops_.push_back(FileOp{op.kind, op.name, op.to, {}});
  if (static_cast<int>(ops_.size()) != fault_.at) return;
  failed_ = Describe(ops_.back());
  if (onFault) onFault();
  if (op.writeFirst && fault_.writtenFirst) op.writeFirst(*fault_.writtenFirst);
  ThrowErrno(fault_.errnoValue, "injected: " + failed_);
}

}  // namespace bravello::test
