#include "club_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli.h"
#include "data/club_files.h"
#include "data/club_locks.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

bool IsClubFileName(std::string_view name) {
  return name.starts_with(kClubFilePrefix) || name == kMemberCsvName;
}

// A link's target as text for a terminal: control characters as "?".
std::string LinkTarget(int dirFd, const std::string& name) {
  char buf[4096];
  ssize_t n = ::readlinkat(dirFd, name.c_str(), buf, sizeof buf);
  if (n < 0) return "?";
  std::string out(buf, static_cast<std::size_t>(n));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

// The names of the directory's entries.
std::vector<std::string> EntryNames(int dirFd) {
  int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    if (fd >= 0) ::close(fd);
    Refuse(std::string("the club directory cannot be listed: ") + std::strerror(errno));
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The rights a class of users (owner, group, others) has on a file, as read and write bits
// shifted to the owner's place.
constexpr mode_t kReadWrite = S_IRUSR | S_IWUSR;

// Where the lock file leaves out a user who may write the golfer file: each class of users
// that may write ITEM.001 (the owner where both have the same one, the group where both have
// the same one, else the others) must read and write ITEM.006, or their programs refuse to
// start. Nothing when it does not.
std::optional<std::string> LockFileShutsOut(int dirFd, const struct stat& lock) {
  struct stat golfers {};
  if (::fstatat(dirFd, std::string(kGolferFileName).c_str(), &golfers, AT_SYMLINK_NOFOLLOW) !=
          0 ||
      !S_ISREG(golfers.st_mode)) {
    return std::nullopt;
  }
  mode_t needed = 0;
  if ((golfers.st_mode & S_IWUSR) != 0 && golfers.st_uid == lock.st_uid) needed |= kReadWrite;
  if ((golfers.st_mode & S_IWGRP) != 0) {
    needed |= golfers.st_gid == lock.st_gid ? kReadWrite >> 3 : kReadWrite >> 6;
  }
  if ((golfers.st_mode & S_IWOTH) != 0) needed |= kReadWrite >> 6;
  if ((lock.st_mode & needed) == needed) return std::nullopt;
  char modes[64];
  std::snprintf(modes, sizeof modes, "mode %04o, group %u where ITEM.001 has %04o, group %u",
                static_cast<unsigned>(lock.st_mode & 07777), static_cast<unsigned>(lock.st_gid),
                static_cast<unsigned>(golfers.st_mode & 07777),
                static_cast<unsigned>(golfers.st_gid));
  return std::string("not every user who may write ITEM.001 may read and write it (") + modes +
         "): their programs refuse to start there; give it the golfer file's group and rights "
         "(chgrp, chmod)";
}

}  // namespace

std::vector<EntryProblems> CheckClubEntries(const PosixFileSystem& files) {
  const int dirFd = files.DirectoryFd();
  std::vector<EntryProblems> out;
  for (const std::string& name : EntryNames(dirFd)) {
    if (!IsClubFileName(name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    EntryProblems e{{name, {}, {}, {}}, false};
    if (name == kLockFileName && !S_ISREG(st.st_mode)) {
      // The programs refuse to start beside it rather than work without locks.
      e.refused = true;
      e.problems.problems.push_back(
          (S_ISLNK(st.st_mode) ? "is a symbolic link (to " + LinkTarget(dirFd, name) + ")"
                               : "is " + std::string(FileTypeName(st.st_mode))) +
          ", not a file: the programs of the suite refuse to start there; " +
          std::string(LockFileAdvice(err::kBadFileMode)));
    } else if (name == kLockFileName) {
      std::optional<std::string> shutOut = LockFileShutsOut(dirFd, st);
      if (!shutOut && ::faccessat(dirFd, name.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
        shutOut = "this user may not read and write it (" + std::string(std::strerror(errno)) +
                  "): this user's programs refuse to start there; " +
                  std::string(LockFileAdvice(err::kPermissionDenied));
      }
      if (!shutOut) continue;
      e.problems.problems.push_back(*shutOut);
    } else if (S_ISLNK(st.st_mode)) {
      e.refused = true;
      e.problems.problems.push_back(
          "is a symbolic link (to " + LinkTarget(dirFd, name) +
          "): the programs never follow it and refuse it with error 54; put the file itself "
          "in its place");
    } else if (!S_ISREG(st.st_mode)) {
      e.refused = true;
      e.problems.problems.push_back("is " + std::string(FileTypeName(st.st_mode)) +
                                    ", not a file: the programs refuse it with error 54");
    } else if (st.st_nlink > 1) {
      e.problems.findings.push_back(
          "has " + std::to_string(st.st_nlink) +
          " names: another name (a hard link, perhaps of a backup made with links) leads to the "
          "same file, so every change here changes it there too");
    } else {
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace bravello::tool
