// Printing to a printer device file (a parallel or USB printer port).
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/errors.h"
#include "platform/real/printer.h"

namespace bravello {

namespace {

// A printer that takes nothing for this long counts as timed out.
constexpr int kDeviceTimeoutMillis = 30'000;
// How long to wait before trying again a device that is busy.
constexpr int kBusyRetryMillis = 50;

std::int64_t MonotonicMillis() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

[[noreturn]] void Fail(int errnoValue, const std::string& what) {
  throw RunTimeError{PrinterErrorFromErrno(errnoValue), what + ": " + std::strerror(errnoValue)};
}

// Holds SIGPIPE back while it lives, so that a device or pipe that goes away fails the write
// with EPIPE instead of ending the program; a SIGPIPE raised meanwhile is dropped.
class SigPipeBlock {
 public:
  SigPipeBlock() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigpending(&before_);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~SigPipeBlock() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&before_, SIGPIPE)) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec zero{};
      ::sigtimedwait(&pipe, nullptr, &zero);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigPipeBlock(const SigPipeBlock&) = delete;
  SigPipeBlock& operator=(const SigPipeBlock&) = delete;

 private:
  sigset_t old_{};
  sigset_t before_{};
};

class DeviceJob final : public PrinterJob {
 public:
  explicit DeviceJob(std::string path) : path_(std::move(path)) {}

  // A printer port takes the printer's own codes.
  void SetPitch(int /*cpi*/, std::string_view codes) override { data_.append(codes); }
  void Write(std::string_view bytes) override { data_.append(bytes); }

  void Finish() override {
    SigPipeBlock block;
    // Non-blocking, so that a printer that is off line cannot hang the program.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Fail(errno, "printer " + path_);
    std::size_t done = 0;
    const std::int64_t deadline = MonotonicMillis() + kDeviceTimeoutMillis;
    while (done < data_.size()) {
      ssize_t n = ::write(fd, data_.data() + done, data_.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      int e = n < 0 ? errno : EAGAIN;
      if (e == EINTR) continue;
      if ((e == EAGAIN || e == EWOULDBLOCK) && MonotonicMillis() < deadline) {
        ::poll(nullptr, 0, kBusyRetryMillis);
        continue;
      }
      ::close(fd);
      Fail(e == EWOULDBLOCK ? EAGAIN : e, "printer " + path_);
    }
    if (::close(fd) != 0 && errno != EINTR) Fail(errno, "printer " + path_);
    data_.clear();
  }

 private:
  std::string path_;
  std::string data_;
};

}  // namespace

int PrinterErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC: return err::kOutOfPaper;  // what the parallel port driver reports for paper out
    case EAGAIN:
    case ETIMEDOUT:
    case EBUSY: return err::kDeviceTimeout;
    case EIO: return err::kDeviceIO;
    default: return err::kDeviceFault;
  }
}

std::unique_ptr<PrinterJob> OpenDevicePrinter(const std::string& path) {
  return std::make_unique<DeviceJob>(path);
}

}  // namespace bravello
