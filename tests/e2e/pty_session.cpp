#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace bravello::test {

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& directory,
                       const std::vector<std::string>& env) {
  vt_ = vterm_new(kRows, kCols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtySession::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kCols;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    for (const std::string& e : env) {
      std::size_t eq = e.find('=');
      std::string name = e.substr(0, eq);
      std::string value = e.substr(eq + 1);
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  if (!Ended()) {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && !Ended(); ++i) Pump(20);
    if (!Ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

void PtySession::OnOutput(const char* bytes, std::size_t length, void* self) {
  // The terminal's answers to the program's queries.
  auto* s = static_cast<PtySession*>(self);
  (void)!::write(s->master_, bytes, length);
}

void PtySession::Send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error("write to the pty failed");
    } else {
      Pump(10);
    }
  }
}

void PtySession::Type(std::string_view text) {
  for (char c : text) {
    Send(std::string_view(&c, 1));
    Pump(15);
  }
}

bool PtySession::Pump(int timeoutMillis) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMillis) <= 0) return false;
  char buf[4096];
  bool any = false;
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    any = true;
  }
  return any;
}

bool PtySession::WaitFor(const std::function<bool()>& holds, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (holds()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pump(20);
  }
}

bool PtySession::WaitForRow(int row, std::string_view text, double seconds) {
  return WaitFor([&] { return Row(row).find(text) != std::string::npos; }, seconds);
}

std::string PtySession::Row(int row) const {
  std::string out;
  for (int col = 0; col < kCols; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
    AppendUtf8(out, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  return out;
}

std::string PtySession::Screen() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string r = Row(row);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    out += r + "\n";
  }
  return out;
}

std::string PtySession::Executable() const {
  char buf[PATH_MAX];
  std::string link = "/proc/" + std::to_string(pid_) + "/exe";
  ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

bool PtySession::Ended(int* status) {
  if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  if (ended_ && status) *status = status_;
  return ended_;
}

}  // namespace bravello::test
