#include "platform/filesystem.h"

#include "platform/errors.h"

namespace bravello {

namespace {

[[noreturn]] void NoLocks() {
  throw RunTimeError{err::kPathFileAccess, "this file system cannot lock files"};
}

}  // namespace

bool FileHandle::TryLock(std::uint64_t, std::uint64_t, LockKind) { NoLocks(); }
void FileHandle::Lock(std::uint64_t, std::uint64_t, LockKind) { NoLocks(); }
void FileHandle::Unlock(std::uint64_t, std::uint64_t) {}

std::optional<FileIdentity> FileSystem::Identify(std::string_view name) {
  if (!Exists(name)) return std::nullopt;
  return Open(name, OpenMode::kReadOnly)->Identify();
}

}  // namespace bravello
