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
#include "tools/members_club.h"
#include "tools/nubrik/list_printer.h"

namespace bravello::test {
namespace {

// The headless machine's keys, clock and files with the computer's own printer.
class SpoolingMachine final : public Machine {
 public:
  explicit SpoolingMachine(HeadlessMachine& h) : h_(h) {}
  void Present(const TextPage& page, const CursorState& cursor) override {
    h_.Present(page, cursor);
  }
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override { return h_.WaitKey(deadline); }
  MonoTime Now() override { return h_.Now(); }
  LocalDateTime LocalNow() override { return h_.LocalNow(); }
  double Random() override { return h_.Random(); }
  void Sound(const Tone& tone, MonoTime start) override { h_.Sound(tone, start); }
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

TEST(NubrikSpoolerTest, MemberListReachesTheDefaultQueueAsTheFixture) {
  const char* out = std::getenv("BRAVELLO_SPOOL_OUT");
  if (out == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
  ::unsetenv(kPrinterDeviceVariable);
  cupsSetServer(nullptr);
  const std::string queueFile = std::string(out) + "/golf.prn";
  std::remove(queueFile.c_str());

  TempDir dir;
  WriteDefaultSettings(dir);
  WriteGolfers(dir, MembersClub());
  HeadlessMachine head(dir.Path());
  SpoolingMachine machine(head);
  Module module(machine, kNubrik);
  head.Type("l").Type("e");
  ProgramOutcome outcome;
  try {
    outcome = ProgramMain(module, ListPrinterMenu);
  } catch (const ScriptExhausted&) {
    CloseAllFiles(module);  // waiting in the menu again, as expected
  }
  EXPECT_EQ(outcome.report, "");

  for (int i = 0; i < 200; ++i) {
    cups_job_t* jobs = nullptr;
    int active = cupsGetJobs(&jobs, "golf", 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    if (active == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ReadFileBytes(queueFile),
            ReadFileBytes(std::string(BRAVELLO_TOOLS_FIXTURES) + "/members_by_name_elite.prn"));
}

}  // namespace
}  // namespace bravello::test
