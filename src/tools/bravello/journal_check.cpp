#include "journal_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "data/club_files.h"
#include "data/journal.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

// At most this many unreadable lines are named.
constexpr std::size_t kNamedLines = 10;

// The club files whose every change the journal records.
constexpr std::array<std::string_view, 5> kJournalled = {
    kGolferFileName, kCourseFileName, kSettingsFileName, kManagerPasswordFileName,
    kRemovedFileName};

bool Later(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                              : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

}  // namespace

FileProblems CheckJournal(PosixFileSystem& files) {
  FileProblems out{std::string(kJournalFileName), {}, {}, {}};
  const std::string name(kJournalFileName);
  const int dir = files.DirectoryFd();
  struct stat journal {};
  if (::fstatat(dir, name.c_str(), &journal, AT_SYMLINK_NOFOLLOW) != 0) return out;
  if (!S_ISREG(journal.st_mode)) {
    out.problems.push_back("is not a plain file: no program can write the journal");
    return out;
  }
  const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    out.problems.push_back(std::string("cannot be written (") + std::strerror(errno) +
                           "): the changes of the club files go unrecorded");
  } else {
    ::close(fd);
  }

  JournalContents contents;
  try {
    contents = ReadJournal(files);
  } catch (const RunTimeError& e) {
    out.problems.push_back(std::string("cannot be read: ") + ErrorText(e.number));
    return out;
  }
  if (!contents.unreadableLines.empty()) {
    std::string lines;
    for (std::size_t i = 0; i < contents.unreadableLines.size() && i < kNamedLines; ++i) {
      lines += (i == 0 ? "" : ", ") + std::to_string(contents.unreadableLines[i]);
    }
    if (contents.unreadableLines.size() > kNamedLines) lines += ", ...";
    out.problems.push_back(std::to_string(contents.unreadableLines.size()) +
                           (contents.unreadableLines.size() == 1 ? " line is" : " lines are") +
                           " not journal lines (line " + lines + ")");
  }
  if (contents.unfinishedLastLine) {
    out.warnings.push_back(
        "ends in an unfinished line (a crash while a line was written); the next line written "
        "cuts it off");
  }
  for (std::string_view club : kJournalled) {
    struct stat st {};
    const std::string n(club);
    if (::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_size == 0) continue;
    if (Later(st, journal)) {
      out.warnings.push_back(n +
                             " was changed after the journal's last line: that change has no "
                             "line (the journal could not be written, the program was stopped "
                             "first, or the file was changed outside the suite)");
    }
  }
  return out;
}

}  // namespace bravello::tool
