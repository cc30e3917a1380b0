// A club directory held in memory, for the fuzzers: files are shared byte strings, so that a
// handle stays valid across a rename or removal, as on a POSIX file system; each carries its
// byte-range locks, held by the open handles as open-file-description locks are.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "platform/memory_locks.h"

namespace bravello::fuzz {

class MemoryFile;

class MemoryFileSystem final : public FileSystem {
 public:
  // The content of a file, or nothing when it is missing.
  [[nodiscard]] const std::string* Find(std::string_view name) const;
  void Put(std::string_view name, std::string_view bytes);

  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) override;
  bool Exists(std::string_view name) override { return Find(name) != nullptr; }
  void Rename(std::string_view from, std::string_view to) override;
  void Replace(std::string_view from, std::string_view to) override;
  void Remove(std::string_view name) override;
  void SyncDirectory() override {}
  std::string ReadAll(std::string_view name) override;
  void WriteAtomically(std::string_view name, std::string_view bytes) override { Put(name, bytes); }

 private:
  std::shared_ptr<std::string> Take(std::string_view name);
  std::map<std::string, std::shared_ptr<std::string>, std::less<>> files_;
  std::map<const std::string*, MemoryLocks> locks_;  // by file (its bytes)
  friend class MemoryFile;
};

}  // namespace bravello::fuzz
