#include "platform/posix_filesystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/posix_locks.h"

namespace bravello {

namespace {

// File names are fixed ITEM names of the suite; anything that could leave the directory is
// refused before it reaches the OS.
std::string CheckedName(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == ".." ||
      name.find('\0') != std::string_view::npos) {
    throw RunTimeError{err::kBadFileName, std::string(name)};
  }
  return std::string(name);
}

class PosixFile final : public FileHandle {
 public:
  // dirFd: the club directory, which the file keeps its own descriptor of.
  PosixFile(int fd, int dirFd, std::string name)
      : fd_(fd), dirFd_(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)), name_(std::move(name)) {}
  ~PosixFile() override {
    ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buf) override {
    std::size_t done = 0;
    while (done < buf.size()) {
      ssize_t n =
          ::pread(fd_, buf.data() + done, buf.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, "read " + name_);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    CheckStillNamed();
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t n =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, "write " + name_);
      }
      if (n == 0) ThrowErrno(ENOSPC, "write " + name_);
      done += static_cast<std::size_t>(n);
    }
  }

  // A file deleted or replaced under the program (from outside the suite) is not written: the
  // write would be lost with the file, and a save must not look done. Error 53.
  void CheckStillNamed() {
    struct stat own {};
    struct stat named {};
    if (::fstat(fd_, &own) != 0) ThrowErrno(errno, "stat " + name_);
    if (dirFd_ < 0 || ::fstatat(dirFd_, name_.c_str(), &named, 0) != 0 ||
        own.st_dev != named.st_dev || own.st_ino != named.st_ino) {
      ThrowErrno(ENOENT, "write " + name_ + ": the file is no longer in the club directory");
    }
  }

  std::uint64_t Length() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowErrno(errno, "stat " + name_);
    return static_cast<std::uint64_t>(st.st_size);
  }

  void Truncate(std::uint64_t length) override {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) ThrowErrno(errno, "truncate " + name_);
  }

  void Sync() override {
    if (::fsync(fd_) != 0) ThrowErrno(errno, "sync " + name_);
  }

  bool TryLock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    return TryLockDescriptor(fd_, start, length, kind, name_);
  }
  void Lock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    LockDescriptor(fd_, start, length, kind, name_);
  }
  void Unlock(std::uint64_t start, std::uint64_t length) override {
    UnlockDescriptor(fd_, start, length, name_);
  }
  FileIdentity Identify() override { return IdentifyDescriptor(fd_, name_); }

 private:
  int fd_;
  int dirFd_;
  std::string name_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(const std::string& directory) : directory_(directory) {
  dirFd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) {
    int e = errno;
    throw RunTimeError{e == ENOENT ? err::kPathNotFound : ErrorNumberFromErrno(e), directory};
  }
}

std::string PosixFileSystem::Location(std::string_view name) {
  std::string directory = directory_;
  if (char* full = ::realpath(directory_.c_str(), nullptr)) {
    directory = full;
    std::free(full);
  }
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory + std::string(name);
}

PosixFileSystem::~PosixFileSystem() {
  if (dirFd_ >= 0) ::close(dirFd_);
}

std::unique_ptr<FileHandle> PosixFileSystem::Open(std::string_view name, OpenMode mode) {
  std::string n = CheckedName(name);
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kOpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::kCreateEmpty: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::kReadOnly: flags |= O_RDONLY; break;
  }
  int fd = ::openat(dirFd_, n.c_str(), flags, 0666);
  if (fd < 0) ThrowErrno(errno, "open " + n);
  return std::make_unique<PosixFile>(fd, dirFd_, n);
}

bool PosixFileSystem::Exists(std::string_view name) {
  std::string n = CheckedName(name);
  struct stat st {};
  return ::fstatat(dirFd_, n.c_str(), &st, 0) == 0;
}

std::optional<FileIdentity> PosixFileSystem::Identify(std::string_view name) {
  std::string n = CheckedName(name);
  struct stat st {};
  if (::fstatat(dirFd_, n.c_str(), &st, 0) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno(errno, "stat " + n);
  }
  return IdentityOf(st);
}

LockReach PosixFileSystem::ReachOfLocks() { return bravello::ReachOfLocks(dirFd_); }

void PosixFileSystem::Rename(std::string_view from, std::string_view to) {
  std::string f = CheckedName(from);
  std::string t = CheckedName(to);
  if (::renameat2(dirFd_, f.c_str(), dirFd_, t.c_str(), RENAME_NOREPLACE) != 0) {
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
      // File systems without RENAME_NOREPLACE: check, then rename.
      if (Exists(t)) throw RunTimeError{err::kFileAlreadyExists, "rename " + f + " " + t};
      if (::renameat(dirFd_, f.c_str(), dirFd_, t.c_str()) != 0) ThrowErrno(errno, "rename " + f);
      return;
    }
    ThrowErrno(e, "rename " + f + " " + t);
  }
}

void PosixFileSystem::Replace(std::string_view from, std::string_view to) {
  std::string f = CheckedName(from);
  std::string t = CheckedName(to);
  if (::renameat(dirFd_, f.c_str(), dirFd_, t.c_str()) != 0) ThrowErrno(errno, "rename " + f);
}

void PosixFileSystem::Remove(std::string_view name) {
  std::string n = CheckedName(name);
  if (::unlinkat(dirFd_, n.c_str(), 0) != 0) ThrowErrno(errno, "remove " + n);
}

void PosixFileSystem::SyncDirectory() {
  if (::fsync(dirFd_) != 0 && errno != EINVAL) ThrowErrno(errno, "sync directory");
}

std::string PosixFileSystem::ReadAll(std::string_view name) {
  auto file = Open(name, OpenMode::kReadOnly);
  std::string out(static_cast<std::size_t>(file->Length()), '\0');
  std::size_t n =
      file->ReadAt(0, std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  out.resize(n);
  return out;
}

void PosixFileSystem::WriteAtomically(std::string_view name, std::string_view bytes) {
  std::string n = CheckedName(name);
  std::string tmp = n + ".new";
  {
    auto file = Open(tmp, OpenMode::kCreateEmpty);
    try {
      file->WriteAt(0,
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      file->Sync();
    } catch (...) {
      file.reset();
      ::unlinkat(dirFd_, tmp.c_str(), 0);
      throw;
    }
  }
  Replace(tmp, n);
  SyncDirectory();
}

}  // namespace bravello
