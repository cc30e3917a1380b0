// A backup put in place of a club's files, cut off at every step of its file sequence by a file
// error and by SIGKILL: after the next start's recovery the club holds its old set or the
// restored one, never a mixture.
#include "data/restore_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "data/club_files.h"
#include "harness/faulty_files.h"
#include "harness/file_faults.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;
using Files = std::map<std::string, std::string>;

// The club holds an ITEM.004 the backup lacks; the backup an ITEM.050 (an interrupted purge's)
// the club lacks; both have a journal.
const Files kOld = {{"ITEM.001", "old golfers"},   {"ITEM.002", "old courses"},
                    {"ITEM.003", "old settings"},  {"ITEM.004", "old password"},
                    {"ITEM.005", "old journal\n"}, {"ITEM.099", "old removed"}};
const Files kBackup = {{"ITEM.001", "backup golfers"},  {"ITEM.002", "backup courses"},
                       {"ITEM.003", "backup settings"}, {"ITEM.005", "backup journal\n"},
                       {"ITEM.050", "backup purge"},    {"ITEM.099", "backup removed"}};
// Restored: the backup's files, the club's own journal, no ITEM.004.
const Files kRestored = {{"ITEM.001", "backup golfers"},  {"ITEM.002", "backup courses"},
                         {"ITEM.003", "backup settings"}, {"ITEM.005", "old journal\n"},
                         {"ITEM.050", "backup purge"},    {"ITEM.099", "backup removed"}};

void Put(TempClub& club, const Files& files) {
  for (const auto& [name, bytes] : files) club.Write(name, bytes);
}

Files StateOf(TempClub& club) {
  Files out;
  for (std::string_view name : kClubStateFiles) {
    if (club.Files().Exists(name)) out[std::string(name)] = club.Read(name);
  }
  return out;
}

bool NoLeftovers(TempClub& club) {
  for (std::string_view name : kClubStateFiles) {
    if (club.Files().Exists(std::string(name) + ".restore")) return false;
  }
  return !club.Files().Exists("ITEM.restore") && !club.Files().Exists("ITEM.restore.new");
}

const auto kGoOn = [] { return false; };

TEST(Restore, PutsTheBackupsFilesInPlaceKeepingTheClubsJournal) {
  TempClub club;
  TempClub backup;
  Put(club, kOld);
  Put(backup, kBackup);
  std::optional<RestoredFiles> done = RestoreClubFiles(backup.Files(), club.Files(), kGoOn);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->put,
            (std::vector<std::string>{"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099", "ITEM.050"}));
  EXPECT_EQ(done->removed, std::vector<std::string>{"ITEM.004"});
  EXPECT_EQ(StateOf(club), kRestored);
  EXPECT_TRUE(NoLeftovers(club));
  EXPECT_EQ(ReadRestoreState(club.Files()), RestoreState::kClean);

  // Into a directory without a journal the backup's comes too.
  TempClub fresh;
  ASSERT_TRUE(RestoreClubFiles(backup.Files(), fresh.Files(), kGoOn));
  EXPECT_EQ(StateOf(fresh), kBackup);

  // Asked to stop: nothing staged stays, nothing changed.
  TempClub stopped;
  Put(stopped, kOld);
  int asked = 0;
  EXPECT_FALSE(RestoreClubFiles(backup.Files(), stopped.Files(), [&] { return ++asked == 3; }));
  EXPECT_EQ(StateOf(stopped), kOld);
  EXPECT_TRUE(NoLeftovers(stopped));
}

int CountOps() {
  TempClub club;
  TempClub backup;
  Put(club, kOld);
  Put(backup, kBackup);
  int ops = 0;
  test::HookedFileSystem hooked(club.Files(), [&](const test::FileOp&) { ++ops; });
  RestoreClubFiles(backup.Files(), hooked, kGoOn);
  return ops;
}

// Old or restored, whole, after the next start.
void ExpectOldOrRestored(TempClub& club, const std::string& where) {
  SCOPED_TRACE(where);
  RecoverInterruptedRestore(club.Files());
  EXPECT_TRUE(NoLeftovers(club));
  const Files now = StateOf(club);
  EXPECT_TRUE(now == kOld || now == kRestored) << "a mixture of old and restored files";
}

TEST(RestoreCrash, AFileErrorAtAnyStepLeavesTheOldSetOrTheRestoredOne) {
  const int total = CountOps();
  ASSERT_GT(total, 15);
  for (int n = 1; n <= total; ++n) {
    TempClub club;
    TempClub backup;
    Put(club, kOld);
    Put(backup, kBackup);
    test::FaultyFileSystem faulty(club.Files(), test::Fault{n, EIO, 4});
    try {
      RestoreClubFiles(backup.Files(), faulty, kGoOn);
      ADD_FAILURE() << "operation " << n << " did not fail";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, err::kDeviceIO);
    }
    ExpectOldOrRestored(club, "failed at " + std::to_string(n) + ": " + faulty.Failed());
  }
}

TEST(RestoreCrash, AProcessKilledAtAnyStepLeavesTheOldSetOrTheRestoredOne) {
  const int total = CountOps();
  int old = 0;
  int restored = 0;
  for (int n = 1; n <= total + 1; ++n) {
    TempClub club;
    TempClub backup;
    Put(club, kOld);
    Put(backup, kBackup);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int ops = 0;
      test::HookedFileSystem hooked(club.Files(), [&](const test::FileOp&) {
        if (++ops == n) ::kill(::getpid(), SIGKILL);
      });
      RestoreClubFiles(backup.Files(), hooked, kGoOn);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ExpectOldOrRestored(club, "killed at operation " + std::to_string(n));
    (StateOf(club) == kOld ? old : restored) += 1;
  }
  EXPECT_GT(old, 5);
  EXPECT_GT(restored, 2);
}

}  // namespace
}  // namespace bravello
