#include "output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli.h"
#include "data/club_files.h"

namespace bravello::tool {

namespace {

struct Identity {
  dev_t device;
  ino_t inode;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// A descriptor closed when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void RefuseClubFile(const std::string& path, const std::string& clubDir,
                                 std::string_view name) {
  Refuse(path + ": that is " + std::string(name) + " of the club directory " + clubDir +
         ", a file of the suite's own; write the output to another file (nothing was written)");
}

// The club file of the directory that is the file `id`, if any.
std::optional<std::string> ClubFileWithIdentity(int dirFd, const Identity& id) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return std::nullopt;
  DIR* list = ::fdopendir(listFd);
  if (list == nullptr) {
    ::close(listFd);
    return std::nullopt;
  }
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(list)) {
    struct stat st {};
    if (IsClubFileName(e->d_name) && ::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        IdentityOf(st) == id) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(list);
  return found;
}

}  // namespace

bool IsClubFileName(std::string_view name) {
  return name.starts_with(kClubFilePrefix) || name == kMemberCsvName;
}

void WriteOutputFile(const std::string& clubDir, const std::string& path,
                     const std::string& bytes) {
  auto fail = [&path] { Refuse(path + ": cannot write it: " + std::strerror(errno)); };
  Descriptor dir{::open(clubDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  struct stat dirStat {};
  if (dir.fd < 0 || ::fstat(dir.fd, &dirStat) != 0) {
    Refuse(clubDir + ": cannot open the club directory: " + std::strerror(errno));
  }
  // A club file's name in the club directory, however the directory is written.
  const std::filesystem::path p(path);
  const std::string name = p.filename().string();
  if (IsClubFileName(name)) {
    const std::string parent = p.has_parent_path() ? p.parent_path().string() : ".";
    struct stat st {};
    if (::stat(parent.c_str(), &st) == 0 && IdentityOf(st) == IdentityOf(dirStat)) {
      RefuseClubFile(path, clubDir, name);
    }
  }
  // Any other way to the same file (a symlink, a hard link): the opened file itself is
  // compared, before a byte of it changes.
  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;
  Descriptor out{::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)};
  struct stat opened {};
  if (out.fd < 0 || ::fstat(out.fd, &opened) != 0) fail();
  if (std::optional<std::string> club = ClubFileWithIdentity(dir.fd, IdentityOf(opened))) {
    // A dangling symlink made the club file just now: it goes again.
    if (!existed) ::unlinkat(dir.fd, club->c_str(), 0);
    RefuseClubFile(path, clubDir, *club);
  }
  if (::ftruncate(out.fd, 0) != 0) fail();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail();
    done += static_cast<std::size_t>(n);
  }
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) fail();
}

}  // namespace bravello::tool
