// The real bravello backup ended by a signal at a random moment of its copy: SIGTERM, SIGHUP and
// SIGINT leave either the whole copy or nothing (no hidden staging directory); after SIGKILL,
// which no program can answer, the next backup removes what was left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>

#include "harness/club.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

namespace fs = std::filesystem;

pid_t StartBackup(const std::string& club, const std::string& dest) {
  pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);  // not through stdio: its buffer is the test's
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(BRAVELLO_PROGRAM, BRAVELLO_PROGRAM, "backup", club.c_str(), dest.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The hidden staging directories in `dir`.
int Staging(const std::string& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(".bravello-new-")) ++n;
  }
  return n;
}

struct Club {
  TempDir dir;
  Club() {
    WriteDefaultSettings(dir);
    // Some 3.7 MB of golfers, so that the copy takes a while.
    std::vector<GolferRecord> golfers;
    for (int i = 1; i <= 20000; ++i) {
      golfers.push_back(MakeGolfer("G" + std::to_string(i), "LAST", "FIRST", i % 30000));
    }
    WriteGolfers(dir, golfers);
  }
};

TEST(BackupSignals, AnEndingSignalLeavesTheWholeCopyOrNothing) {
  Club club;
  TempTree tree;
  fs::create_directory(tree.Path("copies"));
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_GT(::waitpid(StartBackup(club.dir.Path(), tree.Path("copies/whole")), &status, 0), 0);
  ASSERT_EQ(status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  const std::string golfers = club.dir.Read("ITEM.001");
  ASSERT_EQ(tree.Read("copies/whole/ITEM.001"), golfers);
  const auto files =
      std::distance(fs::directory_iterator(tree.Path("copies/whole")), fs::directory_iterator());

  std::mt19937 random(std::random_device{}());
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  constexpr int kRuns = 45;
  int interrupted = 0;
  for (int run = 0; run < kRuns; ++run) {
    const int signo = signals[run % 3];
    const std::string dest = tree.Path("copies/run" + std::to_string(run));
    pid_t pid = StartBackup(club.dir.Path(), dest);
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, whole)(random)));
    ::kill(pid, signo);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(signo));
    // Ended by the signal: nothing, or a copy finished just before the signal came as it left.
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signo);
      ++interrupted;
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    if (!WIFSIGNALED(status) || fs::exists(dest)) {
      EXPECT_EQ(tree.Read("copies/run" + std::to_string(run) + "/ITEM.001"), golfers);
      EXPECT_EQ(std::distance(fs::directory_iterator(dest), fs::directory_iterator()), files);
    }
    EXPECT_EQ(Staging(tree.Path("copies")), 0);
  }
  std::printf("%d backups, %d of them ended by a signal, none left anything behind\n", kRuns,
              interrupted);
  EXPECT_GT(interrupted, 0);

  // SIGKILL: whatever is left goes with the next backup.
  for (int run = 0; run < 10; ++run) {
    pid_t pid = StartBackup(club.dir.Path(), tree.Path("copies"));
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, whole)(random)));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  }
  // What they left, aged past the grace given to a staging directory just made.
  for (const auto& e : fs::directory_iterator(tree.Path("copies"))) {
    if (e.path().filename().string().starts_with(".bravello-new-")) {
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    }
  }
  ASSERT_GT(::waitpid(StartBackup(club.dir.Path(), tree.Path("copies")), &status, 0), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Staging(tree.Path("copies")), 0);
}

}  // namespace
}  // namespace bravello::test
