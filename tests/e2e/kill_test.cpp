// The real MARDEK and PELWIN in a pseudo-terminal, sent SIGKILL, SIGHUP or SIGTERM at a random
// moment of an add, a change, a correction, a mark and a purge. Afterwards, once the manager's
// module has started again (its start-up completes a purge that was cut off), the golfer file
// holds exactly the records from before or after the operation, ITEM.099 likewise, and
// `bravello check` finds nothing wrong; SIGHUP and SIGTERM leave the terminal as it was.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;
const std::string kPgDn = "\x1b[6~";

// Runs of each operation: with the five operations and the player's change, 216.
constexpr int kRunsEach = 36;

void MakeClub(const TempDir& dir) {
  WriteDefaultSettings(dir);
  GolferRecord ace = MakeGolfer("ACE", "PALMER", "ARNOLD", 1);
  ace.totalScores = 2;
  ace.scores[1] = 85;
  ace.ratings[1] = 71.5F;
  ace.scores[2] = 90;
  ace.ratings[2] = 70.0F;
  std::vector<GolferRecord> golfers = {MakeGolfer("BOB", "HOPE", "BOB", 2), ace};
  for (int i = 0; i < 12; ++i) {
    GolferRecord g = MakeGolfer("G" + std::to_string(10 + i), "LAST", "FIRST", 3 + i);
    if (i % 3 == 0) g.deleteMark = '*';
    golfers.push_back(g);
  }
  WriteGolfers(dir, golfers);
  dir.Write("ITEM.099", "");
  WriteCourses(dir, {MakeCourse("AUG", "AUGUSTA", {70.1F, 71.2F, 72.3F, 73.4F, 74.5F, 75.6F})});
}

struct Operation {
  friend void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }
  const char* name;
  const char* program;
  std::string keys;     // from the main menu through the operation's end
  const char* endRow;   // a text that shows when the operation is over
};

std::vector<Operation> Operations() {
  return {
      {"add", "MARDEK", "caaDAN\rDOE\rDAVE\ry ", "M A I N   M E N U"},
      {"change", "MARDEK", "ccACE\rA\r90\r70\rn\rS", "M A I N   M E N U"},
      {"correction", "MARDEK", "crACE\rS1\r80\r\rS", "M A I N   M E N U"},
      {"mark", "MARDEK", "cb" + kPgDn + "m\x1b", "M A I N   M E N U"},
      {"purge", "MARDEK", "cdd ", "M A I N   M E N U"},
      {"player's change", "PELWIN", "RCACE\rA\r90\r70\rn\rS\x1b", "M A I N   M E N U"},
  };
}

struct Files {
  std::string golfers, removed;
  bool operator==(const Files&) const = default;
};
Files Read(const TempDir& dir) { return {dir.Read("ITEM.001"), dir.Read("ITEM.099")}; }

int Bravello(const std::string& args) {
  int status = std::system((kProgramDir + "/bravello " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program, lets its main menu show, and sends the operation's keys; returns the
// session at the moment the last key was sent.
std::unique_ptr<PtySession> Start(const Operation& op, const TempDir& dir) {
  auto s = std::make_unique<PtySession>(kProgramDir + "/" + op.program, dir.Path(),
                                        std::vector<std::string>{"CUPS_SERVER=" + dir.File("none.sock")});
  EXPECT_TRUE(s->WaitForRow(2, "M A I N   M E N U")) << s->Screen();
  s->Send(op.keys);
  return s;
}

// The operation run to its end without a signal: the files after it and how long it took.
std::pair<Files, double> RunWhole(const Operation& op) {
  TempDir dir;
  MakeClub(dir);
  const Files before = Read(dir);
  auto s = Start(op, dir);
  auto began = std::chrono::steady_clock::now();
  bool over = s->WaitFor([&] {
    return !(Read(dir) == before) && s->Row(2).find(op.endRow) != std::string::npos;
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_TRUE(over) << s->Screen();
  s->Send("\x1b[12~");  // F2, and a key for the shutdown screen
  s->Type(" ");
  EXPECT_TRUE(s->WaitExit());
  return {Read(dir), seconds};
}

class KilledAtRandom : public testing::TestWithParam<Operation> {};

TEST_P(KilledAtRandom, LeavesTheFilesBeforeOrAfterAndACleanCheck) {
  const Operation& op = GetParam();
  std::mt19937 random(20261222);
  const int signals[] = {SIGKILL, SIGHUP, SIGTERM};
  int sawBefore = 0, sawAfter = 0;
  TempDir fresh;
  MakeClub(fresh);
  const Files before = Read(fresh);
  auto [after, seconds] = RunWhole(op);
  ASSERT_FALSE(after == before) << op.name << " changes nothing";
  std::uniform_real_distribution<double> moment(0, seconds);
  for (int k = 0; k < kRunsEach; ++k) {
    const int signo = signals[k % 3];
    const double at = moment(random);
    SCOPED_TRACE(std::string(op.name) + ", " + strsignal(signo) + " after " + std::to_string(at) + " s");
    TempDir dir;
    MakeClub(dir);
    {
      auto s = Start(op, dir);
      s->Drain(at);
      ::kill(s->Pid(), signo);
      std::optional<int> status = s->WaitExit();
      ASSERT_TRUE(status);
      if (signo != SIGKILL) {
        EXPECT_TRUE(s->Sane());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + signo) << *status;
      }
    }
    // The next start of the manager's module completes or undoes a purge cut off.
    {
      PtySession again(kProgramDir + "/MARDEK", dir.Path());
      ASSERT_TRUE(again.WaitForRow(2, "M A I N   M E N U")) << again.Screen();
      again.Send("\x1b[12~");
      again.Type(" ");
      ASSERT_TRUE(again.WaitExit());
    }
    Files now = Read(dir);
    EXPECT_TRUE(now == before || now == after) << "golfer file of " << now.golfers.size() << " bytes";
    sawBefore += now == before;
    sawAfter += now == after;
    EXPECT_EQ(Bravello("check " + dir.Path()), 0);
    if (testing::Test::HasFailure()) return;
  }
  std::printf("%s: %d runs killed at random: %d left the files as before, %d as after\n", op.name, kRunsEach,
              sawBefore, sawAfter);
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, KilledAtRandom, testing::ValuesIn(Operations()),
                         [](const testing::TestParamInfo<Operation>& param) {
                           std::string name;
                           for (char c : std::string(param.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace bravello::test
