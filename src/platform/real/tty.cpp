/*
 * Switches the controlling terminal between the mode it was found in and raw mode, and passes the
 * former to a next program through the environment. The mode to give back, the descriptor and the
 * emergency bytes live in one g_saved, because the static EmergencyRestore has no object to ask.
 * The constructor fills g_saved.mode; EnterRaw derives the raw mode from it, and Restore or
 * EmergencyRestore writes it back. The raw flag ties them together: EmergencyRestore does nothing
 * while it is clear.
 */
#include "platform/real/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/errors.h"

namespace bravello {

namespace {

// What the signal handlers need to put the terminal back; written only by the main thread.
struct Saved {
  int fd = -1;
  termios mode{};
  volatile sig_atomic_t raw = 0;
  int stderrCopy = -1;  // the real standard error while it is silenced
  char bytes[120] = {};
  volatile sig_atomic_t length = 0;
};
Saved g_saved;

// Goes on after a partial write until all bytes are out. The descriptor is non-blocking, so a full
// terminal gives EAGAIN, and poll then waits up to 100 ms for room before the next try instead of
// spinning.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;  // EIO after a hang-up: nobody is reading
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void RestoreStderr() {
  if (g_saved.stderrCopy >= 0) {
    ::dup2(g_saved.stderrCopy, STDERR_FILENO);
    ::close(g_saved.stderrCopy);
    g_saved.stderrCopy = -1;
  }
}

void SilenceStderr() {
  if (g_saved.stderrCopy >= 0 || !::isatty(STDERR_FILENO)) return;
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  // The copy gets number 3 or higher, so it cannot land on a standard stream, and it closes on
  // exec. From here a stderrCopy of 0 or more means "silenced", which makes a second call return
  // at once.
  g_saved.stderrCopy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (g_saved.stderrCopy >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
}

void AtExit() { Tty::EmergencyRestore(); }

std::string ModeText(const termios& mode) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* bytes = reinterpret_cast<const unsigned char*>(&mode);
  std::string out;
  for (std::size_t i = 0; i < sizeof mode; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

std::optional<termios> ModeOfText(std::string_view text) {
  termios mode{};
  // Two hex digits make one byte, so text of any other length cannot be a termios of this build.
  // For example "1b" gives high 1 and low 11, hence 1 * 16 + 11 = 27.
  if (text.size() != 2 * sizeof mode) return std::nullopt;
  auto* bytes = reinterpret_cast<unsigned char*>(&mode);
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (std::size_t i = 0; i < sizeof mode; ++i) {
    int high = digit(text[2 * i]);
    int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return mode;
}

// The mode the program before handed over, taken when the terminal is as the suite leaves it
// across a hand-over (raw, signal keys off), so that an old variable in the environment of a
// program started from a shell changes nothing.
bool TakeHandedOverMode(termios& current) {
  const char* text = std::getenv(kTtyModeVariable);
  if (text == nullptr) return false;
  // Parsed before the variable is removed, since getenv's pointer leads into the environment
  // itself.
  std::optional<termios> before = ModeOfText(text);
  ::unsetenv(kTtyModeVariable);
  const tcflag_t cooked = ICANON | ECHO | ISIG;
  if (!before || (current.c_lflag & cooked) != 0) return false;
  current = *before;
  return true;
}

}  // namespace

Tty::Tty() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) throw RunTimeError{err::kDeviceUnavailable, "no terminal"};
  if (::tcgetattr(fd_, &g_saved.mode) != 0) {
    ::close(fd_);
    fd_ = -1;
    throw RunTimeError{err::kDeviceUnavailable, "not a terminal"};
  }
  // After a hand-over the mode just read is the raw one, so it is replaced by the mode from before
  // the suite; otherwise Restore would leave the terminal raw.
  handedOver_ = TakeHandedOverMode(g_saved.mode);
  answersDue_ = handedOver_ && std::getenv(kTtyAnswersDueVariable) != nullptr;
  ::unsetenv(kTtyAnswersDueVariable);
  g_saved.fd = fd_;
  static bool registered = false;
  if (!registered) {
    std::atexit(AtExit);
    registered = true;
  }
}

Tty::~Tty() {
  if (Raw()) Restore({});
  g_saved.fd = -1;
  ::close(fd_);
}

void Tty::EnterRaw() {
  // After a hand-over that failed: they were for the next program.
  ::unsetenv(kTtyModeVariable);
  ::unsetenv(kTtyAnswersDueVariable);
  termios raw = g_saved.mode;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN waits for pending output, and a signal can interrupt that wait, hence the repeat on
  // EINTR.
  while (::tcsetattr(fd_, TCSADRAIN, &raw) != 0 && errno == EINTR) {
  }
  g_saved.raw = 1;
  SilenceStderr();
}

void Tty::Restore(std::string_view bytes) {
  // The bytes go out while output processing is still off, so they arrive unaltered, and the drain
  // below lets them leave before the mode changes.
  WriteAll(fd_, bytes.data(), bytes.size());
  while (::tcsetattr(fd_, TCSADRAIN, &g_saved.mode) != 0 && errno == EINTR) {
  }
  g_saved.raw = 0;
  RestoreStderr();
}

// The raw flag stays set and the mode is not touched, so an emergency restore still works if the
// next program never starts.
void Tty::HandOver(std::string_view bytes, bool answersDue) {
  WriteAll(fd_, bytes.data(), bytes.size());
  ::setenv(kTtyModeVariable, ModeText(g_saved.mode).c_str(), 1);
  if (answersDue) ::setenv(kTtyAnswersDueVariable, "1", 1);
  RestoreStderr();
}

bool Tty::Raw() const { return g_saved.raw != 0; }

void Tty::Write(std::string_view bytes) { WriteAll(fd_, bytes.data(), bytes.size()); }

ssize_t Tty::Read(char* buf, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, buf, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return -1;
    return 0;  // EIO: the terminal is gone
  }
}

TerminalSize Tty::Size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return TerminalSize{};
  return TerminalSize{ws.ws_row, ws.ws_col};
}

void Tty::SetEmergencyBytes(std::string_view bytes) {
  std::size_t n = std::min(bytes.size(), sizeof g_saved.bytes);
  // A length of zero during the copy makes a signal handler that interrupts it write nothing
  // rather than a mixture of old and new bytes.
  g_saved.length = 0;
  std::memcpy(g_saved.bytes, bytes.data(), n);
  g_saved.length = static_cast<sig_atomic_t>(n);
}

void Tty::EmergencyRestore() {
  if (!g_saved.raw || g_saved.fd < 0) return;
  WriteAll(g_saved.fd, g_saved.bytes, static_cast<std::size_t>(g_saved.length));
  ::tcsetattr(g_saved.fd, TCSANOW, &g_saved.mode);
  // A second call, such as the one at exit after a signal handler's, now returns at its first
  // test.
  g_saved.raw = 0;
  if (g_saved.stderrCopy >= 0) ::dup2(g_saved.stderrCopy, STDERR_FILENO);
}

}  // namespace bravello
