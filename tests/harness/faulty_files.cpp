/*
 * Passes file operations on to an inner file system, calling the hook before each one it reports.
 * A hook that throws therefore stops the operation before the inner file system sees it. Opened
 * files come back wrapped in a handle that reports to the same hook, so one hook sees directory
 * and file operations in the order they are made. Existence, identity, length, truncation and
 * unlocking go through unreported.
 */
#include "harness/faulty_files.h"

#include <algorithm>

namespace bravello::test {

namespace {

// Owns the inner handle but only refers to the HookedFileSystem, which must outlive it. It keeps
// the file's name because calls on a handle carry none.
class HookedFile final : public FileHandle {
 public:
  HookedFile(std::unique_ptr<FileHandle> inner, HookedFileSystem& files, std::string name)
      : inner_(std::move(inner)), files_(files), name_(std::move(name)) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buf) override {
    files_.Report(FileOpKind::kRead, name_);
    return inner_->ReadAt(offset, buf);
  }
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    // writeFirst writes a prefix, cut to the data's size: 512 bytes asked of a 128-byte write give
    // 128. It refers to this call's arguments, so it may be used only while the hook runs; a
    // stored FileOp must drop it, as FaultyFileSystem::Count does. If the hook returns, the full
    // write covers the prefix from the same offset.
    files_.Report(FileOp{FileOpKind::kWrite, name_, {}, [&](std::size_t bytes) {
                           inner_->WriteAt(offset, data.first(std::min(bytes, data.size())));
                         }});
    inner_->WriteAt(offset, data);
  }
  std::uint64_t Length() override { return inner_->Length(); }
  // Unreported, so FaultyFileSystem can neither count nor fail a truncation.
  void Truncate(std::uint64_t length) override { inner_->Truncate(length); }
  void Sync() override {
    files_.Report(FileOpKind::kSync, name_);
    inner_->Sync();
  }
  bool TryLock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    // Reported before the attempt, so a lock that is then refused is reported too.
    files_.Report(FileOpKind::kLock, name_);
    return inner_->TryLock(start, length, kind);
  }
  void Lock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    files_.Report(FileOpKind::kLock, name_);
    inner_->Lock(start, length, kind);
  }
  void Unlock(std::uint64_t start, std::uint64_t length) override { inner_->Unlock(start, length); }
  FileIdentity Identify() override { return inner_->Identify(); }

 private:
  std::unique_ptr<FileHandle> inner_;
  HookedFileSystem& files_;
  std::string name_;
};

}  // namespace

std::string Describe(const FileOp& op) {
  // Indexed by the value of FileOpKind: a new kind needs its word at the same position, or the
  // lookup names the wrong operation or runs past the end.
  static const char* const kNames[] = {"open",    "read",   "write",          "sync", "rename",
                                       "replace", "remove", "sync directory", "lock"};
  std::string out = kNames[static_cast<int>(op.kind)];
  // A directory sync has no name and gives just "sync directory", without a trailing space.
  if (!op.name.empty()) out += " " + op.name;
  if (!op.to.empty()) out += " " + op.to;
  return out;
}

std::unique_ptr<FileHandle> HookedFileSystem::Open(std::string_view name, OpenMode mode) {
  // Reported before the inner open, so a hook that throws leaves no new file behind.
  Report(FileOpKind::kOpen, name);
  return std::make_unique<HookedFile>(inner_.Open(name, mode), *this, std::string(name));
}

std::unique_ptr<FileHandle> HookedFileSystem::CreateReplacement(std::string_view name,
                                                                std::string_view replaces) {
  // Counts as an ordinary open of `name`; the hook is not told which file it is to replace.
  Report(FileOpKind::kOpen, name);
  return std::make_unique<HookedFile>(inner_.CreateReplacement(name, replaces), *this,
                                      std::string(name));
}

std::unique_ptr<FileHandle> HookedFileSystem::OpenOrCreateLike(std::string_view name,
                                                               std::string_view like) {
  Report(FileOpKind::kOpen, name);
  return std::make_unique<HookedFile>(inner_.OpenOrCreateLike(name, like), *this,
                                      std::string(name));
}

void HookedFileSystem::Rename(std::string_view from, std::string_view to) {
  Report(FileOpKind::kRename, from, to);
  inner_.Rename(from, to);
}

void HookedFileSystem::Replace(std::string_view from, std::string_view to) {
  Report(FileOpKind::kReplace, from, to);
  inner_.Replace(from, to);
}

void HookedFileSystem::Remove(std::string_view name) {
  Report(FileOpKind::kRemove, name);
  inner_.Remove(name);
}

void HookedFileSystem::SyncDirectory() {
  Report(FileOpKind::kSyncDirectory, {});
  inner_.SyncDirectory();
}

std::string HookedFileSystem::ReadAll(std::string_view name) {
  // One read for the hook, however many steps the inner file system takes, as those do not pass
  // through this wrapper.
  Report(FileOpKind::kRead, name);
  return inner_.ReadAll(name);
}

void HookedFileSystem::WriteAtomically(std::string_view name, std::string_view bytes) {
  // Reported as a single write without writeFirst, so a hook can fail it whole but cannot leave
  // part of it written.
  Report(FileOpKind::kWrite, name);
  inner_.WriteAtomically(name, bytes);
}

}  // namespace bravello::test
