#include "club_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli.h"
#include "data/club_files.h"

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

}  // namespace

std::vector<EntryProblems> CheckClubEntries(const PosixFileSystem& files) {
  const int dirFd = files.DirectoryFd();
  std::vector<EntryProblems> out;
  for (const std::string& name : EntryNames(dirFd)) {
    if (!IsClubFileName(name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    EntryProblems e{{name, {}, {}, {}}, false};
    if (S_ISLNK(st.st_mode)) {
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
