// A terminal whose answers to the start-up queries come late, after a key that ends the
// program or hands the terminal over: the answers are the program's to read, never typed keys
// for the shell or the next program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>

#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

constexpr std::string_view kAttributesQuery = "\x1b[c";  // the last of the queries
constexpr std::string_view kManagersMainMenu = "Continue  Player Module  Course Module";
const std::string kF10 = "\x1b[21~";

// MARDEK on a club without a printer.
class LateAnswersEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDefaultSettings(club);
    session = std::make_unique<PtySession>(
        std::string(BRAVELLO_PROGRAM_DIR) + "/MARDEK", club.Path(),
        std::vector<std::string>{"CUPS_SERVER=" + club.File("no-cupsd.sock"),
                                 "BRAVELLO_PRINTER_DEVICE="});
  }

  // Waits until the program has sent its queries `times` times in all.
  bool Asked(std::size_t times) {
    const std::string& out = session->Output();
    return session->WaitFor([&] {
      std::size_t n = 0;
      for (std::size_t at = out.find(kAttributesQuery); at != std::string::npos;
           at = out.find(kAttributesQuery, at + 1))
        ++n;
      return n >= times;
    });
  }

  // From the main menu, whose queries are answered, to the course module, whose answers are
  // held back.
  void ToTheCourseModuleWithItsAnswersHeld() {
    PtySession& s = *session;
    ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
    ASSERT_TRUE(Asked(1));
    s.HoldAnswers(true);
    s.Type("r");
    ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
    ASSERT_TRUE(Asked(2));
  }

  TempDir club;
  std::unique_ptr<PtySession> session;
};

TEST_F(LateAnswersEndToEnd, AProgramEndedBeforeTheAnswersLeavesNoneForTheShell) {
  PtySession& s = *session;
  s.HoldAnswers(true);
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  ASSERT_TRUE(Asked(1));
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(s.WaitForText("Please TURN OFF Your Computer Now !")) << s.Screen();
  s.Char('x');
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
TEST_F(LateAnswersEndToEnd, AHandOverBeforeTheAnswersLeavesNoneForTheNextProgram) {
  PtySession& s = *session;
  ToTheCourseModuleWithItsAnswersHeld();
  s.Send(kF10);
  s.Drain(0.2);
  s.HoldAnswers(false);
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  ASSERT_TRUE(Asked(3));
  s.Drain(0.1);
  EXPECT_FALSE(s.Vt().Shows("E R R O R")) << s.Screen();
  s.Type("c");
  EXPECT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
}

// Esc pressed on the course module's first frame, just before the terminal's answers: it
// leaves, as it does once they are in.
TEST_F(LateAnswersEndToEnd, AnEscTypedJustBeforeTheAnswersIsEsc) {
  PtySession& s = *session;
  ToTheCourseModuleWithItsAnswersHeld();
  s.Send("\x1b");
  s.HoldAnswers(false);
  EXPECT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
}

// Answers later than the program waits for them delay its way out only as long as that wait,
// and the program handed over to takes them for answers still, its own ones too.
TEST_F(LateAnswersEndToEnd, AnswersLaterThanTheWaitDelayAHandOverBrieflyAndStayAnswers) {
  PtySession& s = *session;
  s.HoldAnswers(true);
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  ASSERT_TRUE(Asked(1));
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S", 6)) << "still waiting for the answers";
  ASSERT_TRUE(Asked(2));
  s.HoldAnswers(false);
  s.Drain(0.3);
  EXPECT_FALSE(s.Vt().Shows("improper selection")) << s.Screen();
  s.Send(kF10);
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  ASSERT_TRUE(Asked(3));
  s.Type("c");
  EXPECT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
}

}  // namespace
}  // namespace bravello::test
