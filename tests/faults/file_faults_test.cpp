// File faults at every file operation of start-up, the main menus and each operation that
// writes the club's files: the error screen shows the fault's number, the module goes on as
// the error trap says, and every club file is byte for byte as before or as after.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "fault_sweep.h"
#include "harness/club.h"
#include "platform/keys.h"

namespace bravello::test {
namespace {

const std::vector<KeyEvent> kShutdown = {ExtKey(scan::kF2), Key(' ')};

std::vector<Scenario> Scenarios() {
  const Profile* manager = &kMardek;
  const Profile* player = &kPelwin;
  return {
      {"ManagerStartUp", manager, kShutdown},
      {"ManagerAdd", manager, Keys("caaDAN\rDOE\rDAVE\ry ") + kShutdown},
      {"ManagerChange", manager, Keys("ccACE\rA\r90\r70\rn\rS") + kShutdown},
      {"ManagerCorrect", manager, Keys("crACE\rS1\r80\r\rS") + kShutdown},
      {"ManagerMark", manager, Keys("cbm") + std::vector<KeyEvent>{Key(27)} + kShutdown},
      {"ManagerPurge", manager, Keys("cdd ") + kShutdown},
      {"PlayerStartUp", player, kShutdown},
      {"PlayerRegister", player,
       Keys("NAEVE\rEVANS\rEVA\ry ") + std::vector<KeyEvent>{Key(27)} + kShutdown},
      {"PlayerScores", player,
       Keys("RCACE\rA\r90\r70\rn\rS") + std::vector<KeyEvent>{Key(27)} + kShutdown},
  };
}

struct Injected {
  int errnoValue;
  bool partialWrite;  // a write lets half its bytes through first
};
constexpr Injected kFaults[] = {{ENOSPC, false}, {ENOSPC, true}, {EIO, false}, {EACCES, false}};

std::string Where(const Fault& f, const RunResult& r) {
  return "operation " + std::to_string(f.at) + " (" + r.failed + ") failing with errno " +
         std::to_string(f.errnoValue) + (f.writtenFirst ? ", half written" : "");
}

// Every file is as before or as after, and no file is there that neither state has.
void ExpectBeforeOrAfter(const ClubFiles& files, const ClubFiles& before, const ClubFiles& after) {
  for (const auto& [name, bytes] : files) {
    auto b = before.find(name);
    auto a = after.find(name);
    EXPECT_TRUE((b != before.end() && b->second == bytes) ||
                (a != after.end() && a->second == bytes))
        << name << " is neither as before nor as after (" << bytes.size() << " bytes)";
  }
  for (const auto& [name, bytes] : before) {
    EXPECT_TRUE(files.count(name) != 0 || after.count(name) == 0) << name << " is gone";
  }
}

// A journal that cannot be written: its message instead of the error screen, the change made,
// and the journal as it was or with whole lines of the change.
void ExpectJournalFailureStopsNothing(const RunResult& r, const RunResult& clean) {
  EXPECT_TRUE(r.errorLine.empty()) << r.errorLine;
  EXPECT_NE(r.messageLine.find("The journal ITEM.005 cannot be written !"), std::string::npos)
      << r.messageLine << "\n"
      << r.screen;
  for (const auto& [name, bytes] : clean.files) {
    if (name == "ITEM.005") continue;
    EXPECT_TRUE(r.files.count(name) == 1 && r.files.at(name) == bytes) << name << " differs";
  }
  auto journal = r.files.find("ITEM.005");
  if (journal == r.files.end()) return;
  const std::string& whole = clean.files.at("ITEM.005");
  EXPECT_TRUE(whole.starts_with(journal->second) &&
              (journal->second.empty() || journal->second.back() == '\n'))
      << "ITEM.005 holds " << journal->second.size() << " bytes of " << whole.size();
}

class FileFaults : public testing::TestWithParam<Scenario> {};

TEST_P(FileFaults, EveryFailingOperationShowsItsErrorAndKeepsEachFileBeforeOrAfter) {
  const Scenario& scenario = GetParam();
  TempDir empty;
  MakeFaultClub(empty);
  const ClubFiles before = Snapshot(empty);
  const RunResult clean = RunWithFault(scenario, Fault{});
  ASSERT_TRUE(clean.scriptDone) << "the scenario does not run through:\n" << clean.screen;
  ASSERT_TRUE(clean.errorLine.empty()) << clean.errorLine;
  if (scenario.name.find("StartUp") == std::string::npos) {
    ASSERT_FALSE(clean.files == before) << "the scenario writes nothing";
  }
  ASSERT_GT(clean.operations, 3);

  int runs = 0;
  for (int at = 1; at <= clean.operations; ++at) {
    for (const Injected& injected : kFaults) {
      Fault fault{at, injected.errnoValue, std::nullopt};
      if (injected.partialWrite) fault.writtenFirst = kGolferRecordSize / 2;
      RunResult r = RunWithFault(scenario, fault);
      if (injected.partialWrite && r.failed.rfind("write", 0) != 0) continue;  // not a write
      ++runs;
      SCOPED_TRACE(Where(fault, r));
      ASSERT_FALSE(r.failed.empty()) << "the fault was never reached";
      if (InJournal(r)) {
        ExpectJournalFailureStopsNothing(r, clean);
        if (testing::Test::HasFailure()) return;
        continue;
      }
      const std::string number = "error #:  " + std::to_string(MappedError(injected.errnoValue));
      EXPECT_NE(r.errorLine.find(number), std::string::npos)
          << "error line: " << r.errorLine << "\nlast screen:\n"
          << r.screen;
      if (scenario.program == &kMardek) {
        EXPECT_NE(r.afterError.find(kMainMenuTitle), std::string::npos) << r.screen;
      } else {
        ASSERT_FALSE(r.started.empty()) << r.screen;
        EXPECT_NE(r.started.back().find("/MARDEK"), std::string::npos) << r.started.back();
      }
      ExpectBeforeOrAfter(r.files, before, clean.files);
      if (testing::Test::HasFailure()) return;  // one report per scenario is enough
    }
  }
  EXPECT_GT(runs, clean.operations);
  std::printf("%s: %d file operations, %d runs with one failing\n", scenario.name.c_str(),
              clean.operations, runs);
}

INSTANTIATE_TEST_SUITE_P(Operations, FileFaults, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace bravello::test
