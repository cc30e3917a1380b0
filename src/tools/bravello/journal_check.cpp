#include "journal_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "data/club_files.h"
#include "data/journal.h"
#include "data/password_failures.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

// At most this many unreadable lines are named.
constexpr std::size_t kNamedLines = 10;

// The club files whose every change the journal records.
constexpr std::array<std::string_view, 5> kJournalled = {
    kGolferFileName, kCourseFileName, kSettingsFileName, kManagerPasswordFileName,
    kRemovedFileName};

bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// When the last change with a line was made: the journal's modification time, but no later
// than the end of the second its last line was stamped in. An append that failed (a full
// disk) wrote and cut back the journal, which moved its time without a line; the program may
// not set that time back (only the file's owner may).
struct timespec LastLineTime(const struct stat& journal, const JournalContents& contents) {
  struct timespec at = journal.st_mtim;
  if (contents.entries.empty()) return at;
  std::optional<LocalDateTime> stamp = ParseJournalTime(contents.entries.back().time);
  if (!stamp) return at;
  const struct timespec lineEnd = {static_cast<time_t>(UtcSeconds(*stamp) + 1), 0};
  return Later(at, lineEnd) ? lineEnd : at;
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
                           (contents.unreadableLines.size() == 1
                                ? " line is not a journal line (line "
                                : " lines are not journal lines (lines ") +
                           lines + ")");
  }
  if (contents.unfinishedLastLine) {
    out.warnings.push_back(
        "ends in an unfinished line (a crash while a line was written); the next line written "
        "cuts it off");
  }
  const struct timespec lastLine = LastLineTime(journal, contents);
  for (std::string_view club : kJournalled) {
    struct stat st {};
    const std::string n(club);
    if (::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_size == 0) continue;
    if (Later(st.st_mtim, lastLine)) {
      out.warnings.push_back(n +
                             " was changed after the journal's last line: that change has no "
                             "line (the journal could not be written, the program was stopped "
                             "first, or the file was changed outside the suite)");
    }
  }
  return out;
}

}  // namespace bravello::tool
