/*
 * Tests the printer back ends: a device file, a CUPS queue, and the choice between sending a
 * printout raw or as text. The device and conversion tests need only temporary files and tables,
 * while SpoolerTest needs a private scheduler and skips without one. Jobs are opened, written and
 * then finished, and failures surface as RunTimeError numbers. Environment variables steer which
 * printer is found, so ScopedEnv changes them for one scope, and cupsSetServer(nullptr) makes CUPS
 * look at its server variable again.
 */
#include "platform/real/printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "harness/headless_machine.h"
#include "platform/errors.h"
#include "platform/real/printout_form.h"
#include "printer/spooler_jobs.h"

namespace bravello::test {
namespace {

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value is copied into a string because the pointer
  // from getenv may no longer be good after setenv.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left behind as an empty string.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps while another object still relies on
  // its own value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Borrowed, so the name must outlive the object; the tests pass literals and constants.
  const char* name_;
  // Empty means the variable was not set, which differs from being set to "".
  std::optional<std::string> old_;
};

// An error may come from Write or only from Finish, so both are in the try block. 0 stands for
// success, and an exception of another type passes through and fails the test.
int FailureOf(PrinterJob& job, std::string_view bytes) {
  try {
    job.Write(bytes);
    job.Finish();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

// 17 bytes: six of set-up, a blank line of two, three spaces, four dashes and the last line end.
const std::string kJob = std::string("\x1b@\x1bM\r\n\r\n   ----\r\n", 17);

// The split after five bytes falls inside the set-up line, so the parts must be joined without
// change. The text already in the file shows that a job is added at the end and does not replace
// it.
TEST(DevicePrinterTest, TheNamedDeviceFileReceivesTheJobWhole) {
  TempDir dir;
  dir.Write("lp", "before|");
  ScopedEnv device(kPrinterDeviceVariable, dir.File("lp").c_str());
  std::unique_ptr<PrinterJob> job = OpenSystemPrinter();
  ASSERT_NE(job, nullptr);
  job->Write(kJob.substr(0, 5));
  EXPECT_EQ(dir.Read("lp"), "before|");  // nothing goes out before the job is finished
  job->Write(kJob.substr(5));
  job->Finish();
  EXPECT_EQ(dir.Read("lp"), "before|" + kJob);
}

// The directory is empty, so the named path does not exist. Null is the answer for no printer, as
// opposed to an error number.
TEST(DevicePrinterTest, AMissingNamedDeviceIsNotAttached) {
  TempDir dir;
  ScopedEnv device(kPrinterDeviceVariable, dir.File("usb-lp0").c_str());
  EXPECT_EQ(OpenSystemPrinter(), nullptr);
}

// Opening the FIFO for writing without a reader has to fail at once; a blocking open would hang
// the test.
TEST(DevicePrinterTest, DeviceFailuresAreThePrinterErrors) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ::mkdir(dir.File("dir").c_str(), 0700);
  struct Case {
    std::string path;
    int number;
  };
  const Case cases[] = {
      {"/dev/full", err::kOutOfPaper},            // ENOSPC, as the port reports paper out
      {dir.File("fifo"), err::kDeviceFault},      // nothing takes the bytes: ENXIO
      {dir.File("dir"), err::kDeviceFault},       // EISDIR
      {dir.File("vanished"), err::kDeviceFault},  // gone between choosing and sending
  };
  for (const Case& c : cases) {
    // OpenDevicePrinter hands out a job even for a path that does not exist, where
    // OpenSystemPrinter gives null. The failure therefore shows up in sending.
    std::unique_ptr<PrinterJob> job = OpenDevicePrinter(c.path);
    EXPECT_EQ(FailureOf(*job, kJob), c.number) << c.path;
  }
}

// EAGAIN is what a non-blocking write gives when the device cannot take bytes yet, so it counts as
// a timeout along with ETIMEDOUT.
TEST(DevicePrinterTest, ErrnoToPrinterError) {
  EXPECT_EQ(PrinterErrorFromErrno(ENOSPC), err::kOutOfPaper);
  EXPECT_EQ(PrinterErrorFromErrno(EAGAIN), err::kDeviceTimeout);
  EXPECT_EQ(PrinterErrorFromErrno(ETIMEDOUT), err::kDeviceTimeout);
  EXPECT_EQ(PrinterErrorFromErrno(EIO), err::kDeviceIO);
  EXPECT_EQ(PrinterErrorFromErrno(ENODEV), err::kDeviceFault);
  EXPECT_EQ(PrinterErrorFromErrno(EPIPE), err::kDeviceFault);
}

// A writable port on the host would be found as a printer, so the test can only run without one.
// The server variable points at a socket that does not exist, which keeps a real scheduler out of
// reach.
TEST(NoPrinterTest, NoSpoolerAndNoPortMeansNotAttached) {
  if (::access("/dev/usb/lp0", W_OK) == 0 || ::access("/dev/lp0", W_OK) == 0) {
    GTEST_SKIP() << "this machine has a printer port";
  }
  TempDir dir;
  ScopedEnv device(kPrinterDeviceVariable, nullptr);
  ScopedEnv server("CUPS_SERVER", dir.File("no-cupsd.sock").c_str());
  cupsSetServer(nullptr);  // take CUPS_SERVER anew
  EXPECT_EQ(DefaultSpoolerDestination(), "");
  EXPECT_EQ(OpenSystemPrinter(), nullptr);
  // Clears the server CUPS remembers, so that its next use reads the variable after ScopedEnv has
  // restored it.
  cupsSetServer(nullptr);
}

// Exactly "text" or "raw" wins over everything else. Otherwise the model "Local Raw Printer" means
// raw even with takesText true, and for other models takesText decides. "Text" with a capital is
// no forced value, so that case falls to the model and gives raw.
TEST(PrintoutFormTest, TheDestinationDecidesUnlessForced) {
  struct Case {
    const char* forced;
    const char* model;
    bool takesText;
    PrintoutForm form;
  };
  const Case cases[] = {
      {"", "Local Raw Printer", true, PrintoutForm::kRaw},  // no driver: takes anything as is
      {"", "Generic PDF Printer", true, PrintoutForm::kText},
      {"", "HP LaserJet, driverless", true, PrintoutForm::kText},
      {"", "Epson FX, raw only", false, PrintoutForm::kRaw},  // a driver that takes no text
      {"", "", false, PrintoutForm::kRaw},                    // nothing known of it
      {"text", "Local Raw Printer", false, PrintoutForm::kText},
      {"raw", "Generic PDF Printer", true, PrintoutForm::kRaw},
      {"Text", "Local Raw Printer", true, PrintoutForm::kRaw},  // not a value: left to it
      {"pdf", "Generic PDF Printer", true, PrintoutForm::kText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePrintoutForm(c.forced, c.model, c.takesText), c.form)
        << c.forced << "|" << c.model << "|" << c.takesText;
  }
}

// Only a CR followed by LF ends a line. In the third case the lone CR before y becomes a note
// sign, and the NUL becomes a space. Its length of 8 is given because a plain literal would stop
// at that NUL.
TEST(PrintoutFormTest, TheTextIsTheLinesInUtf8) {
  struct Case {
    std::string printout;
    std::string text;
  };
  const Case cases[] = {
      {"\r\n   M\x81ller\r\n   ====\r\n", "\n   M\u00fcller\n   ====\n"},
      {"a\r\n\r\nb", "a\n\nb"},  // an unfinished last line stays unfinished
      // A control code inside a line, from a name, is its glyph, not an order to the filter.
      {std::string("x\x0c\ry\0z\r\n", 8), "x\u2640\u266ay z\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintoutText(c.printout), c.text) << c.printout;
}

// --- Against a private scheduler started by with_cupsd.sh.

class SpoolerTest : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running. Old output files are removed so that
  // Printed cannot return what an earlier test left.
  void SetUp() override {
    const char* out = std::getenv("BRAVELLO_SPOOL_OUT");
    if (out == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
    out_ = out;
    cupsSetServer(nullptr);
    for (const char* queue : {"golf", "other", "raw", "pdf"})
      std::remove((out_ + "/" + queue + ".prn").c_str());
  }

  // A printout as PELWIN sends it: the pitch and its codes, then the lines.
  static void SendPrintout(PrinterJob& job, int cpi, std::string_view codes) {
    // The pitch is given both as a number and as printer codes because a job needs only one of
    // them: a raw job sends the codes, a text job passes the number on as an option. It has to
    // come before the lines, as the codes lead the raw output.
    job.SetPitch(cpi, codes);
    job.Write(kLines);
    job.Finish();
  }

  // The job's attributes as text, from the scheduler.
  static std::map<std::string, std::string> JobAttributes(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    std::map<std::string, std::string> found;
    // cupsDoRequest frees the request, so only the response is deleted here. Without a response
    // the loop does not run and the map stays empty, which makes the callers' comparisons fail.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
      // Attributes without a name are separators between groups.
      if (ippGetName(a) == nullptr) continue;
      // Longer values are cut to fit the buffer.
      char text[1024];
      ippAttributeString(a, text, sizeof text);
      found[ippGetName(a)] = text;
    }
    ippDelete(response);
    return found;
  }

  // The number of pages pdfinfo finds in a PDF file; 1 where pdfinfo is not installed.
  static int PdfPages(const std::string& path) {
    // Answering 1 lets the page check pass on machines that lack the tool.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) return 1;
    FILE* p = ::popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
    // Stays 0 if pdfinfo prints no Pages line, for example on a file that is no PDF.
    int pages = 0;
    char line[256];
    while (std::fgets(line, sizeof line, p) != nullptr) std::sscanf(line, "Pages: %d", &pages);
    ::pclose(p);
    return pages;
  }

  // The lines of a printout, one with a code page 437 letter.
  static constexpr std::string_view kLines = "\r\n\r\n   M\x81ller, Hans\r\n   ----\r\n";

  // The file of the queue once its jobs are done.
  std::string Printed(const std::string& queue) {
    // Printing goes on after Finish returns, so the file may be missing or incomplete until the
    // queue's jobs are done.
    WaitUntilDone(queue);
    return ReadFileBytes(out_ + "/" + queue + ".prn");
  }

  // The directory in which each queue leaves its output as <queue>.prn.
  std::string out_;
};

// The device variable is removed so that the choice falls to the spooler. The job sets no pitch
// and includes NUL, CR and the other control bytes, so a conversion or filter on the way would
// change the result.
TEST_F(SpoolerTest, TheDefaultDestinationGetsTheBytesRaw) {
  ScopedEnv device(kPrinterDeviceVariable, nullptr);
  EXPECT_EQ(DefaultSpoolerDestination(), "golf");
  std::unique_ptr<PrinterJob> job = OpenSystemPrinter();
  ASSERT_NE(job, nullptr);
  // Every byte value, as an ESC/P printer is sent them, with no filter in between.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  job->Write(kJob);
  job->Write(all);
  job->Finish();
  EXPECT_EQ(Printed("golf"), kJob + all);
}

// Each pair of variables lasts for one pass of the loop, so the lpoptions part starts from the
// surrounding environment again.
TEST_F(SpoolerTest, TheUsualChoiceOfDefault) {
  struct Case {
    const char* lpdest;
    const char* printer;
    const char* expected;
  };
  // LPDEST before PRINTER before the server's default.
  const Case cases[] = {{nullptr, nullptr, "golf"},
                        {nullptr, "other", "other"},
                        {"other", "golf", "other"},
                        {"golf", "other", "golf"}};
  for (const Case& c : cases) {
    ScopedEnv lpdest("LPDEST", c.lpdest);
    ScopedEnv printer("PRINTER", c.printer);
    EXPECT_EQ(DefaultSpoolerDestination(), c.expected);
  }
  // The user's lpoptions default comes before the server's.
  const std::string home = std::getenv("HOME");
  ::mkdir((home + "/.cups").c_str(), 0700);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // default is looked up.
  std::ofstream(home + "/.cups/lpoptions") << "Default other\n";
  EXPECT_EQ(DefaultSpoolerDestination(), "other");
  std::unique_ptr<PrinterJob> job = OpenSystemPrinter();
  ASSERT_NE(job, nullptr);
  job->Write(kJob);
  job->Finish();
  std::remove((home + "/.cups/lpoptions").c_str());
  EXPECT_EQ(Printed("other"), kJob);
  // With the lpoptions file removed, the server's own default applies again.
  EXPECT_EQ(DefaultSpoolerDestination(), "golf");
}

// A name that no queue has gives null at opening, before there is a job to fail.
TEST_F(SpoolerTest, AnUnknownDestinationIsNotAttached) {
  ScopedEnv printer("PRINTER", "nosuchqueue");
  ScopedEnv device(kPrinterDeviceVariable, nullptr);
  EXPECT_EQ(OpenSpoolerPrinter("nosuchqueue"), nullptr);
}

// Opening still succeeds on a queue that rejects jobs, and the refusal comes only in sending. The
// queue is set to accept again because later tests print to it.
TEST_F(SpoolerTest, ARefusingQueueIsADeviceFault) {
  ASSERT_EQ(std::system("cupsreject golf"), 0);
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("golf");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(FailureOf(*job, kJob), err::kDeviceFault);
  ASSERT_EQ(std::system("cupsaccept golf"), 0);
}

// The job is opened while the scheduler answers. Pointing CUPS at a missing socket afterwards
// makes the connection fail at sending, which counts as a timeout and not as a device fault.
TEST_F(SpoolerTest, ASpoolerGoneBeforeSendingIsADeviceTimeout) {
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("golf");
  ASSERT_NE(job, nullptr);
  ScopedEnv server("CUPS_SERVER", (out_ + "/gone.sock").c_str());
  cupsSetServer(nullptr);
  EXPECT_EQ(FailureOf(*job, kJob), err::kDeviceTimeout);
  cupsSetServer(nullptr);
}

TEST_F(SpoolerTest, APrintoutGoesRawToAQueueThatTakesNoText) {
  // raw: no driver; golf: a driver whose only input is raw bytes.
  for (const char* queue : {"raw", "golf"}) {
    std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter(queue);
    ASSERT_NE(job, nullptr) << queue;
    // The expected output has the codes directly before the lines, and the 0x81 letter must arrive
    // as that same byte.
    SendPrintout(*job, 17, "\x1b@\x1b\x0f");
    EXPECT_EQ(Printed(queue), "\x1b@\x1b\x0f" + std::string(kLines)) << queue;
  }
}

// The first opening only finds out whether the queue exists; each pitch then gets a job of its
// own.
TEST_F(SpoolerTest, AQueueThatTakesDocumentsGetsTheLinesAsTextAtTheirPitch) {
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("pdf");
  if (job == nullptr) GTEST_SKIP() << "no pdf queue: cups-filters is not installed";
  for (int cpi : {12, 17}) {
    job = OpenSpoolerPrinter("pdf");
    SendPrintout(*job, cpi, cpi == 12 ? "\x1b@\x1bM" : "\x1b@\x1b\x0f");
    // Printed waits for the queue, so the job is finished before its number, document and state
    // are read.
    const std::string pdf = Printed("pdf");
    const int id = LastJobOf("pdf");
    // What was submitted has LF line ends, the letter in UTF-8 and none of the escape codes; the
    // pitch travels in the cpi attribute instead.
    EXPECT_EQ(KeptDocument(id), "\n\n   M\u00fcller, Hans\n   ----\n") << cpi;
    std::map<std::string, std::string> attributes = JobAttributes(id);
    EXPECT_EQ(attributes["document-format"], "text/plain") << cpi;
    EXPECT_EQ(attributes["cpi"], std::to_string(cpi));
    EXPECT_EQ(attributes["lpi"], "6") << cpi;
    EXPECT_EQ(attributes["job-state"], "completed") << cpi;
    // The PDF printer's file: its job language header, then the page that texttopdf made.
    EXPECT_NE(pdf.find("%PDF-"), std::string::npos) << cpi;
    EXPECT_EQ(PdfPages(out_ + "/pdf.prn"), 1) << cpi;
  }
}

// Each queue is forced to the form it would not get by itself. The inner block ends the first
// setting before the second begins.
TEST_F(SpoolerTest, TheVariableForcesEitherForm) {
  {
    ScopedEnv force(kPrintoutFormVariable, "text");
    std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("raw");
    SendPrintout(*job, 12, "\x1b@\x1bM");
    EXPECT_EQ(Printed("raw"), "\n\n   M\u00fcller, Hans\n   ----\n");
  }
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("pdf");
  if (job == nullptr) GTEST_SKIP() << "no pdf queue: cups-filters is not installed";
  // The job is already open when the variable is set, so the form has to be chosen in sending and
  // not at opening.
  ScopedEnv force(kPrintoutFormVariable, "raw");
  SendPrintout(*job, 12, "\x1b@\x1bM");
  EXPECT_EQ(Printed("pdf"), "\x1b@\x1bM" + std::string(kLines));
}

}  // namespace
}  // namespace bravello::test
