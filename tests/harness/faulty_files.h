// A file system that reports every operation to a hook before it is done, so that a test can
// fail it (throw a RunTimeError) or end the process at that exact point.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace bravello::test {

enum class FileOpKind {
  kOpen,
  kRead,
  kWrite,
  kSync,
  kRename,
  kReplace,
  kRemove,
  kSyncDirectory,
  kLock,  // a byte-range lock taken (TryLock, Lock): not counted by FaultyFileSystem
};

struct FileOp {
  FileOpKind kind;
  std::string name;  // the file (for a rename, the one renamed)
  std::string to;    // a rename's new name
  // A write through an open file: lets the hook write the first bytes of it before it fails
  // the rest, as a disk that fills up in the middle of a write does.
  std::function<void(std::size_t bytes)> writeFirst;
};

// "write ITEM.010", "rename ITEM.001 ITEM.050": for failure messages.
std::string Describe(const FileOp& op);

class HookedFileSystem : public FileSystem {
 public:
  using Hook = std::function<void(const FileOp&)>;
  HookedFileSystem(FileSystem& inner, Hook hook) : inner_(inner), hook_(std::move(hook)) {}

  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<FileHandle> CreateReplacement(std::string_view name,
                                                std::string_view replaces) override;
  std::unique_ptr<FileHandle> OpenOrCreateLike(std::string_view name,
                                               std::string_view like) override;
  bool MayWrite(std::string_view name) override { return inner_.MayWrite(name); }
  bool Exists(std::string_view name) override { return inner_.Exists(name); }
  std::optional<FileIdentity> Identify(std::string_view name) override {
    return inner_.Identify(name);
  }
  LockReach ReachOfLocks() override { return inner_.ReachOfLocks(); }
  void Rename(std::string_view from, std::string_view to) override;
  void Replace(std::string_view from, std::string_view to) override;
  void Remove(std::string_view name) override;
  void SyncDirectory() override;
  std::string ReadAll(std::string_view name) override;
  void WriteAtomically(std::string_view name, std::string_view bytes) override;

  void Report(FileOpKind kind, std::string_view name, std::string_view to = {}) {
    if (hook_) hook_(FileOp{kind, std::string(name), std::string(to), {}});
  }
  void Report(FileOp op) {
    if (hook_) hook_(op);
  }

 private:
  FileSystem& inner_;
  Hook hook_;
};

}  // namespace bravello::test
