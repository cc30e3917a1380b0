#include "club_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <span>

#include "club_dir.h"
#include "data/club_files.h"
#include "platform/errors.h"
#include "platform/wall_clock.h"

namespace bravello::tool {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool Taken(const std::string& parent, const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(fs::path(parent) / name, ec));
}

}  // namespace

bool WithinDirectory(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  const fs::path in = fs::weakly_canonical(fs::absolute(TrimmedPath(inner), ec), ec);
  if (ec) return false;
  const fs::path out = fs::weakly_canonical(fs::absolute(TrimmedPath(outer), ec), ec);
  if (ec) return false;
  std::vector<fs::path> outParts;
  for (const fs::path& part : out) {
    if (!part.empty()) outParts.push_back(part);
  }
  std::vector<fs::path> inParts;
  for (const fs::path& part : in) {
    if (!part.empty()) inParts.push_back(part);
  }
  return inParts.size() >= outParts.size() &&
         std::equal(outParts.begin(), outParts.end(), inParts.begin());
}

std::vector<std::string_view> PresentClubFiles(FileSystem& files) {
  std::vector<std::string_view> present;
  for (std::string_view name : kClubStateFiles) {
    if (files.Exists(name)) present.push_back(name);
  }
  return present;
}

std::optional<std::vector<std::string_view>> CopyClubFiles(
    FileSystem& files, const std::string& parent, const std::string& name,
    const std::function<bool()>& shouldStop) {
  const std::vector<std::string_view> present = PresentClubFiles(files);
  StagedFiles staged(parent);
  for (std::string_view file : present) {
    if (shouldStop()) return std::nullopt;
    const std::string bytes = files.ReadAll(file);
    std::unique_ptr<FileHandle> out = staged.Files().Open(file, OpenMode::kCreateNew);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
      if (shouldStop()) return std::nullopt;
      out->WriteAt(at, std::span(data + at, std::min(kBlock, bytes.size() - at)));
    }
    out.reset();
    // The copy keeps the time of its file, so that check reads a backup as it read the club.
    if (std::optional<FileIdentity> source = files.Identify(file); source && source->modifyTime) {
      staged.SetModifyTime(file, source->modifyTime);
    }
  }
  if (shouldStop()) return std::nullopt;
  staged.InstallAsDirectory(present, name);
  return present;
}

std::string DatedName(const std::string& parent, std::string_view suffix) {
  const LocalDateTime t = SystemLocalNow();
  char base[32];
  std::snprintf(base, sizeof base, "%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  std::string name = std::string(base) + std::string(suffix);
  for (int n = 2; Taken(parent, name); ++n) {
    name = std::string(base) + "-" + std::to_string(n) + std::string(suffix);
  }
  return name;
}

bool IsDatedName(std::string_view name) {
  // 2026-12-22_103000, or with -N behind it
  constexpr std::string_view kForm = "dddd-dd-dd_dddddd";
  if (name.size() < kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kForm[i] == 'd' ? !digit : name[i] != kForm[i]) return false;
  }
  std::string_view rest = name.substr(kForm.size());
  if (rest.empty()) return true;
  return rest.size() >= 2 && rest[0] == '-' &&
         rest.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

namespace {

// A backup directory, opened without following a link and only when this user owns it: its
// files removed one by one relative to it, then the directory. A backup holds files only: one
// with a directory in it (planted there) stays as it is. True when it is gone.
bool RemoveBackupDirectory(const fs::path& parent, const std::string& name) {
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } parentClosed{parentFd};
  const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    return false;
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> entries;
  bool files = true;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat entry {};
    if (::fstatat(fd, e->d_name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(entry.st_mode)) {
      files = false;
    }
    entries.emplace_back(n);
  }
  // Nothing goes before all is known to be files; unlinkat never removes a directory, so one
  // put there meanwhile stays, and so does the backup's directory with it.
  for (const std::string& n : entries) {
    if (files && ::unlinkat(fd, n.c_str(), 0) != 0) files = false;
  }
  ::closedir(dir);
  return files && ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// The dated directories of `parent` this user made, oldest first: by the time in the name,
// then by the number behind it.
std::vector<std::string> OwnDatedDirectories(const std::string& parent) {
  std::vector<std::string> dated;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat st {};
    if (IsDatedName(name) && ::lstat(it->path().c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid()) {
      dated.push_back(name);
    }
  }
  auto number = [](const std::string& s) { return s.size() > 17 ? std::stoi(s.substr(18)) : 1; };
  std::sort(dated.begin(), dated.end(), [&](const std::string& a, const std::string& b) {
    const std::string_view ta = std::string_view(a).substr(0, 17);
    const std::string_view tb = std::string_view(b).substr(0, 17);
    if (ta != tb) return ta < tb;
    return number(a) < number(b);
  });
  return dated;
}

}  // namespace

KeptBackups RemoveOldestBackups(const std::string& parent, const std::string& made, int keep,
                                const std::function<bool()>& shouldStop) {
  KeptBackups result;
  std::vector<std::string> dated = OwnDatedDirectories(parent);
  // Those dated after the one just made (a clock that was once ahead) are neither counted
  // nor removed: by their names they would stay for ever and push out every new one. Of the
  // same second, the one just made is the newest whatever its number (a freed name is taken
  // again).
  const auto madeAt = std::find(dated.begin(), dated.end(), made);
  if (madeAt == dated.end()) return result;
  dated.erase(madeAt);
  const std::string_view madeTime = std::string_view(made).substr(0, 17);
  const auto later = std::find_if(dated.begin(), dated.end(), [&](const std::string& n) {
    return std::string_view(n).substr(0, 17) > madeTime;
  });
  result.later.assign(later, dated.end());
  dated.erase(later, dated.end());  // the older ones
  const std::size_t others = static_cast<std::size_t>(keep) - 1;
  const std::size_t extra = dated.size() > others ? dated.size() - others : 0;
  for (std::size_t i = 0; i < extra && !shouldStop(); ++i) {
    // Renamed to a hidden staging name first, so that one cut off while it goes is no backup
    // any more and a later copy removes the rest.
    const std::string aside = std::string(kStagingPrefix) + "old-" + dated[i];
    std::error_code failed;
    fs::rename(fs::path(parent) / dated[i], fs::path(parent) / aside, failed);
    if (failed) continue;
    if (RemoveBackupDirectory(parent, aside)) {
      result.removed.push_back(dated[i]);
    } else {
      fs::rename(fs::path(parent) / aside, fs::path(parent) / dated[i], failed);
      result.left.push_back(dated[i]);
    }
  }
  return result;
}

}  // namespace bravello::tool
