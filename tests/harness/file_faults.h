// A file system that fails one chosen operation with an OS error, mapped as the platform maps
// it: every operation is counted (open, read, write, sync, rename, replace, remove, directory
// sync, whole-file read and write), and operation number `at` fails. A failing write can first
// let some of its bytes reach the file, as a disk that fills up in the middle of a write does.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/faulty_files.h"
#include "platform/filesystem.h"

namespace bravello::test {

struct Fault {
  int at = 0;                              // the operation that fails, from 1; 0 none
  int errnoValue = 0;                      // ENOSPC, EIO, EACCES, ...
  std::optional<std::size_t> writtenFirst;  // a write: bytes that reach the file before it fails
};

class FaultyFileSystem final : public FileSystem {
 public:
  FaultyFileSystem(FileSystem& inner, Fault fault) : inner_(inner), fault_(fault) {}

  // Runs just before the fault is thrown.
  std::function<void()> onFault;

  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) override;
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  void Rename(std::string_view from, std::string_view to) override;
  void Replace(std::string_view from, std::string_view to) override;
  void Remove(std::string_view name) override;
  void SyncDirectory() override;
  std::string ReadAll(std::string_view name) override;
  void WriteAtomically(std::string_view name, std::string_view bytes) override;

  // Counts the operation; true when it is the one to fail.
  bool Count(FileOpKind kind, std::string_view name, std::string_view to = {});
  // Throws the fault's error for the operation that fails.
  [[noreturn]] void Fail() const;

  [[nodiscard]] const std::vector<FileOp>& Ops() const { return ops_; }
  [[nodiscard]] const Fault& TheFault() const { return fault_; }
  // The operation that failed, described; "" while none has.
  [[nodiscard]] std::string Failed() const { return failed_; }

 private:
  FileSystem& inner_;
  Fault fault_;
  std::vector<FileOp> ops_;
  std::string failed_;
};

// The error number the platform gives an errno value (61 for ENOSPC, 57 for EIO, ...).
int MappedError(int errnoValue);

}  // namespace bravello::test
