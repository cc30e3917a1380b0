// The club directory on a POSIX file system.
#pragma once

#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace bravello {

class PosixFileSystem final : public FileSystem {
 public:
  // Opens the directory (error 76 when it is not one).
  explicit PosixFileSystem(const std::string& directory);
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<FileHandle> CreateReplacement(std::string_view name,
                                                std::string_view replaces) override;
  std::unique_ptr<FileHandle> OpenOrCreateLike(std::string_view name,
                                               std::string_view like) override;
  bool MayWrite(std::string_view name) override;
  bool Exists(std::string_view name) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Replace(std::string_view from, std::string_view to) override;
  void Remove(std::string_view name) override;
  void SyncDirectory() override;
  std::string ReadAll(std::string_view name) override;
  void WriteAtomically(std::string_view name, std::string_view bytes) override;
  std::string Location(std::string_view name) override;
  std::optional<FileIdentity> Identify(std::string_view name) override;
  LockReach ReachOfLocks() override;
  // As FileSystem does it, under a write lock of the whole file that excludes the appends of
  // other programs (an open-file-description lock, gone with its process).
  void AppendLines(std::string_view name, std::string_view lines,
                   std::string_view firstLine = {}) override;

  [[nodiscard]] int DirectoryFd() const { return dirFd_; }
  [[nodiscard]] const std::string& Directory() const { return directory_; }

 private:
  std::string directory_;
  int dirFd_ = -1;
};

// What a file's mode says it is: "a symbolic link", "a directory", "a named pipe", ...
std::string_view FileTypeName(unsigned mode);

}  // namespace bravello
