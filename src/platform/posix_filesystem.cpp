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

// A directory entry that is not a regular file: error 54, "bad file mode", in the sense of the
// file's own mode, whose type bits say what it is. No other failure has that number.
[[noreturn]] void RefuseEntry(const std::string& name, unsigned mode) {
  throw RunTimeError{err::kBadFileMode,
                     name + " is " + std::string(FileTypeName(mode)) + ", not a regular file"};
}

// Opens the entry `name` of the directory with `flags`: never through a symbolic link, never
// waiting on a pipe, never taking a terminal as the controlling one, and only a regular file.
// An exclusive create that finds the name taken is error 58.
int OpenEntry(int dirFd, const std::string& name, int flags) {
  int fd =
      ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int e = errno;
    if (e == EEXIST) {
      throw RunTimeError{err::kFileAlreadyExists, "create " + name + ": the name is taken"};
    }
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      RefuseEntry(name, st.st_mode);
    }
    ThrowErrno(e, "open " + name);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = errno;
    const unsigned mode = st.st_mode;
    ::close(fd);
    if (mode == 0) ThrowErrno(e, "stat " + name);
    RefuseEntry(name, mode);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Gives the new file `fd` the mode, group and owner of the directory's entry `like`, as far as
// this program may set them (the owner only as root, the group only as one of its members);
// what it may not set stays as the file was created. Nothing to take when `like` is missing.
void TakeAttributes(int fd, int dirFd, const std::string& like) {
  struct stat st {};
  if (::fstatat(dirFd, like.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    ThrowErrno(errno, "stat " + like);
  }
  if (!S_ISREG(st.st_mode)) RefuseEntry(like, st.st_mode);
  struct stat own {};
  if (::fstat(fd, &own) == 0 && (own.st_uid != st.st_uid || own.st_gid != st.st_gid)) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
  }
  [[maybe_unused]] int ignored = ::fchmod(fd, st.st_mode & 0777);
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
    if (dirFd_ < 0 || ::fstatat(dirFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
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
  int flags = 0;
  switch (mode) {
    case OpenMode::kOpenOrCreate: flags = O_RDWR | O_CREAT; break;
    case OpenMode::kCreateNew: flags = O_RDWR | O_CREAT | O_EXCL; break;
    case OpenMode::kReadOnly: flags = O_RDONLY; break;
  }
  return std::make_unique<PosixFile>(OpenEntry(dirFd_, n, flags), dirFd_, n);
}

std::unique_ptr<FileHandle> PosixFileSystem::CreateReplacement(std::string_view name,
                                                               std::string_view replaces) {
  std::string n = CheckedName(name);
  std::string like = CheckedName(replaces);
  int fd = OpenEntry(dirFd_, n, O_RDWR | O_CREAT | O_EXCL);
  try {
    TakeAttributes(fd, dirFd_, like);
  } catch (...) {
    ::close(fd);
    ::unlinkat(dirFd_, n.c_str(), 0);
    throw;
  }
  return std::make_unique<PosixFile>(fd, dirFd_, n);
}

std::unique_ptr<FileHandle> PosixFileSystem::OpenOrCreateLike(std::string_view name,
                                                             std::string_view like) {
  std::string n = CheckedName(name);
  std::string l = CheckedName(like);
  auto attributes = [&](int fd) {
    try {
      TakeAttributes(fd, dirFd_, l);
    } catch (const RunTimeError&) {
      // `like` is no file to take them from (refused where it is opened): as made.
    }
  };
  for (;;) {
    try {
      return std::make_unique<PosixFile>(OpenEntry(dirFd_, n, O_RDWR), dirFd_, n);
    } catch (const RunTimeError& e) {
      if (e.number != err::kFileNotFound) throw;
    }
    // Made without a name, given its attributes, then linked under its name: no program ever
    // opens it with the rights of this one's umask.
    const int fd = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
      attributes(fd);
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (::linkat(AT_FDCWD, self.c_str(), dirFd_, n.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return std::make_unique<PosixFile>(fd, dirFd_, n);
      }
      const int e = errno;
      ::close(fd);
      if (e == EEXIST) continue;  // made by another program meanwhile
    }
    // No unnamed files here (a network file system) or no /proc: made under its name, its
    // attributes given a moment later.
    int made = -1;
    try {
      made = OpenEntry(dirFd_, n, O_RDWR | O_CREAT | O_EXCL);
    } catch (const RunTimeError& e) {
      if (e.number == err::kFileAlreadyExists) continue;
      throw;
    }
    attributes(made);
    return std::make_unique<PosixFile>(made, dirFd_, n);
  }
}

bool PosixFileSystem::MayWrite(std::string_view name) {
  const std::string n = name.empty() ? std::string(".") : CheckedName(name);
  return ::faccessat(dirFd_, n.c_str(), W_OK, AT_EACCESS) == 0;
}

bool PosixFileSystem::Exists(std::string_view name) {
  std::string n = CheckedName(name);
  struct stat st {};
  return ::fstatat(dirFd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<FileIdentity> PosixFileSystem::Identify(std::string_view name) {
  std::string n = CheckedName(name);
  struct stat st {};
  if (::fstatat(dirFd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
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

void PosixFileSystem::AppendLines(std::string_view name, std::string_view lines,
                                  std::string_view firstLine) {
  std::string n = CheckedName(name);
  const int fd = ::openat(dirFd_, n.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno, "open " + n);
  struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } closed{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowErrno(errno, "stat " + n);
  if (!S_ISREG(st.st_mode)) throw RunTimeError{err::kPathFileAccess, n + ": not a regular file"};
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    if (errno == EINTR) continue;
    // A file system without locks: appended unlocked, as a single program would.
    if (errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP) break;
    ThrowErrno(errno, "lock " + n);
  }
  FileSystem::AppendLines(n, lines, firstLine);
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
  // A temporary file left by a write that was cut off goes first. Removing an entry never
  // touches what a link there leads to, and the new one is created exclusively: whatever is
  // planted under that name meanwhile makes the write fail (error 58), never go through it.
  if (::unlinkat(dirFd_, tmp.c_str(), 0) != 0 && errno != ENOENT)
    ThrowErrno(errno, "remove " + tmp);
  {
    auto file = CreateReplacement(tmp, n);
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

std::string_view FileTypeName(unsigned mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace bravello
