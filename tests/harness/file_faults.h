// A file system that fails one chosen operation with an OS error, mapped as the platform maps
// it: every operation on the club's files is counted (open, read, write, sync, rename, replace,
// remove, directory sync, whole-file read and write; not locks, nor the lock file), and
// operation number `at` fails. A failing write can first
// let some of its bytes reach the file, as a disk that fills up in the middle of a write does.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/faulty_files.h"

namespace bravello::test {

struct Fault {
  int at = 0;                               // the operation that fails, from 1; 0 none
  int errnoValue = 0;                       // ENOSPC, EIO, EACCES, ...
  std::optional<std::size_t> writtenFirst;  // a write: bytes that reach the file before it fails
};

class FaultyFileSystem final : public HookedFileSystem {
 public:
  FaultyFileSystem(FileSystem& inner, Fault fault)
      : HookedFileSystem(inner, [this](const FileOp& op) { Count(op); }), fault_(fault) {}

  // Runs just before the fault is thrown.
  std::function<void()> onFault;

  [[nodiscard]] const std::vector<FileOp>& Ops() const { return ops_; }
  // The operation that failed, described; "" while none has.
  [[nodiscard]] std::string Failed() const { return failed_; }

 private:
  // Counts the operation and throws the fault's error when it is the one to fail.
  void Count(const FileOp& op);

  Fault fault_;
  std::vector<FileOp> ops_;
  std::string failed_;
};

// True for an operation that FaultyFileSystem counts (and may fail): one on the club's files,
// not a lock, nor one on the lock file.
bool CountsAsFileOperation(const FileOp& op);

// The error number the platform gives an errno value (61 for ENOSPC, 57 for EIO, ...).
int MappedError(int errnoValue);

}  // namespace bravello::test
