/*
 * Opens, locks and vets a club directory for the commands, and brings new files into a directory
 * through a hidden staging directory. SetHoldWait comes first; HoldClubDirectory then claims the
 * directory as a whole, or EnterClubDirectory joins it as one operation, and the locks taken stay
 * in one process-wide Holds until ReleaseHolds. StagedFiles makes the staging directory inside the
 * target, so that its content arrives by rename and not by copying. The caller fills it, then
 * calls Install for single files or InstallAsDirectory for the directory itself; the destructor
 * removes what was not installed. Failures leave through Refuse or ThrowErrno, after undoing what
 * was begun.
 */
#include "club_dir.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "cli.h"
#include "club_check.h"
#include "data/club_locks.h"
#include "data/golfer_file.h"
#include "data/purge_files.h"
#include "data/restore_files.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes.
struct Fd {
  // -1, or a failed open, means there is nothing to close. A copy would close the same descriptor
  // twice, so keep one Fd for each open.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Moves `name` from one directory to the other; false (errno set) when it cannot, also when
// `to` already holds that name.
bool MoveNoReplace(int fromDir, int toDir, const char* name) {
  if (::renameat2(fromDir, name, toDir, name, RENAME_NOREPLACE) == 0) return true;
  // Just these two errors mean that the flag or the call is unsupported; any other, such as
  // EEXIST, is the caller's answer and stays in errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails as well when the name is taken.
  if (::linkat(fromDir, name, toDir, name, 0) != 0) return false;
  ::unlinkat(fromDir, name, 0);
  // The result of the unlink is not looked at: the file has arrived under its new name, and a
  // second name left in staging goes with the staging directory.
  return true;
}

// An empty regular file of the directory, not followed through a link.
bool IsEmptyAt(int dirFd, const char* name) {
  struct stat st {};
  return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_size == 0;
}

}  // namespace

// Drops trailing slashes, since a path that ends in one has no filename: "data/club/" becomes
// "data/club". The root stays "/", where parent_path would give the same path for ever.
std::filesystem::path TrimmedPath(const std::string& dir) {
  fs::path p(dir);
  while (!p.empty() && !p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

std::unique_ptr<PosixFileSystem> OpenClubDirectory(const std::string& dir) {
  std::error_code ec;
  // status follows links, so a link to a directory is accepted as the directory.
  fs::file_status st = fs::status(TrimmedPath(dir), ec);
  if (!fs::exists(st)) Refuse(dir + ": no such directory");
  if (!fs::is_directory(st)) Refuse(dir + ": not a directory");
  return std::make_unique<PosixFileSystem>(dir);
}

namespace {

// locks and wholeFile run in parallel: wholeFile[i] tells ReleaseHolds which way locks[i] was
// taken, so both must grow and be cleared together.
struct Holds {
  double waitSeconds = 0;
  // Not owned; null means that notes are dropped. The stream must outlive the commands' use of the
  // holds.
  std::ostream* notes = nullptr;
  std::vector<std::unique_ptr<ClubLocks>> locks;  // the command's, each with what it holds
  std::vector<bool> wholeFile;
};
Holds& TheHolds() {
  static Holds holds;
  return holds;
}

// The directory's lock file, checked to lock; Refusal when it does not. Nothing in a directory
// that is not a club and has no lock file: no program of the suite works there (each makes the
// lock file as it starts), and none is left behind in a directory the command refuses. A lock
// file that cannot be opened refuses too, naming it, but with `orNote` (a command that only
// reads) a note says so and the command reads without locks.
std::unique_ptr<ClubLocks> OpenLocks(PosixFileSystem& files, const std::string& dir, bool orNote) {
  // A null result is no error: both callers return at once and hold nothing.
  if (!files.Exists(kSettingsFileName) && !files.Exists(kLockFileName)) return nullptr;
  std::unique_ptr<ClubLocks> locks;
  try {
    locks = std::make_unique<ClubLocks>(files);
  } catch (const RunTimeError& e) {
    const std::string why = dir + ": cannot use the lock file " + files.Location(kLockFileName) +
                            ": " + e.detail + " (error " + std::to_string(e.number) + ": " +
                            ErrorText(e.number) + "); " + std::string(LockFileAdvice(e.number));
    if (!orNote) Refuse(why + "; nothing was changed");
    if (TheHolds().notes) *TheHolds().notes << "bravello: note: " << why << "; read without locks\n";
    return nullptr;
  }
  // Unlike the failure above, this one refuses even with orNote: the lock file opened, but its
  // locks cannot be relied on.
  try {
    locks->CheckLocking(files);
    return locks;
  } catch (const RunTimeError& e) {
    Refuse(dir + ": the club's files cannot be locked (" + e.detail +
           "), so two programs could write them at once; nothing was changed");
  }
}

// Tries until `attempt` holds or the --wait time is over, at a pace that sleeps.
bool Waited(const std::string& dir, const char* what, const std::function<bool()>& attempt) {
  // The first try comes before any note, so a directory that is free causes no message; without a
  // wait time it is also the last.
  if (attempt()) return true;
  Holds& h = TheHolds();
  if (h.waitSeconds <= 0) return false;
  if (h.notes) {
    *h.notes << "bravello: waiting for " << what << " in " << dir << " (at most " << h.waitSeconds
             << " seconds)\n";
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(h.waitSeconds);
  auto pace = std::chrono::milliseconds(10);
  while (Clock::now() < end) {
    // Never sleeps past the end of the wait. The tries come at about 0, 10, 30, 70, 150 and 250
    // ms, then every 100 ms.
    std::this_thread::sleep_for(std::min<std::chrono::duration<double>>(pace, end - Clock::now()));
    if (attempt()) return true;
    pace = std::min(pace * 2, std::chrono::milliseconds(100));
  }
  // One more try at the deadline, which also serves a wait so short that the loop never ran.
  return attempt();
}

std::string WaitAdvice() {
  const double wait = TheHolds().waitSeconds;
  // The cast cuts off fractions: a wait of 2.5 is reported as 2 seconds.
  if (wait > 0) return " after " + std::to_string(static_cast<long>(wait)) + " seconds";
  return " (--wait SECONDS waits for them)";
}

}  // namespace

// Call this before taking a hold: until then the wait is 0, which means a single try, and notes go
// nowhere.
void SetHoldWait(double seconds, std::ostream* notes) {
  TheHolds().waitSeconds = seconds;
  TheHolds().notes = notes;
}

void ReleaseHolds() {
  Holds& h = TheHolds();
  // Last taken, first released, each by the counterpart of the call that took it. A second call
  // finds the vectors empty and does nothing.
  for (std::size_t i = h.locks.size(); i-- > 0;) {
    if (h.wholeFile[i]) {
      h.locks[i]->EndWholeFile();
    } else {
      h.locks[i]->LeaveOperation();
    }
  }
  h.locks.clear();
  h.wholeFile.clear();
}

void HoldClubDirectory(PosixFileSystem& files, const std::string& dir) {
  std::unique_ptr<ClubLocks> locks = OpenLocks(files, dir, /*orNote=*/false);
  if (!locks) return;
  ClubLocks& l = *locks;
  if (!Waited(dir, "the programs of the suite inside an operation to finish it",
              [&] { return l.TryStartWholeFile(); })) {
    // These locks never reach TheHolds, so ReleaseHolds could not withdraw the attempt; it has to
    // be done here, before Refuse leaves.
    l.AbandonWholeFile();
    Refuse(dir + ": a program of the suite is inside an operation there (a view, a browse, a " +
           "change, a correction or a score entry of a golfer's record, an add, a purge; " +
           "programs waiting at a menu or at a password prompt do not count); nothing was " +
           "changed" + WaitAdvice());
  }
  if (!l.WholeFileCountedFrom() && TheHolds().notes) {
    // The lock file could not be written: the change stands, the others see it later.
    *TheHolds().notes << "bravello: note: the programs working in " << dir
                      << " cannot be told of what this command changes (" << kLockFileName
                      << " could not be written); they see it at their next main menu\n";
  }
  // Moving the pointer into TheHolds keeps the hold beyond this function; a local one would be
  // destroyed on return.
  TheHolds().locks.push_back(std::move(locks));
  TheHolds().wholeFile.push_back(true);
}

void EnterClubDirectory(PosixFileSystem& files, const std::string& dir, bool orNote) {
  std::unique_ptr<ClubLocks> locks = OpenLocks(files, dir, orNote);
  if (!locks) return;
  ClubLocks& l = *locks;
  if (!Waited(dir, "a purge, an import or a backup to end",
              [&] { return l.TryEnterOperation(); })) {
    const std::string why = dir + ": a program of the suite is working on the club's files as " +
                            "a whole (a purge, an import, a backup)";
    if (!orNote) Refuse(why + WaitAdvice());
    if (TheHolds().notes) {
      *TheHolds().notes << "bravello: note: " << why
                        << "; a file it is writing may show as faulty\n";
    }
    // The command reads on without a hold: nothing was added to TheHolds, so there is nothing to
    // release later.
    return;
  }
  TheHolds().locks.push_back(std::move(locks));
  TheHolds().wholeFile.push_back(false);
}

// Asks for the settings file alone. A directory with just a lock file gets locks from OpenLocks
// but is still refused here.
void RequireClub(FileSystem& files, const std::string& dir) {
  if (!files.Exists(kSettingsFileName)) {
    Refuse(dir + " is not a club directory: it has no " + std::string(kSettingsFileName) +
           " (bravello init makes one)");
  }
}

void RequireWholeGolferFile(FileSystem& files, const std::string& dir, std::ostream& notes) {
  // Looked at before the purge: with leftovers of both, the refusal names the restore, and any
  // restore leftover refuses.
  if (std::optional<std::string> restore = DescribeRestoreLeftovers(files)) {
    Refuse(dir + ": " + *restore + "; start MARDEK or PELWIN there, which finishes it, then " +
           "try again");
  }
  std::optional<std::string> leftovers = DescribePurgeLeftovers(files);
  if (!leftovers) return;
  PurgeState state = ReadPurgeState(files);
  // In these states the leftovers only merit a note and the command goes on; every other state
  // refuses until a module has recovered the purge.
  if (state == PurgeState::kClean || state == PurgeState::kNotCommitted ||
      state == PurgeState::kNotCleanedUp) {
    notes << "bravello: note: " << dir << ": " << *leftovers
          << "; the next program of the suite to start there removes it\n";
    return;
  }
  Refuse(dir + ": " + *leftovers + "; start MARDEK or PELWIN there, which " +
         std::string(PurgeRecoveryWords(files)) + ", then try again");
}

std::vector<std::string> ClubFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.starts_with(kClubFilePrefix) && name != kLockFileName) names.push_back(name);
  }
  // An error in the middle ends the loop as the end of the directory does; without this check a
  // partial list would pass for a whole one.
  if (ec) Refuse(dir + ": " + ec.message());
  // Directory order is arbitrary; sorting gives the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsEmptyFile(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  // A link is no regular file here, so file_size, which would follow it, is not reached for one.
  return !ec && fs::is_regular_file(st) && fs::file_size(path, ec) == 0 && !ec;
}

std::vector<std::string> MakeDirectories(const std::string& dir) {
  std::vector<std::string> missing;
  std::error_code ec;
  // Collects the missing levels from the deepest up: for "a/b/c" with only "a" there, "a/b/c" and
  // then "a/b". The loop below makes them in reverse, parents first.
  for (fs::path p = TrimmedPath(dir); !p.empty() && !fs::exists(fs::symlink_status(p, ec));
       p = p.parent_path()) {
    missing.push_back(p.string());
    // A relative path such as "new" has no parent to go on to.
    if (p == p.root_path() || !p.has_parent_path()) break;
  }
  std::vector<std::string> made;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) != 0) {
      int e = errno;
      // Not added to made, so that an undo never removes a directory this call did not create.
      if (e == EEXIST && fs::is_directory(*it, ec)) continue;  // made by someone else meanwhile
      RemoveDirectories(made);
      Refuse(*it + ": cannot create the directory: " + std::strerror(e));
    }
    made.push_back(*it);
  }
  return made;
}

// Deepest first, since rmdir takes only empty directories. For the same reason one that has been
// filled meanwhile stays; failures are ignored.
void RemoveDirectories(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

void RemoveStaleStaging(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kStagingPrefix)) continue;
    Fd held{::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    // Judged on the open descriptor and not on the path, so that owner, age and lock all belong to
    // the same directory.
    if (held.fd < 0 || ::fstat(held.fd, &st) != 0 || st.st_uid != ::geteuid()) continue;
    // One made a moment ago may not hold its lock yet (another club's backup into the same
    // directory): left alone.
    if (::time(nullptr) - st.st_mtime < kStagingGraceSeconds) continue;
    // StagedFiles keeps this lock as long as it lives, and the kernel drops it when the process
    // ends, however it ends. Getting it means that nobody is using the directory.
    if (::flock(held.fd, LOCK_EX | LOCK_NB) != 0) continue;  // in use
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

StagedFiles::StagedFiles(const std::string& dir) : dir_(dir) {
  RemoveStaleStaging(dir);
  std::string pattern = dir + "/" + std::string(kStagingPrefix) + "XXXXXX";
  // mkdtemp writes the name it chose over the X's in pattern, which staging_ then takes.
  if (::mkdtemp(pattern.data()) == nullptr) ThrowErrno(errno, dir);
  staging_ = pattern;
  lockFd_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX | LOCK_NB);
  files_ = std::make_unique<PosixFileSystem>(staging_);
}

StagedFiles::~StagedFiles() {
  files_.reset();
  std::error_code ec;
  // Empty after InstallAsDirectory, whose directory must stay. The lock is closed only after the
  // removal, so that no RemoveStaleStaging works on the directory at the same time.
  if (!staging_.empty()) fs::remove_all(staging_, ec);
  if (lockFd_ >= 0) ::close(lockFd_);
}

// Call it after the last write to the file, which would set the time anew. UTIME_OMIT leaves the
// access time alone; 1'700'000'000'250'000'000 splits into 1'700'000'000 seconds and 250'000'000
// nanoseconds.
void StagedFiles::SetModifyTime(std::string_view name, std::int64_t nanoseconds) {
  const std::string n(name);
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(nanoseconds / 1'000'000'000),
                                     static_cast<long>(nanoseconds % 1'000'000'000)}};
  if (::utimensat(files_->DirectoryFd(), n.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    ThrowErrno(errno, staging_ + "/" + n);
  }
}

void StagedFiles::InstallAsDirectory(const std::vector<std::string_view>& names,
                                     const std::string& name) {
  // Content and entries are flushed before the rename: otherwise a crash could leave the final
  // name on a directory with incomplete files.
  for (std::string_view n : names) files_->Open(n, OpenMode::kReadOnly)->Sync();
  files_->SyncDirectory();
  Fd target{::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (target.fd < 0) ThrowErrno(errno, dir_);
  const std::string from = fs::path(staging_).filename().string();
  if (::renameat2(target.fd, from.c_str(), target.fd, name.c_str(), RENAME_NOREPLACE) != 0) {
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {  // no RENAME_NOREPLACE: look, then rename
      struct stat st {};
      // The look is needed because a plain rename would replace an empty directory without an
      // error. Here e becomes EEXIST for a taken name and 0 for a free one.
      e = ::fstatat(target.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? EEXIST : 0;
      if (e == 0 && ::renameat(target.fd, from.c_str(), target.fd, name.c_str()) != 0) e = errno;
    }
    if (e == EEXIST || e == ENOTEMPTY)
      Refuse(dir_ + "/" + name + " appeared meanwhile; nothing was written");
    if (e != 0) ThrowErrno(e, dir_ + "/" + name);
  }
  staging_.clear();  // the staging directory is the new one now
  // Makes the rename itself durable. EINVAL is let pass: the file system cannot sync a directory.
  if (::fsync(target.fd) != 0 && errno != EINVAL) ThrowErrno(errno, dir_);
}

void StagedFiles::Install(const std::vector<std::string_view>& names, bool replaceEmpty) {
  for (std::string_view name : names) files_->Open(name, OpenMode::kReadOnly)->Sync();
  Fd target{::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (target.fd < 0) ThrowErrno(errno, dir_);
  const int staging = files_->DirectoryFd();
  std::vector<std::string> placed;
  std::vector<std::string> setAside;  // empty files given way, kept in staging as NAME.empty
  // Placed files go first, as they occupy the names the empty ones return to. Say ITEM.001
  // replaced an empty file and ITEM.002 turns out to be taken: the new ITEM.001 is unlinked, then
  // ITEM.001.empty moves back to ITEM.001.
  auto undo = [&] {
    for (const std::string& p : placed) ::unlinkat(target.fd, p.c_str(), 0);
    for (const std::string& a : setAside) {
      ::renameat2(staging, (a + ".empty").c_str(), target.fd, a.c_str(), RENAME_NOREPLACE);
    }
  };
  for (std::string_view name : names) {
    std::string n(name);
    if (replaceEmpty && IsEmptyAt(target.fd, n.c_str())) {
      const std::string aside = n + ".empty";
      if (::renameat(target.fd, n.c_str(), staging, aside.c_str()) != 0) {
        // Saved before undo, whose own calls may overwrite errno.
        int e = errno;
        undo();
        ThrowErrno(e, dir_ + "/" + n);
      }
      // Recorded before the second look, so that undo also puts this file back; left in staging,
      // it would be deleted by the destructor.
      setAside.push_back(n);
      // Written between the look and the move: it is put back and nothing is installed.
      if (!IsEmptyAt(staging, aside.c_str())) {
        undo();
        Refuse(dir_ + "/" + n + " was written meanwhile; nothing was written");
      }
    }
    if (MoveNoReplace(staging, target.fd, n.c_str())) {
      placed.push_back(n);
      continue;
    }
    int e = errno;
    undo();
    if (e == EEXIST) Refuse(dir_ + "/" + n + " appeared meanwhile; nothing was written");
    ThrowErrno(e, dir_ + "/" + n);
  }
  if (::fsync(target.fd) != 0 && errno != EINVAL) ThrowErrno(errno, dir_);
}
}  // namespace bravello::tool
