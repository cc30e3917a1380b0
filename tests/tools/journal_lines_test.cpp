// The journal after each operation that changes a club file, through the programs that make it
// (the modules and helpers on the headless machine, the bravello command in-process): one table
// of operations and the lines they append.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/journal.h"
#include "data/journal_events.h"
#include "harness/club.h"
#include "harness/file_faults.h"
#include "manager/main_menu.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/posix_filesystem.h"
#include "platform/wall_clock.h"
#include "player/main_menu.h"
#include "tool_bench.h"
#include "tool_fixture.h"
#include "tools/talben/course_module.h"
#include "tools/veskal/settings_editor.h"

namespace bravello::test {
namespace {

// A program of the suite run over the club with the keys, then F2 (or Esc for the helpers).
void RunProgram(const TempDir& dir, const Profile& profile, const std::string& keys) {
  Program p(profile, dir);
  p.machine.Type(keys);
  if (&profile == &kMardek || &profile == &kPelwin) {
    p.machine.Ext(scan::kF2).Press(Key(' '));
  }
  if (&profile == &kMardek) {
    p.Run(ManagerMainMenu);
  } else if (&profile == &kPelwin) {
    p.Run(PlayerMainMenu);
  } else if (&profile == &kVeskal) {
    p.machine.Esc();
    p.Run(SettingsEditorMenu);
  } else {
    p.machine.Esc();
    p.Run(CourseModuleMenu);
  }
  EXPECT_FALSE(p.exhausted) << p.exhaustedWhy << "\n" << p.Dump();
}

void Command(const std::vector<std::string>& args, const std::string& input = "") {
  CommandRun run = Bravello(args, input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("journal"), std::string::npos) << run.err;
}

struct Operation {
  std::string name;
  std::function<void(const TempDir&)> run;
  // Each line the operation appends, from the program's column on. Handicaps are the singles
  // the rule gives, in their shortest exact form (10 x 0.96 is 9.599999).
  std::vector<std::string> lines;
};
void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

std::vector<Operation> Operations() {
  auto program = [](const Profile& profile, std::string keys) {
    return [&profile, keys](const TempDir& dir) { RunProgram(dir, profile, keys); };
  };
  const std::string csv =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,"
      "totalScores,handicap,lastScore,lastRating" +
      [] {
        std::string cols;
        for (int i = 1; i <= 20; ++i) {
          cols += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
        }
        return cols;
      }() +
      "\n1,DOT,M\u00dcLLER,DOROTH\u00c9E,03-04-2025,12,A, ,1,9.6,80,70,80,70" +
      [] {
        std::string cols;
        for (int i = 2; i <= 20; ++i) cols += ",0,0";
        return cols;
      }() +
      "\n";
  return {
      {"ManagerAdd",
       program(kMardek, "caaDAN\rDOE\rDAVE\ry "),
       {"MARDEK\t-\tadd\t4\tDOE\tDAVE\t\t\t\t\t12-22-2026\t\t0"}},
      {"ManagerScores",
       program(kMardek, "ccACE\rA\r90\r70\ry80\r70.5\rn\rS"),
       {"MARDEK\t-\tscore\t1\tPALMER\tARNOLD\t\t90\t70\t\t\t13.44\t13.44",
        "MARDEK\t-\tscore\t1\tPALMER\tARNOLD\t\t80\t70.5\t\t\t13.44\t9.599999"}},
      {"ManagerNamesDateAndPassword",
       program(kMardek, "ccACE\rL\rPALMERS\rF\rARNIE\rD\r01-02-2003\rP\rACES\r\rS"),
       {"MARDEK\t-\tpassword\t1\tPALMERS\tARNIE\t\t\t\t\t\t\t",
        "MARDEK\t-\tlast-name\t1\tPALMERS\tARNIE\t\t\t\tPALMER\tPALMERS\t\t",
        "MARDEK\t-\tfirst-name\t1\tPALMERS\tARNIE\t\t\t\tARNOLD\tARNIE\t\t",
        "MARDEK\t-\tstart-date\t1\tPALMERS\tARNIE\t\t\t\t01-15-2026\t01-02-2003\t\t"}},
      {"ManagerScoreCorrection",
       program(kMardek, "crACE\rS1\r80\r\rS"),
       {"MARDEK\t-\tscore-correction\t1\tPALMER\tARNOLD\t1\t80\t71.5\t85\t80\t13.44\t7.68"}},
      {"ManagerBothCorrections",
       program(kMardek, "crACE\rC1\r80\r\r1\r75\r\rS"),
       {"MARDEK\t-\tscore-correction\t1\tPALMER\tARNOLD\t1\t80\t71.5\t85\t80\t13.44\t7.68",
        "MARDEK\t-\trating-correction\t1\tPALMER\tARNOLD\t1\t80\t75\t71.5\t75\t7.68\t4.7999997"}},
      {"ManagerMarkAndUnmark",
       program(kMardek, "cvCAT\rmCAT\ru"),
       {"MARDEK\t-\tmark\t3\tSTEVENS\tCAT\t\t\t\t\t\t\t",
        "MARDEK\t-\tunmark\t3\tSTEVENS\tCAT\t\t\t\t\t\t\t"}},
      {"ManagerPurge",
       program(kMardek, "cdd "),
       {"MARDEK\t-\tpurge\t2\tHOPE\tBOB\t\t\t\t3\t2\t\t"}},
      {"PlayerRegister",
       program(kPelwin, "NAEVE\rEVANS\rEVA\ry \x1b"),
       {"PELWIN\t-\tadd\t4\tEVANS\tEVA\t\t\t\t\t12-22-2026\t\t0"}},
      {"PlayerScores",
       program(kPelwin, "RCACE\rA\r90\r70\rn\rS\x1b"),
       {"PELWIN\t-\tscore\t1\tPALMER\tARNOLD\t\t90\t70\t\t\t13.44\t13.44"}},
      {"VeskalSettings",
       program(kVeskal, "cPine Ridge\rkks\r"),
       {"VESKAL\t-\tsettings\t\t\t\tclubName\t\t\tThe Bravello\tPine Ridge\t\t",
        "VESKAL\t-\tsettings\t\t\t\thotKeyLetter\t\t\tG\tK\t\t"}},
      {"VeskalManagerPassword",
       program(kVeskal, "pFore\rFore\r"),
       {"VESKAL\t-\tmanager-password-set\t\t\t\t\t\t\t\t\t\t"}},
      {"TalbenAdd",
       program(kTalben, "aoak\rOak Hill\r72.5\r70\r0\r35.1\r44\r64\r\r"),
       {"TALBEN\t-\tcourse-add\t\t\t\tOAK\t\t\t\tOak Hill: 72.5 70 0 35.1 44 64\t\t"}},
      {"BravelloSettings",
       [](const TempDir& dir) {
         Command({"settings", dir.Path(), "holesPerRound=9"});
       },
       {"bravello\t-\tsettings\t\t\t\tholesPerRound\t\t\t18\t9\t\t"}},
      {"BravelloManagerPassword",
       [](const TempDir& dir) {
         Command({"settings", dir.Path(), "--manager-password"}, "Fore\n");
         Command({"settings", dir.Path(), "--manager-password"}, "\n");
       },
       {"bravello\t-\tmanager-password-set\t\t\t\t\t\t\t\t\t\t",
        "bravello\t-\tmanager-password-removed\t\t\t\t\t\t\t\t\t\t"}},
      {"BravelloCourses",
       [](const TempDir& dir) {
         Command(
             {"courses", dir.Path(), "add", "DUN", "Dunholt", "71.2", "70.4", "0", "0", "0", "0"});
         Command({"courses", dir.Path(), "remove", "PINE"});
       },
       {"bravello\t-\tcourse-add\t\t\t\tDUN\t\t\t\tDunholt: 71.2 70.4 0 0 0 0\t\t",
        "bravello\t-\tcourse-remove\t\t\t\tPINE\t\t\tPINEHURST: 68.8 69 69.2 69.4 69.6 "
        "69.8\t\t\t"}},
      {"BravelloImport",
       [csv](const TempDir& dir) {
         dir.Write("new.csv", csv);
         Command({"golfers", dir.Path(), "import", dir.File("new.csv")});
       },
       // The line's "9.6" agrees with its round, whose handicap by the rule is the single
       // 9.5999994: that one is stored.
       {"bravello\t-\timport\t12\tM\u00dcLLER\tDOROTH\u00c9E\t\t\t\t\t03-04-2025\t\t9.599999"}},
  };
}

class JournalLines : public testing::TestWithParam<Operation> {};

TEST_P(JournalLines, EachOperationAppendsItsLinesAfterItsChange) {
  const Operation& op = GetParam();
  TempDir dir;
  MakeFaultClub(dir);
  op.run(dir);
  const std::string bytes = dir.Read("ITEM.005");
  ASSERT_TRUE(bytes.starts_with(JournalHeaderLine())) << bytes;
  JournalContents journal = ParseJournal(bytes);
  EXPECT_TRUE(journal.unreadableLines.empty());
  EXPECT_FALSE(journal.unfinishedLastLine);
  std::vector<std::string> lines;
  std::string_view rest = std::string_view(bytes).substr(JournalHeaderLine().size());
  while (!rest.empty()) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(line.size() + 1);
    ASSERT_GT(line.size(), 26U);
    EXPECT_TRUE(ParseJournalTime(line.substr(0, 25))) << line;
    lines.emplace_back(line.substr(26));
  }
  EXPECT_EQ(lines, op.lines);
  EXPECT_EQ(journal.entries.size(), op.lines.size());
  // Never a password: neither ACE's (plain or stored) nor the manager's.
  for (const char* secret : {"ACES", "Fore", "$y$"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, JournalLines, testing::ValuesIn(Operations()),
                         [](const testing::TestParamInfo<Operation>& param) {
                           return param.param.name;
                         });

// A journal that cannot be written (here a directory stands in its place): the mark and the
// unmark stand, the first failure of the run shows message 11, the second nothing, and check
// names the journal.
TEST(JournalFailure, TheChangeStandsAndTheMessageShowsOnceARun) {
  TempDir dir;
  MakeFaultClub(dir);
  std::filesystem::create_directory(dir.File("ITEM.005"));
  Program p(kMardek, dir);
  std::string message;
  std::string afterMark;
  std::string afterUnmark;
  bool markedMeanwhile = false;
  // The key ends the message box after one more playing of its tune; then the mark's note.
  p.machine.Type("cvCAT\rm").Then([&] { message = p.Row(18); }).Press(Key(' '));
  p.machine.Idle(0.5).Then([&] {
    afterMark = p.Row(19);
    markedMeanwhile = ReadGolfers(dir)[2].deleteMark == '*';
  });
  p.machine.Type("CAT\ru").Then([&] { afterUnmark = p.Row(19); });
  p.machine.Ext(scan::kF2).Press(Key(' '));
  p.Run(ManagerMainMenu);
  EXPECT_FALSE(p.exhausted) << p.exhaustedWhy;
  EXPECT_TRUE(Shows(message, " The journal ITEM.005 cannot be written !")) << message;
  EXPECT_TRUE(Shows(afterMark, "Record is now  MARKED  for deletion !")) << afterMark;
  EXPECT_TRUE(markedMeanwhile);
  EXPECT_TRUE(Shows(afterUnmark, "Record is now  UNMARKED  from deletion !")) << afterUnmark;
  EXPECT_EQ(ReadGolfers(dir)[2].deleteMark, ' ');

  CommandRun check = Bravello({"check", dir.Path()});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(Shows(check.out, "ITEM.005: is a directory, not a file")) << check.out;
}

TEST(JournalFailure, BravelloWarnsAndTheChangeStands) {
  TempDir dir;
  MakeFaultClub(dir);
  std::filesystem::create_directory(dir.File("ITEM.005"));
  CommandRun run = Bravello({"courses", dir.Path(), "remove", "PINE"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "bravello: warning: the change is made, but the journal " +
                         std::filesystem::canonical(dir.Path()).string() +
                         "/ITEM.005 cannot be written (Path/File access error): the change has "
                         "no line there\n");
  CommandRun listed = Bravello({"courses", dir.Path()});
  EXPECT_FALSE(Shows(listed.out, "PINE")) << listed.out;
}

// Check reads the journal: lines of another form, an unfinished last line, and a club file
// changed after the last line (here by hand, as a change whose line could not be written).
TEST(JournalCheck, NamesWhatIsWrongWithTheJournal) {
  TempDir dir;
  MakeFaultClub(dir);
  Command({"settings", dir.Path(), "holesPerRound=9"});
  EXPECT_EQ(Bravello({"check", dir.Path()}).out,
            "ITEM.004: warning: no manager's password is set: anybody at the club's terminal "
            "reaches the manager's module with the hot key; bravello settings DIR "
            "--manager-password sets one\n" +
                dir.Path() + ": no problems found.\n");

  dir.Write("ITEM.005", dir.Read("ITEM.005") + "not a line\n2026-12-22T10:");
  struct stat journal {};
  ASSERT_EQ(::stat(dir.File("ITEM.005").c_str(), &journal), 0);
  struct timespec later[2] = {{0, UTIME_OMIT}, journal.st_mtim};
  later[1].tv_sec += 1;
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("ITEM.001").c_str(), later, 0), 0);
  CommandRun check = Bravello({"check", dir.Path()});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(Shows(check.out, "ITEM.005: 1 line is not a journal line (line 3)")) << check.out;
  EXPECT_TRUE(Shows(check.out, "ITEM.005: warning: ends in an unfinished line")) << check.out;
  EXPECT_TRUE(Shows(check.out, "ITEM.005: warning: ITEM.001 was changed after the journal's"))
      << check.out;
  EXPECT_FALSE(Shows(check.out, "ITEM.003 was changed")) << check.out;
}

// A change whose line a full disk kept out: the append wrote half its line and cut it back,
// which moved the journal's time past the change; check still names the change.
TEST(JournalCheck, NamesAChangeWhoseLineAFailedAppendKeptOut) {
  TempDir dir;
  MakeFaultClub(dir);
  JournalledAgo(dir, 60);
  SetModifiedAgo(dir.File("ITEM.001"), 30);  // a mark, say, half a minute ago
  const std::string journal = dir.Read("ITEM.005");
  PosixFileSystem files(dir.Path());
  for (int errnoValue : {ENOSPC, EIO}) {
    FaultyFileSystem faulty(files, Fault{3, errnoValue, 20});  // open, read, write
    JournalEntry mark = ClubEntry(JournalEvent::kMark);
    mark.card = 3;
    EXPECT_THROW(AppendJournal(faulty, MakeJournalStamp(SystemLocalNow(), "MARDEK", "-"), {mark}),
                 RunTimeError);
    EXPECT_EQ(faulty.Failed(), "write ITEM.005");
    EXPECT_EQ(dir.Read("ITEM.005"), journal);
    CommandRun check = Bravello({"check", dir.Path()});
    EXPECT_TRUE(Shows(check.out, "ITEM.005: warning: ITEM.001 was changed after the journal's"))
        << check.out;
    EXPECT_FALSE(Shows(check.out, "ITEM.002 was changed")) << check.out;
  }
}

}  // namespace
}  // namespace bravello::test
