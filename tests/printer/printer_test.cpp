#include "platform/real/printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "harness/headless_machine.h"
#include "platform/errors.h"

namespace bravello::test {
namespace {

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int FailureOf(PrinterJob& job, std::string_view bytes) {
  try {
    job.Write(bytes);
    job.Finish();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

const std::string kJob = std::string("\x1b@\x1bM\r\n\r\n   ----\r\n", 17);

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

TEST(DevicePrinterTest, AMissingNamedDeviceIsNotAttached) {
  TempDir dir;
  ScopedEnv device(kPrinterDeviceVariable, dir.File("usb-lp0").c_str());
  EXPECT_EQ(OpenSystemPrinter(), nullptr);
}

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
    std::unique_ptr<PrinterJob> job = OpenDevicePrinter(c.path);
    EXPECT_EQ(FailureOf(*job, kJob), c.number) << c.path;
  }
}

TEST(DevicePrinterTest, ErrnoToPrinterError) {
  EXPECT_EQ(PrinterErrorFromErrno(ENOSPC), err::kOutOfPaper);
  EXPECT_EQ(PrinterErrorFromErrno(EAGAIN), err::kDeviceTimeout);
  EXPECT_EQ(PrinterErrorFromErrno(ETIMEDOUT), err::kDeviceTimeout);
  EXPECT_EQ(PrinterErrorFromErrno(EIO), err::kDeviceIO);
  EXPECT_EQ(PrinterErrorFromErrno(ENODEV), err::kDeviceFault);
  EXPECT_EQ(PrinterErrorFromErrno(EPIPE), err::kDeviceFault);
}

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
  cupsSetServer(nullptr);
}

// --- Against a private scheduler started by with_cupsd.sh.

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* out = std::getenv("BRAVELLO_SPOOL_OUT");
    if (out == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
    out_ = out;
    cupsSetServer(nullptr);
    std::remove((out_ + "/golf.prn").c_str());
    std::remove((out_ + "/other.prn").c_str());
  }

  // The file of the queue once its jobs are done.
  std::string Printed(const std::string& queue) {
    for (int i = 0; i < 200; ++i) {
      cups_job_t* jobs = nullptr;
      int active = cupsGetJobs(&jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
      cupsFreeJobs(active, jobs);
      if (active == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadFileBytes(out_ + "/" + queue + ".prn");
  }

  std::string out_;
};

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
  std::ofstream(home + "/.cups/lpoptions") << "Default other\n";
  EXPECT_EQ(DefaultSpoolerDestination(), "other");
  std::unique_ptr<PrinterJob> job = OpenSystemPrinter();
  ASSERT_NE(job, nullptr);
  job->Write(kJob);
  job->Finish();
  std::remove((home + "/.cups/lpoptions").c_str());
  EXPECT_EQ(Printed("other"), kJob);
  EXPECT_EQ(DefaultSpoolerDestination(), "golf");
}

TEST_F(SpoolerTest, AnUnknownDestinationIsNotAttached) {
  ScopedEnv printer("PRINTER", "nosuchqueue");
  ScopedEnv device(kPrinterDeviceVariable, nullptr);
  EXPECT_EQ(OpenSpoolerPrinter("nosuchqueue"), nullptr);
}

TEST_F(SpoolerTest, ARefusingQueueIsADeviceFault) {
  ASSERT_EQ(std::system("cupsreject golf"), 0);
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("golf");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(FailureOf(*job, kJob), err::kDeviceFault);
  ASSERT_EQ(std::system("cupsaccept golf"), 0);
}

TEST_F(SpoolerTest, ASpoolerGoneBeforeSendingIsADeviceTimeout) {
  std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("golf");
  ASSERT_NE(job, nullptr);
  ScopedEnv server("CUPS_SERVER", (out_ + "/gone.sock").c_str());
  cupsSetServer(nullptr);
  EXPECT_EQ(FailureOf(*job, kJob), err::kDeviceTimeout);
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace bravello::test
