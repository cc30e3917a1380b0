#include "club_copy.h"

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

std::vector<std::string> RemoveOldestBackups(const std::string& parent, int keep,
                                             const std::function<bool()>& shouldStop) {
  std::vector<std::string> dated;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (IsDatedName(name) && fs::is_directory(fs::symlink_status(it->path(), kind))) {
      dated.push_back(name);
    }
  }
  // Oldest first: by the time in the name, then by the number behind it.
  std::sort(dated.begin(), dated.end(), [](const std::string& a, const std::string& b) {
    const std::string_view ta = std::string_view(a).substr(0, 17);
    const std::string_view tb = std::string_view(b).substr(0, 17);
    if (ta != tb) return ta < tb;
    auto number = [](const std::string& s) { return s.size() > 17 ? std::stoi(s.substr(18)) : 1; };
    return number(a) < number(b);
  });
  std::vector<std::string> removed;
  const std::size_t extra = dated.size() > static_cast<std::size_t>(keep)
                                ? dated.size() - static_cast<std::size_t>(keep)
                                : 0;
  for (std::size_t i = 0; i < extra && !shouldStop(); ++i) {
    const fs::path from = fs::path(parent) / dated[i];
    const fs::path aside = fs::path(parent) / (std::string(kStagingPrefix) + "old-" + dated[i]);
    std::error_code failed;
    fs::rename(from, aside, failed);
    if (failed) continue;
    fs::remove_all(aside, failed);
    removed.push_back(dated[i]);
  }
  return removed;
}

}  // namespace bravello::tool
