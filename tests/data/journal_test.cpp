// The journal ITEM.005: its lines, their reading, and appending to it over a real directory
// (unfinished lines, failing writes, several programs at once).
#include "data/journal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "harness/file_faults.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;

// Leaves time, program and terminal unset: AppendJournal gets them from its stamp, and the format
// test fills them in by hand.
JournalEntry Score(int card, std::string last, int score, float rating, float before, float after) {
  JournalEntry e;
  e.event = JournalEvent::kScore;
  e.card = card;
  e.lastName = std::move(last);
  e.firstName = "ARNOLD";
  e.score = score;
  e.rating = rating;
  e.handicapBefore = before;
  e.handicapAfter = after;
  return e;
}

const JournalStamp kStamp{"2026-12-22T10:30:00+01:00", "PELWIN", "pts/3"};

// Puts the three stamp columns before the rest and ends the line. A line has 14 columns, so a
// well-formed rest has 11, that is 10 tabs.
std::string Stamped(const std::string& rest) {
  return "2026-12-22T10:30:00+01:00\tPELWIN\tpts/3\t" + rest + "\n";
}

TEST(JournalLine, WritesEachColumnAndReadsItBack) {
  JournalEntry score = Score(4, "PALMER", 90, 70.5F, 13.44F, 19.2F);
  JournalEntry name;
  name.event = JournalEvent::kLastName;
  name.card = -3;
  name.lastName = "M\u00dcLLER";
  name.firstName = "J\u00d6RG";
  name.oldValue = "MULLER";
  name.newValue = "M\u00dcLLER";
  JournalEntry club;
  club.event = JournalEvent::kSettings;
  club.item = "clubName";
  club.oldValue = "The Bravello";
  club.newValue = "";
  struct Case {
    JournalEntry entry;
    std::string line;
  };
  // Columns that an event does not use stay empty but keep their tabs. Numbers are written without
  // padding, 70.5 and not 70.50, and must still read back as the same float, since the whole entry
  // is compared below.
  const Case cases[] = {
      {score, "score\t4\tPALMER\tARNOLD\t\t90\t70.5\t\t\t13.44\t19.2"},
      {name, "last-name\t-3\tM\u00dcLLER\tJ\u00d6RG\t\t\t\tMULLER\tM\u00dcLLER\t\t"},
      {club, "settings\t\t\t\tclubName\t\t\tThe Bravello\t\t\t"},
  };
  for (const Case& c : cases) {
    JournalEntry e = c.entry;
    e.time = kStamp.time;
    e.program = kStamp.program;
    e.terminal = kStamp.terminal;
    const std::string line = FormatJournalLine(e);
    EXPECT_EQ(line, Stamped(c.line));
    // The parser takes a line without its newline, so the last character is cut off first.
    std::optional<JournalEntry> back = ParseJournalLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(*back, e) << line;
  }
}

TEST(JournalLine, TabsControlCharactersAndBadUtf8NeverBreakTheColumns) {
  JournalEntry e;
  e.event = JournalEvent::kRestore;
  e.time = kStamp.time;
  e.program = "bravello";
  e.terminal = "-";
  // One value with everything that could upset a line: a tab, a newline, an escape character and a
  // byte that is not UTF-8.
  e.newValue = "/srv/a\tb\nc\x1b[2J\xff";
  const std::string line = FormatJournalLine(e);
  // 14 columns are parted by 13 tabs, and the one newline is the line's end. A tab or newline let
  // through from the value would make either count one too high.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 13);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  std::optional<JournalEntry> back = ParseJournalLine(line.substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  // The value does not come back as it was: control characters are replaced by the signs code page
  // 437 shows for them (9, 10 and 27 become U+25CB, U+25D9 and U+2190), and the bad byte by
  // U+FFFD.
  EXPECT_EQ(back->newValue, "/srv/a\u25cbb\u25d9c\u2190[2J\ufffd");
}

TEST(JournalLine, LinesOfAnotherFormAreNotEntries) {
  const std::string good = Stamped("mark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t");
  // The well-formed line must be accepted first; otherwise the refusals below could come from a
  // fault common to all the lines.
  ASSERT_TRUE(ParseJournalLine(good.substr(0, good.size() - 1)));
  // Apart from the empty line and the two with a wrong number of columns, each has 14 columns and
  // one bad field: a blank in place of the T, a month 13, an unknown event, a number with
  // something else in it, a name cut off inside a UTF-8 character, or an empty program.
  const std::string bad[] = {
      "",
      "2026-12-22T10:30:00+01:00\tPELWIN\tpts/3\tmark\t4\tPALMER\tARNOLD\t\t\t\t\t\t",  // 13
      Stamped("mark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t\t"),                               // 15
      "2026-12-22 10:30:00+01:00\tPELWIN\tpts/3\tmark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t",
      "2026-13-22T10:30:00+01:00\tPELWIN\tpts/3\tmark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t",
      Stamped("marked\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t"),
      Stamped("mark\t4x\tPALMER\tARNOLD\t\t\t\t\t\t\t"),
      Stamped("score\t4\tPALMER\tARNOLD\t\t9 0\t70\t\t\t\t"),
      Stamped("score\t4\tPALMER\tARNOLD\t\t90\t70.\x01\t\t\t\t"),
      Stamped("mark\t4\tPALMER\t\xc3\tARNOLD\t\t\t\t\t\t"),
      "2026-12-22T10:30:00+01:00\t\tpts/3\tmark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t",
  };
  for (const std::string& line : bad) {
    std::string_view l = line;
    // Only the lines made by Stamped end in a newline, and it must not be the reason for the
    // refusal.
    if (l.ends_with('\n')) l.remove_suffix(1);
    EXPECT_FALSE(ParseJournalLine(l)) << line;
  }
}

TEST(JournalTime, LocalTimeWithItsOffset) {
  struct Case {
    LocalDateTime t;
    const char* text;
  };
  // The last number is the offset in minutes: -330 is -05:30. The 999999 before it is dropped and
  // not rounded up, so 23:59:59 stays on the same day. That part is lost in the text, which is why
  // the times are compared as text on the way back.
  const Case cases[] = {
      {{2026, 12, 22, 10, 30, 5, 0, 60}, "2026-12-22T10:30:05+01:00"},
      {{2026, 7, 1, 0, 0, 0, 0, -330}, "2026-07-01T00:00:00-05:30"},
      {{1999, 1, 9, 23, 59, 59, 999999, 0}, "1999-01-09T23:59:59+00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JournalTime(c.t), c.text);
    std::optional<LocalDateTime> back = ParseJournalTime(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(JournalTime(*back), c.text);
    EXPECT_EQ(back->utcOffsetMinutes, c.t.utcOffsetMinutes);
  }
}

TEST(Journal, ReadsTheEntriesLeavingOutTheUnfinishedLastLine) {
  const std::string mark = Stamped("mark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t");
  const std::string unmark = Stamped("unmark\t4\tPALMER\tARNOLD\t\t\t\t\t\t\t");
  JournalContents c = ParseJournal(JournalHeaderLine() + mark + "a line of no form\n" + unmark +
                                   mark.substr(0, 40));
  ASSERT_TRUE(c.present);
  ASSERT_EQ(c.entries.size(), 2U);
  EXPECT_EQ(c.entries[0].event, JournalEvent::kMark);
  EXPECT_EQ(c.entries[1].event, JournalEvent::kUnmark);
  EXPECT_EQ(c.unreadableLines, std::vector<int>{3});
  EXPECT_TRUE(c.unfinishedLastLine);

  // A club without a journal is no error; the contents just say that it is not present.
  TempClub club;
  EXPECT_FALSE(ReadJournal(club.Files()).present);
}

TEST(JournalAppend, StartsWithTheHeaderAndCutsOffAnUnfinishedLine) {
  TempClub club;
  AppendJournal(club.Files(), kStamp, {Score(4, "PALMER", 90, 70, 0, 19.2F)});
  // A handicap of 0 is written as "0"; the empty columns before it are item, old and new, which a
  // score does not have.
  const std::string first = Stamped("score\t4\tPALMER\tARNOLD\t\t90\t70\t\t\t0\t19.2");
  EXPECT_EQ(club.Read("ITEM.005"), JournalHeaderLine() + first);
  EXPECT_EQ(JournalHeaderLine(),
            "time\tprogram\tterminal\tevent\tcard\tlastName\tfirstName\titem\tscore\trating\told"
            "\tnew\thandicapBefore\thandicapAfter\n");

  // A crash while appending left half a line: the next append cuts it off.
  club.Write("ITEM.005", club.Read("ITEM.005") + first.substr(0, 30));
  AppendJournal(club.Files(), kStamp, {Score(4, "PALMER", 80, 70, 19.2F, 9.6F)});
  const std::string second = Stamped("score\t4\tPALMER\tARNOLD\t\t80\t70\t\t\t19.2\t9.6");
  EXPECT_EQ(club.Read("ITEM.005"), JournalHeaderLine() + first + second);

  // A journal of nothing but half a line gets its header again.
  club.Write("ITEM.005", "time\tprog");
  AppendJournal(club.Files(), kStamp, {Score(4, "PALMER", 80, 70, 19.2F, 9.6F)});
  EXPECT_EQ(club.Read("ITEM.005"), JournalHeaderLine() + second);

  AppendJournal(club.Files(), kStamp, {});  // nothing to append: nothing written
  EXPECT_EQ(club.Read("ITEM.005"), JournalHeaderLine() + second);
}

TEST(JournalAppend, AWriteThatFailsHalfwayLeavesTheJournalAsItWas) {
  TempClub club;
  AppendJournal(club.Files(), kStamp, {Score(4, "PALMER", 90, 70, 0, 19.2F)});
  const std::string before = club.Read("ITEM.005");
  for (int errnoValue : {ENOSPC, EIO}) {
    // Open, read the last bytes, write (fails with half of it written).
    test::FaultyFileSystem faulty(club.Files(), test::Fault{3, errnoValue, 20});
    try {
      AppendJournal(faulty, kStamp, {Score(4, "PALMER", 80, 70, 19.2F, 9.6F)});
      ADD_FAILURE() << "the append did not fail";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, test::MappedError(errnoValue));
    }
    EXPECT_EQ(faulty.Failed(), "write ITEM.005");
    // Read through the club's own files, not the failing ones: the half line must be gone again.
    // The next errno then starts from the same journal.
    EXPECT_EQ(club.Read("ITEM.005"), before);
  }
}

// Several programs appending at once: every line arrives whole, none over another.
TEST(JournalAppend, AppendsOfSeveralProgramsNeverMix) {
  TempClub club;
  constexpr int kPrograms = 6;
  constexpr int kLines = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child opens the directory for itself, so the programs share nothing but the files. It
    // leaves by _exit, or it would go on to run the rest of the test program as a second copy.
    if (pid == 0) {
      PosixFileSystem files(club.Path());
      for (int i = 0; i < kLines; ++i) {
        // The name's letter tells the program and its length varies from 1 to 17, so lines of
        // different lengths meet: program 2 writes "CCCC" at i = 20. The score is the line's
        // number within its program.
        AppendJournal(files, kStamp, {Score(p, std::string(1 + i % 17, 'A' + p), i, 70, 0, 0)});
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // The journal is read only after every child has ended, and a child that died or failed stops
  // the test here.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  JournalContents c = ReadJournal(club.Files());
  EXPECT_TRUE(c.unreadableLines.empty());
  EXPECT_FALSE(c.unfinishedLastLine);
  ASSERT_EQ(c.entries.size(), static_cast<std::size_t>(kPrograms * kLines));
  // How the programs' lines interleave is left open. next[p] is the score expected from program p,
  // so a lost, doubled or swapped line shows as a wrong number.
  std::vector<int> next(kPrograms, 0);
  for (const JournalEntry& e : c.entries) {  // each program's lines in its own order
    const int p = *e.card;
    EXPECT_EQ(e.score, next[static_cast<std::size_t>(p)]++);
  }
}

}  // namespace
}  // namespace bravello
