// bravello list --print through the real print spooler: the PDF reaches the generic PDF
// printer's queue as it was made.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "commands.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/real/printer.h"
#include "printer/spooler_jobs.h"
#include "tools/members_club.h"

namespace bravello::test {
namespace {

TEST(ListSpoolerTest, ThePdfGoesToTheNamedQueueAsItWasMade) {
  const char* jobs = std::getenv("BRAVELLO_SPOOL_JOBS");
  if (jobs == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
  cupsSetServer(nullptr);
  cups_dest_t* pdf = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "pdf", nullptr);
  if (pdf == nullptr) GTEST_SKIP() << "no generic PDF printer (cups-filters) in the private cupsd";
  cupsFreeDests(1, pdf);

  TempDir dir;
  WriteDefaultSettings(dir);
  WriteGolfers(dir, MembersClub());
  std::unique_ptr<DocumentSpooler> spooler = OpenDocumentSpooler();
  std::istringstream in;
  std::ostringstream out, err;
  tool::Console io{in, out, err, false};
  io.spooler = spooler.get();
  const std::string kept = dir.File("list.pdf");
  ASSERT_EQ(
      tool::RunBravello({"list", dir.Path(), "--print", "--printer", "pdf", "--output", kept}, io),
      tool::kOk)
      << err.str();
  EXPECT_NE(out.str().find("went to the printer pdf"), std::string::npos) << out.str();
  const int job = LastJobOf("pdf");
  ASSERT_GT(job, 0);
  EXPECT_EQ(KeptDocument(job), ReadFileBytes(kept));
  const std::string printed =
      ReadFileBytes(std::string(std::getenv("BRAVELLO_SPOOL_OUT")) + "/pdf.prn");
  // The generic PDF printer sends the PDF behind a PJL header.
  EXPECT_NE(printed.find("%PDF-"), std::string::npos) << printed.substr(0, 40);

  // The default destination, golf, has a driver for raw jobs only, and raw has no driver:
  // neither takes a PDF, and the list says so before it sends anything.
  for (const char* printer : {"golf", "raw"}) {
    const int before = LastJobOf(printer);
    std::ostringstream out2, err2;
    tool::Console io2{in, out2, err2, false};
    io2.spooler = spooler.get();
    EXPECT_EQ(tool::RunBravello({"list", dir.Path(), "--print", "--printer", printer}, io2),
              tool::kRefused);
    EXPECT_NE(err2.str().find("the printer " + std::string(printer) + " does not take PDF"),
              std::string::npos)
        << err2.str();
    EXPECT_EQ(err2.str().find("Device fault"), std::string::npos) << err2.str();
    EXPECT_EQ(LastJobOf(printer), before) << printer;
  }
}

}  // namespace
}  // namespace bravello::test
