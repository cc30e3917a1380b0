// Real file-system faults: a club directory or files without the rights the programs need,
// a read-only file system and a full one. Each runs in a child process, which becomes an
// unprivileged user (root passes every permission check) or mounts a small tmpfs in a mount
// namespace of its own; where the machine allows neither, the test is skipped and says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "fault_sweep.h"
#include "harness/club.h"
#include "in_child.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

// What a run of a module shows and leaves.
struct Seen {
  std::vector<std::string> errorRows;  // row 10 at each check
  std::string afterError;              // row 2 after the last error screen ended
  std::vector<std::string> started;
  bool endedByItself = false;  // by F2 or a hand-over, the script used up
};

// Failures of a child, as text.
class Report {
 public:
  void Expect(bool ok, const std::string& what) {
    if (!ok) out_ << what << "\n";
  }
  [[nodiscard]] std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

std::string ErrorOn(const std::string& row) {
  std::size_t at = row.find("error #:");
  return at == std::string::npos ? "(no error screen: " + row + ")" : row.substr(at, 12);
}

// Runs the module over the directory with these keys, then ends an error screen with a key,
// reads the next screen, and presses F2 and a key.
Seen RunModule(const Profile& program, const TempDir& dir, const std::string& keys,
               int errorScreens) {
  Seen seen;
  Program p(program, dir);
  p.machine.Type(keys).Idle(60);
  for (int i = 0; i < errorScreens; ++i) {
    p.machine.Then([&] { seen.errorRows.push_back(p.Row(10)); }).Press(Key(' ')).Idle(2);
  }
  p.machine.Then([&] { seen.afterError = p.Row(2); });
  p.machine.Press(ExtKey(scan::kF2)).Press(Key(' '));
  ProgramOutcome out =
      p.Run(&program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
  seen.started = p.machine.started;
  seen.endedByItself = !p.exhausted && out.status == 0;
  return seen;
}

std::string Unchanged(const TempDir& dir, const ClubFiles& before) {
  ClubFiles now = Snapshot(dir);
  std::string out;
  for (const auto& [name, bytes] : before) {
    auto it = now.find(name);
    if (it == now.end())
      out += name + " is gone\n";
    else if (it->second != bytes)
      out += name + " changed\n";
  }
  for (const auto& [name, bytes] : now) {
    if (before.count(name) == 0) out += name + " is new\n";
  }
  return out;
}

// Fills the disk of the directory with a file FILLER, a page at a time; true when it is full.
bool FillDisk(const TempDir& dir) {
  int filler = ::open(dir.File("FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
  std::string page(4096, 'x');
  while (::write(filler, page.data(), page.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(filler);
  return full;
}

void Check(const ChildOutcome& outcome) {
  if (outcome.skipped) GTEST_SKIP() << outcome.text;
  EXPECT_EQ(outcome.text, "");
}

// A club directory that its user may read but not write: every open of a record file for
// writing fails with 70. The manager's module shows it at start-up and again at each entry of
// its main menu, until F2; the player's module hands over to the manager's.
TEST(RealFiles, ReadOnlyClubDirectory) {
  for (const Profile* program : {&kMardek, &kPelwin}) {
    TempDir dir;
    MakeFaultClub(dir);
    Check(InChild([&] {
      BecomeUnprivileged(dir.Path());
      ClubFiles before = Snapshot(dir);
      for (const auto& [name, bytes] : before) ::chmod(dir.File(name).c_str(), 0444);
      ::chmod(dir.Path().c_str(), 0555);
      Report r;
      r.Expect(::access(dir.File("ITEM.001").c_str(), W_OK) != 0, "the user may still write");
      bool manager = program == &kMardek;
      Seen seen = RunModule(*program, dir, "", manager ? 2 : 1);
      for (const std::string& row : seen.errorRows)
        r.Expect(ErrorOn(row) == "error #:  70", ErrorOn(row));
      if (manager) {
        r.Expect(seen.endedByItself, "F2 did not end the manager's module");
      } else {
        r.Expect(seen.started.size() == 1 && seen.started[0].ends_with("/MARDEK"),
                 "MARDEK was not started");
      }
      ::chmod(dir.Path().c_str(), 0755);
      return r.Text() + Unchanged(dir, before);
    }));
  }
}

// One club file without the rights the modules need: error 70 where it is opened, the
// manager's module going on to its main menu, no file changed.
TEST(RealFiles, AFileWithoutPermission) {
  struct Case {
    const char* file;
    mode_t mode;
    const char* keys;    // after start-up
    bool mainMenuAfter;  // the main menu shows after the error screen
  } cases[] = {
      {"ITEM.003", 0000, "", true},   // settings: start-up only
      {"ITEM.099", 0444, "", true},   // opened for writing at start-up only
      {"ITEM.001", 0444, "", false},  // every entry of the main menu opens it
      {"ITEM.001", 0200, "", false}, {"ITEM.002", 0000, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(c.mode));
    TempDir dir;
    MakeFaultClub(dir);
    Check(InChild([&] {
      BecomeUnprivileged(dir.Path());
      ClubFiles before = Snapshot(dir);
      ::chmod(dir.File(c.file).c_str(), c.mode);
      Report r;
      Seen seen = RunModule(kMardek, dir, c.keys, 1);
      r.Expect(seen.errorRows.size() == 1 && ErrorOn(seen.errorRows[0]) == "error #:  70",
               seen.errorRows.empty() ? "no error screen" : ErrorOn(seen.errorRows[0]));
      bool mainMenu = seen.afterError.find(kMainMenuTitle) != std::string::npos;
      r.Expect(mainMenu == c.mainMenuAfter, "after the error screen: " + seen.afterError);
      r.Expect(seen.endedByItself, "F2 did not end the module");
      ::chmod(dir.File(c.file).c_str(), 0644);
      return r.Text() + Unchanged(dir, before);
    }));
  }
}

// A read-only file system: 70 (EROFS), as for a read-only directory.
TEST(RealFiles, ReadOnlyFileSystem) {
  TempDir dir;
  Check(InChild([&] {
    MountSmallFileSystem(dir.Path(), 1 << 20);
    MakeFaultClub(dir);
    ClubFiles before = Snapshot(dir);
    RemountReadOnly(dir.Path());
    Report r;
    Seen seen = RunModule(kMardek, dir, "", 2);
    for (const std::string& row : seen.errorRows)
      r.Expect(ErrorOn(row) == "error #:  70", ErrorOn(row));
    r.Expect(seen.endedByItself, "F2 did not end the manager's module");
    return r.Text() + Unchanged(dir, before);
  }));
}

// A full disk: the golfer file ends exactly where a page of the tmpfs ends less 4 bytes, so
// that a new record's first bytes still fit and the rest does not. The add, the purge and the
// player's registration show 61, and the golfer file is as before.
TEST(RealFiles, FullDisk) {
  struct Case {
    const char* name;
    const Profile& program;
    const char* keys;
  } cases[] = {
      {"add", kMardek, "caaDAN\rDOE\rDAVE\ry"},
      {"purge", kMardek, "cdd"},
      {"register", kPelwin, "NAEVE\rEVANS\rEVA\ry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Check(InChild([&] {
      MountSmallFileSystem(dir.Path(), 64 * 1024);
      MakeFaultClub(dir);
      std::vector<GolferRecord> golfers;
      for (int i = 1; i <= 22; ++i) {
        golfers.push_back(MakeGolfer("G" + std::to_string(100 + i), "LAST", "FIRST", i));
      }
      golfers[4].deleteMark = '*';
      WriteGolfers(dir, golfers);
      ClubFiles before = Snapshot(dir);
      Report r;
      r.Expect(before["ITEM.001"].size() == 4092, "the golfer file is not 4092 bytes");
      r.Expect(FillDisk(dir), "the disk did not fill up");
      before["FILLER"] = dir.Read("FILLER");

      Seen seen = RunModule(c.program, dir, c.keys, 1);
      r.Expect(seen.errorRows.size() == 1 && ErrorOn(seen.errorRows[0]) == "error #:  61",
               seen.errorRows.empty() ? "no error screen" : ErrorOn(seen.errorRows[0]));
      if (&c.program == &kMardek) {
        r.Expect(seen.afterError.find(kMainMenuTitle) != std::string::npos,
                 "after the error: " + seen.afterError);
      } else {
        r.Expect(!seen.started.empty() && seen.started.back().ends_with("/MARDEK"),
                 "MARDEK was not started");
      }
      ClubFiles now = Snapshot(dir);
      r.Expect(now["ITEM.001"] == before["ITEM.001"], "ITEM.001 is not as before");
      r.Expect(now.count("ITEM.010") == 0 && now.count("ITEM.050") == 0,
               "the purge's files were left");
      // The purge may have added the marked golfer to ITEM.099 before the disk was full; the
      // golfer file still holds it.
      GolferBytes marked = EncodeGolfer(golfers[4]);
      std::string removedAfter =
          before["ITEM.099"] +
          std::string(reinterpret_cast<const char*>(marked.data()), marked.size());
      r.Expect(now["ITEM.099"] == before["ITEM.099"] || now["ITEM.099"] == removedAfter,
               "ITEM.099 is neither");
      return r.Text();
    }));
  }
}

// A disk that fills up exactly before the journal's first line: a mark and a score entry are
// written over their records in place and stand; the journal cannot take its line, and
// message 11 says so instead of an error screen.
TEST(RealFiles, FullDiskBeforeTheJournal) {
  struct Case {
    const char* name;
    const Profile& program;
    const char* keys;
  } cases[] = {
      {"mark", kMardek, "cvACE\rm"},
      {"scores", kPelwin, "RCACE\rA\r90\r70\rn\rS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Check(InChild([&] {
      MountSmallFileSystem(dir.Path(), 64 * 1024);
      MakeFaultClub(dir);
      Report r;
      r.Expect(FillDisk(dir), "the disk did not fill up");
      const std::vector<GolferRecord> before = ReadGolfers(dir);

      Program p(c.program, dir);
      std::string message;
      p.machine.Type(c.keys).Then([&] { message = p.Row(18); }).Press(Key(' ')).Idle(2);
      p.machine.Press(Key(27)).Idle(2).Press(ExtKey(scan::kF2)).Press(Key(' '));
      p.Run(&c.program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
      r.Expect(message.find(" The journal ITEM.005 cannot be written !") != std::string::npos,
               "no journal message: " + message);
      const std::vector<GolferRecord> after = ReadGolfers(dir);
      r.Expect(after.size() == before.size(), "the golfer file changed its length");
      // ACE is record 2 of the fault club.
      if (&c.program == &kMardek) {
        r.Expect(after[1].deleteMark == '*', "the mark is not in the golfer file");
      } else {
        r.Expect(after[1].scores[1] == 90 && after[1].totalScores == 3,
                 "the round is not in the golfer file");
      }
      r.Expect(dir.Read("ITEM.005").empty(), "the journal holds something");
      return r.Text();
    }));
  }
}

// A full disk after the journal's last line (the journal ends where a page ends): a mark
// stands, its line does not fit, and the journal is left as it was; check still names the
// mark as a change that has no line.
TEST(RealFiles, FullDiskAfterTheJournalsLastLine) {
  TempDir dir;
  TempDir outside;
  Check(InChild([&] {
    MountSmallFileSystem(dir.Path(), 64 * 1024);
    MakeFaultClub(dir);
    JournalledAgo(dir, 60, 2 * 4096);
    const std::string journal = dir.Read("ITEM.005");
    Report r;
    r.Expect(journal.size() == 2 * 4096, "the journal is not two pages");
    r.Expect(FillDisk(dir), "the disk did not fill up");

    Program p(kMardek, dir);
    std::string message;
    p.machine.Type("cvACE\rm").Then([&] { message = p.Row(18); }).Press(Key(' ')).Idle(2);
    p.machine.Press(Key(27)).Idle(2).Press(ExtKey(scan::kF2)).Press(Key(' '));
    p.Run(MainMenu(ManagerMainMenu));
    r.Expect(message.find(" The journal ITEM.005 cannot be written !") != std::string::npos,
             "no journal message: " + message);
    r.Expect(ReadGolfers(dir)[1].deleteMark == '*', "the mark is not in the golfer file");
    r.Expect(dir.Read("ITEM.005") == journal, "the journal changed");
    const std::string command = std::string(BRAVELLO_PROGRAM) + " check " + dir.Path() + " >" +
                                outside.File("out") + " 2>&1";
    (void)std::system(command.c_str());
    r.Expect(outside.Read("out").find(
                 "ITEM.005: warning: ITEM.001 was changed after the journal's last line") !=
                 std::string::npos,
             "check said: " + outside.Read("out"));
    return r.Text();
  }));
}

// bravello's commands that write on a full disk: the import and a settings change are refused
// with a message, and the golfer file and the settings file stay as they were, without a new
// file left beside them.
TEST(RealFiles, BravelloOnAFullDisk) {
  TempDir dir;
  TempDir outside;
  std::string csv =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,"
      "totalScores,handicap,lastScore,lastRating";
  for (int i = 1; i <= 20; ++i) csv += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
  csv += "\n";
  for (int n = 1; n <= 40; ++n) {
    csv += std::to_string(n) + ",N" + std::to_string(100 + n) + ",LAST,FIRST,01-15-2026," +
           std::to_string(100 + n) + ",A, ,0,0,0,0";
    for (int i = 1; i <= 20; ++i) csv += ",0,0";
    csv += "\n";
  }
  outside.Write("golfers.csv", csv);
  Check(InChild([&] {
    MountSmallFileSystem(dir.Path(), 64 * 1024);
    MakeFaultClub(dir);
    FillDisk(dir);
    ClubFiles before = Snapshot(dir);
    Report r;
    auto bravello = [&](const std::string& args) {
      std::string command =
          std::string(BRAVELLO_PROGRAM) + " " + args + " >" + outside.File("out") + " 2>&1";
      int status = std::system(command.c_str());
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    int import = bravello("golfers " + dir.Path() + " import " + outside.File("golfers.csv"));
    r.Expect(import == 1,
             "the import ended with " + std::to_string(import) + ": " + outside.Read("out"));
    r.Expect(outside.Read("out").find("Disk full") != std::string::npos,
             "the import said: " + outside.Read("out"));
    int settings = bravello("settings " + dir.Path() + " clubName=Elsewhere");
    r.Expect(settings == 1, "the settings change ended with " + std::to_string(settings) + ": " +
                                outside.Read("out"));
    r.Expect(outside.Read("out").find("Disk full") != std::string::npos,
             "the settings change said: " + outside.Read("out"));
    return r.Text() + Unchanged(dir, before);
  }));
}

}  // namespace
}  // namespace bravello::test
