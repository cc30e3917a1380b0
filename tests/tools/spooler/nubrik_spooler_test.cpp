// NUBRIK's member list through the real printer path to a private print spooler.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "frame/profiles.h"
#include "frame/program_main.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/real/printer.h"
#include "printer/spooler_jobs.h"
#include "tools/members_club.h"
#include "tools/nubrik/list_printer.h"

namespace bravello::test {
namespace {

// The headless machine's keys, clock and files with the computer's own printer.
class SpoolingMachine final : public Machine {
 public:
  // Only a reference is kept, so the headless machine has to outlive this one. PrintMemberList
  // declares it first for that reason.
  explicit SpoolingMachine(HeadlessMachine& h) : h_(h) {}
  void Present(const TextPage& page, const CursorState& cursor) override {
    h_.Present(page, cursor);
  }
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override { return h_.WaitKey(deadline); }
  MonoTime Now() override { return h_.Now(); }
  LocalDateTime LocalNow() override { return h_.LocalNow(); }
  double Random() override { return h_.Random(); }
  void Sound(const Tone& tone, MonoTime start) override { h_.Sound(tone, start); }
  // The one call not handed on to the headless machine: the print job goes to the system's
  // printer, while keys, clock and files stay scripted.
  std::unique_ptr<PrinterJob> OpenPrinter() override { return OpenSystemPrinter(); }
  FileSystem& Files() override { return h_.Files(); }
  std::optional<std::string> FindProgram(std::string_view name, ProgramKind kind) override {
    return h_.FindProgram(name, kind);
  }
  void StartProgram(const std::string& path, ProgramKind kind) override {
    h_.StartProgram(path, kind);
  }

 private:
  HeadlessMachine& h_;
};

// NUBRIK's member list in name order, elite, printed on the computer's printer.
ProgramOutcome PrintMemberList() {
  TempDir dir;
  WriteDefaultSettings(dir);
  WriteGolfers(dir, MembersClub());
  HeadlessMachine head(dir.Path());
  SpoolingMachine machine(head);
  Module module(machine, kNubrik);
  // Two keys are the whole script. Once the list is printed the menu asks for another key, and the
  // run ends there by ScriptExhausted.
  head.Type("l").Type("e");
  ProgramOutcome outcome;
  try {
    // The outcome is assigned only if ProgramMain returns. When the script runs out it keeps its
    // default value, and the tests check that its report is empty.
    outcome = ProgramMain(module, ListPrinterMenu);
  } catch (const ScriptExhausted&) {
    CloseAllFiles(module);  // waiting in the menu again, as expected
  }
  return outcome;
}

TEST(NubrikSpoolerTest, MemberListReachesAQueueThatTakesDocumentsAsItsLinesInText) {
  if (std::getenv("BRAVELLO_SPOOL_JOBS") == nullptr)
    GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
  ::unsetenv(kPrinterDeviceVariable);
  // A null server makes CUPS go back to its default choice, dropping any server set earlier in
  // this process.
  cupsSetServer(nullptr);
  // Fetched only to learn whether the queue exists, then freed, as the caller owns the result.
  cups_dest_t* pdf = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "pdf", nullptr);
  if (pdf == nullptr) GTEST_SKIP() << "no generic PDF printer (cups-filters) in the private cupsd";
  cupsFreeDests(1, pdf);
  ::setenv("LPDEST", "pdf", 1);
  // LPDEST names the queue for this run only. It is unset straight after, so that the test of the
  // default queue is not sent to pdf.
  const ProgramOutcome outcome = PrintMemberList();
  ::unsetenv("LPDEST");
  EXPECT_EQ(outcome.report, "");

  // The fixture's lines without the set-up codes (ESC @ ESC M), each ended by a line feed.
  std::string expected =
      ReadFileBytes(std::string(BRAVELLO_TOOLS_FIXTURES) + "/members_by_name_elite.prn");
  // Checked before the four bytes are cut off, so a fixture that begins otherwise stops the test
  // here.
  ASSERT_EQ(expected.substr(0, 4), "\x1b@\x1bM");
  expected.erase(0, 4);
  // Takes out the CR of each CR LF pair and keeps the LF. A CR standing alone would stay.
  for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
  EXPECT_EQ(KeptDocument(LastJobOf("pdf")), expected);
}

TEST(NubrikSpoolerTest, MemberListReachesTheDefaultQueueAsTheFixture) {
  const char* out = std::getenv("BRAVELLO_SPOOL_OUT");
  if (out == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
  ::unsetenv(kPrinterDeviceVariable);
  cupsSetServer(nullptr);
  const std::string queueFile = std::string(out) + "/golf.prn";
  // A file left by an earlier job must not pass for this one's output.
  std::remove(queueFile.c_str());
  const ProgramOutcome outcome = PrintMemberList();
  EXPECT_EQ(outcome.report, "");

  // Called for its wait, not its result: the queue's file is read only when the job is through.
  LastJobOf("golf");  // all done
  // This queue gets the bytes unchanged, so the set-up codes and the CR LF line ends are compared
  // too.
  EXPECT_EQ(ReadFileBytes(queueFile),
            ReadFileBytes(std::string(BRAVELLO_TOOLS_FIXTURES) + "/members_by_name_elite.prn"));
}

}  // namespace
}  // namespace bravello::test
