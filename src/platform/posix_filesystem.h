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
  bool Exists(std::string_view name) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Replace(std::string_view from, std::string_view to) override;
  void Remove(std::string_view name) override;
  void SyncDirectory() override;
  std::string ReadAll(std::string_view name) override;
  void WriteAtomically(std::string_view name, std::string_view bytes) override;
  std::string Location(std::string_view name) override;
  // As FileSystem does it, under a write lock of the whole file that excludes the appends of
  // other programs (an open-file-description lock, gone with its process).
  void AppendLines(std::string_view name, std::string_view lines,
                   std::string_view firstLine = {}) override;

  // Holds the directory for this program alone: an exclusive advisory lock that every program
  // of the suite takes on its club directory. A hold handed over through exec (see
  // KeepHoldAcrossExec) is adopted without a gap. False while another program holds it.
  bool TryHoldDirectory();
  // Lets the program that replaces this one by exec inherit the hold.
  void KeepHoldAcrossExec();
  [[nodiscard]] bool HoldsDirectory() const { return holdFd_ >= 0; }

  [[nodiscard]] int DirectoryFd() const { return dirFd_; }
  [[nodiscard]] const std::string& Directory() const { return directory_; }

 private:
  std::string directory_;
  int dirFd_ = -1;
  int holdFd_ = -1;
};

// What a file's mode says it is: "a symbolic link", "a directory", "a named pipe", ...
std::string_view FileTypeName(unsigned mode);

// The environment variable naming the inherited descriptor of the directory hold.
inline constexpr const char* kHoldFdVariable = "BRAVELLO_CLUB_HOLD_FD";

}  // namespace bravello
