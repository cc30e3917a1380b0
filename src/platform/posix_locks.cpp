/*
 * Locks byte ranges of open files with open-file-description locks, and works out whether such
 * locks reach other machines sharing the directory. The lock calls build one flock record, repeat
 * when a signal interrupts them and turn other failures into RunTimeErrors. For the reach, the
 * directory's device number is looked up in the kernel's mount table, and the type and options of
 * the mount found there decide the answer. File identities are read from stat on the way.
 */
#include "platform/posix_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/errors.h"

namespace bravello {

namespace {

// A length of 0 means to the end of the file however far it grows, which is fcntl's own rule, so
// it is passed on unchanged.
struct flock Range(std::uint64_t start, std::uint64_t length, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // open-file-description locks want 0
  return fl;
}

short TypeOf(LockKind kind) { return kind == LockKind::kShared ? F_RDLCK : F_WRLCK; }

// ENOLCK: no locks (a network file system mounted without them, or out of lock space);
// EINVAL: a kernel or file system without open-file-description locks.
[[noreturn]] void LockFailed(int e, std::string_view name) {
  if (e == ENOLCK || e == EINVAL || e == EOPNOTSUPP || e == ENOSYS) {
    throw RunTimeError{err::kPathFileAccess,
                       "lock " + std::string(name) + ": the file system does not lock files"};
  }
  ThrowErrno(e, "lock " + std::string(name));
}

}  // namespace

// The lock belongs to the open file description, not to the process: two separate opens of a file
// conflict even within one program, while duplicates of a descriptor share the lock.
bool TryLockDescriptor(int fd, std::uint64_t start, std::uint64_t length, LockKind kind,
                       std::string_view name) {
  struct flock fl = Range(start, length, TypeOf(kind));
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    // Either number means that another holder has a conflicting lock, which is an answer for the
    // caller and not an error.
    if (errno == EAGAIN || errno == EACCES) return false;
    LockFailed(errno, name);
  }
}

void LockDescriptor(int fd, std::uint64_t start, std::uint64_t length, LockKind kind,
                    std::string_view name) {
  struct flock fl = Range(start, length, TypeOf(kind));
  for (;;) {
    // Sleeps in the kernel until the range is free; a signal ends the sleep early with EINTR, and
    // the wait then starts again.
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return;
    if (errno == EINTR) continue;
    LockFailed(errno, name);
  }
}

void UnlockDescriptor(int fd, std::uint64_t start, std::uint64_t length, std::string_view name) {
  struct flock fl = Range(start, length, F_UNLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) LockFailed(errno, name);
  }
}

// Times become single nanosecond counts that compare as plain integers: 2 s and 5 ns give
// 2'000'000'005. The seconds are widened to 64 bits before the multiplication so that it cannot
// overflow a narrower time type.
FileIdentity IdentityOf(const struct stat& st) {
  constexpr std::int64_t kNanos = 1'000'000'000;
  return FileIdentity{
      .device = static_cast<std::uint64_t>(st.st_dev),
      .inode = static_cast<std::uint64_t>(st.st_ino),
      .length = static_cast<std::uint64_t>(st.st_size),
      .changeTime = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNanos + st.st_ctim.tv_nsec,
      .modifyTime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNanos + st.st_mtim.tv_nsec,
  };
}

FileIdentity IdentifyDescriptor(int fd, std::string_view name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowErrno(errno, "stat " + std::string(name));
  return IdentityOf(st);
}

namespace {

// Empty parts are kept, so "a,,b" gives three parts and an empty text gives one; the fields of a
// mount line rely on this to keep their positions. The parts are views into `text`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(by, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

bool HasOption(std::string_view options, std::string_view option) {
  for (std::string_view o : Split(options, ',')) {
    if (o == option) return true;
  }
  return false;
}

// The value of NAME=value among the options; nothing when it is not there.
std::optional<std::string_view> OptionValue(std::string_view options, std::string_view name) {
  for (std::string_view o : Split(options, ',')) {
    // The '=' must follow the name directly, so a longer option that begins with the same letters
    // does not match. The size test comes first and keeps the index in range.
    if (o.size() > name.size() && o.starts_with(name) && o[name.size()] == '=') {
      return o.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

// Judges by the file system type and options alone, without touching the system. A type not named
// here leaves LockReach at its defaults.
LockReach ReachOfMount(std::string_view fsType, std::string_view mountOptions,
                       std::string_view superOptions) {
  // The options are looked up as views into this string, which therefore lives until the function
  // returns.
  std::string options = std::string(mountOptions) + "," + std::string(superOptions);
  LockReach reach;
  if (fsType == "nfs" || fsType == "nfs4") {
    reach.fileSystem = std::string(fsType);
    std::optional<std::string_view> local = OptionValue(options, "local_lock");
    if (HasOption(options, "nolock") || local == "posix" || local == "all") {
      reach.shared = false;
      reach.why =
          "the NFS share is mounted with its locks kept on this machine (nolock or "
          "local_lock); mount it with locking";
    }
    // Both maxima must be 0, for files and for directories: with acregmax=0 alone, attributes
    // still count as cached.
    const bool noCache = HasOption(options, "noac") || (OptionValue(options, "acregmax") == "0" &&
                                                        OptionValue(options, "acdirmax") == "0");
    reach.cachesAttributes = !noCache;
  } else if (fsType == "cifs" || fsType == "smb3") {
    reach.fileSystem = std::string(fsType);
    if (HasOption(options, "nobrl")) {
      reach.shared = false;
      reach.why =
          "the SMB share is mounted with nobrl: its byte-range locks are not sent to "
          "the server";
    }
    // A missing actimeo compares unequal to "0", so the share counts as caching unless the option
    // is there and says 0.
    reach.cachesAttributes = OptionValue(options, "actimeo") != "0";
  } else if (fsType == "fuse.sshfs") {
    reach.fileSystem = std::string(fsType);
    reach.shared = false;
    reach.why = "sshfs keeps locks on this machine";
  }
  return reach;
}

// The three output strings are set only when a line matches; on false they are as the caller left
// them.
bool FindMount(std::string_view mountinfo, unsigned major, unsigned minor, std::string& fsType,
               std::string& mountOptions, std::string& superOptions) {
  const std::string device = std::to_string(major) + ":" + std::to_string(minor);
  bool found = false;
  for (std::string_view line : Split(mountinfo, '\n')) {
    std::vector<std::string_view> f = Split(line, ' ');
    // Ten fields are the least a full line has: six fixed ones, the dash and three after it. This
    // also skips the empty part after the last newline.
    if (f.size() < 10 || f[2] != device) continue;
    // The number of optional fields before the dash varies, so it is searched for. In "40 30 8:1 /
    // /data rw shared:5 - ext4 /dev/sda1 rw" it is field 7, the type is field 8 and the superblock
    // options are field 10.
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 3 >= f.size()) continue;
    // The last mount of the device wins, as the last one over a path is the one in use.
    fsType = std::string(f[dash + 1]);
    mountOptions = std::string(f[5]);
    superOptions = std::string(f[dash + 3]);
    found = true;
  }
  return found;
}

// Meant for a program started with a lock descriptor handed over in the environment. The variable
// goes too, so that programs started later do not close an unrelated file that has come to use the
// same number.
void DropInheritedHold() {
  const char* text = std::getenv(kHoldFdVariable);
  if (text == nullptr) return;
  char* end = nullptr;
  // The text must be a number to its last character and at least 3, which spares the standard
  // streams; an overflowing value becomes the largest long and fails the upper bound.
  long fd = std::strtol(text, &end, 10);
  // Closed: kept open, the open file it names would keep whatever lock it holds alive.
  if (end != text && *end == '\0' && fd >= 3 && fd <= 1'000'000) ::close(static_cast<int>(fd));
  ::unsetenv(kHoldFdVariable);
}

// Does not throw for a failed stat, an unreadable mount table or a device not listed in it: each
// gives the default LockReach.
LockReach ReachOfLocks(int dirFd) {
  struct stat st {};
  if (::fstat(dirFd, &st) != 0) return {};
  std::ifstream in("/proc/self/mountinfo");
  std::ostringstream text;
  text << in.rdbuf();
  std::string fsType, mountOptions, superOptions;
  if (!FindMount(text.str(), ::major(st.st_dev), ::minor(st.st_dev), fsType, mountOptions,
                 superOptions)) {
    return {};
  }
  return ReachOfMount(fsType, mountOptions, superOptions);
}

}  // namespace bravello
