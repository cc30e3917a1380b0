// A terminal whose answers to the start-up queries come late, after a key that ends the
// program or hands the terminal over: the answers are the program's to read, never typed keys
// for the shell or the next program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;
constexpr std::string_view kAttributesQuery = "\x1b[c";  // the last of the queries

bool Asked(PtySession& s, std::size_t times) {
  return s.WaitFor([&] {
    std::size_t n = 0;
    for (std::size_t at = s.Output().find(kAttributesQuery); at != std::string::npos;
         at = s.Output().find(kAttributesQuery, at + 1))
      ++n;
    return n >= times;
  });
}

void ShutDown(PtySession& s) {
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(s.WaitForText("Please TURN OFF Your Computer Now !")) << s.Screen();
  s.Char('x');
}

TEST(LateAnswersEndToEnd, AProgramEndedBeforeTheAnswersLeavesNoneForTheShell) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path());
  s.HoldAnswers(true);
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 1));
  ShutDown(s);
  s.Drain(0.2);
  s.HoldAnswers(false);
  std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(s.Unread(), "");
  EXPECT_TRUE(s.Sane());
}

// The course module left at once for the manager's module: the course module's answers,
// come late, neither end the wait for the manager's module's own nor make keys of them.
TEST(LateAnswersEndToEnd, AHandOverBeforeTheAnswersLeavesNoneForTheNextProgram) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path(),
               {"CUPS_SERVER=" + club.File("no-cupsd.sock"), "BRAVELLO_PRINTER_DEVICE="});
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 1));
  s.HoldAnswers(true);
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
  ASSERT_TRUE(Asked(s, 2));
  s.Send("\x1b[21~");  // F10
  s.Drain(0.2);
  s.HoldAnswers(false);
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 3));
  s.Drain(0.1);
  EXPECT_FALSE(s.Vt().Shows("E R R O R")) << s.Screen();
  s.Type("c");
  EXPECT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
}

// Esc pressed on the course module's first frame, just before the terminal's answers: it
// leaves, as it does once they are in.
TEST(LateAnswersEndToEnd, AnEscTypedJustBeforeTheAnswersIsEsc) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path(),
               {"CUPS_SERVER=" + club.File("no-cupsd.sock"), "BRAVELLO_PRINTER_DEVICE="});
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 1));
  s.HoldAnswers(true);
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
  ASSERT_TRUE(Asked(s, 2));
  s.Send("\x1b");
  s.HoldAnswers(false);
  EXPECT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
}

// Answers later than the program waits for them delay its way out only as long as that wait,
// and the program handed over to takes them for answers still, its own ones too.
TEST(LateAnswersEndToEnd, AnswersLaterThanTheWaitDelayAHandOverBrieflyAndStayAnswers) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path(),
               {"CUPS_SERVER=" + club.File("no-cupsd.sock"), "BRAVELLO_PRINTER_DEVICE="});
  s.HoldAnswers(true);
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 1));
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S", 6)) << "still waiting for the answers";
  ASSERT_TRUE(Asked(s, 2));
  s.HoldAnswers(false);
  s.Drain(0.3);
  EXPECT_FALSE(s.Vt().Shows("improper selection")) << s.Screen();
  s.Send("\x1b[21~");  // F10
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  ASSERT_TRUE(Asked(s, 3));
  s.Type("c");
  EXPECT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
}

}  // namespace
}  // namespace bravello::test
