/*
 * Runs a program in a real xterm on a private Xvfb server, sends it keys and sizes through
 * xdotool, and follows its screen by replaying xterm's log into vt_. The constructor starts the
 * server and learns its display number; Start needs that number and in turn sets the window and
 * log that the later calls use. Output takes one path, Read, which WaitFor repeats before each
 * test of its condition. Setup failures are left as text in why_.
 */
#include "x_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace bravello::test {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps deadlines unaffected by changes of the system time. The cast is needed
// because fractional seconds do not convert implicitly to the clock's whole ticks.
Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  // With "/usr/bin:/bin", p is 0 and end 8, then p is 9 and end 13; p then becomes 14, past the
  // size of 13, and the loop stops.
  for (std::size_t p = 0; p <= dirs.size();) {
    std::size_t end = dirs.find(':', p);
    if (end == std::string::npos) end = dirs.size();
    const std::string file = dirs.substr(p, end - p) + "/" + name;
    if (::access(file.c_str(), X_OK) == 0) return true;
    p = end + 1;
  }
  return false;
}

// For a forked child only: it replaces the process or ends it with 127, the shell's code for a
// command not found. _exit skips the exit handlers and buffered output copied from the test
// process.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Waits up to `seconds` for the child; kills it when it takes longer. Its exit status, -1 when
// it had to be killed.
int Reap(pid_t pid, double seconds) {
  const auto end = After(seconds);
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs, so the deadline is checked between
  // short sleeps.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::poll(nullptr, 0, 5);
  }
  // A child ended by a signal also gives -1, not just one killed here.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a command on the display to its end (at most a few seconds) and returns what it printed.
std::string Capture(const std::vector<std::string>& argv, const std::string& display, int* status) {
  int out[2];
  // Close-on-exec keeps the pipe's original ends out of the command; the copy dup2 makes as
  // standard output does not inherit the flag and stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::setenv("DISPLAY", display.c_str(), 1);
    Exec(argv);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  const auto end = After(10);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    // The short poll lets the deadline be checked even when the command prints nothing. A read of
    // 0 means that every writer has closed the pipe.
    if (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    if (Clock::now() >= end) break;
  }
  ::close(out[0]);
  *status = Reap(pid, 1);
  return text;
}

}  // namespace

XTerminal::XTerminal() {
  for (const char* tool : {"Xvfb", "xterm", "xdotool"}) {
    if (!OnPath(tool)) {
      why_ = std::string(tool) + " is not installed (scripts/setup.sh installs it)";
      return;
    }
  }
  int fds[2];
  // Made without close-on-exec, since Xvfb must inherit the write end to report its display
  // number.
  if (::pipe(fds) != 0) {
    why_ = "no pipe for the X server's display number";
    return;
  }
  const std::string errors = dir_.File("xvfb.log");
  server_ = ::fork();
  if (server_ == 0) {
    ::close(fds[0]);
    const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    // With -displayfd the server picks a free display itself and writes its number, so servers
    // running side by side do not collide.
    Exec({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten",
          "tcp"});
  }
  ::close(fds[1]);
  std::string number;
  const auto end = After(10);
  while (Clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      if (::waitpid(server_, nullptr, WNOHANG) == server_) {
        // The server has just been reaped, so its pid is forgotten and the destructor will not
        // signal it.
        server_ = -1;
        break;
      }
      continue;
    }
    char c;
    if (::read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  // Reached with no digits when the server died or stayed silent for ten seconds. Otherwise "99"
  // and a newline, for example, become display ":99".
  if (number.empty()) {
    why_ = "the X server cannot start here: " + dir_.Read("xvfb.log").substr(0, 300);
    return;
  }
  display_ = ":" + number;
}

XTerminal::~XTerminal() {
  if (log_ >= 0) ::close(log_);
  // xterm goes first because it is a client of the server.
  for (pid_t* pid : {&xterm_, &server_}) {
    // Skips what never started or was already reaped; kill with -1 would signal every process the
    // user may signal.
    if (*pid <= 0) continue;
    ::kill(*pid, SIGTERM);
    if (Reap(*pid, 5) == -1) ::waitpid(*pid, nullptr, WNOHANG);
    *pid = -1;
  }
}

bool XTerminal::Start(const std::string& program, const std::string& directory, int rows,
                      int cols) {
  if (display_.empty()) return false;
  vt_.Resize(rows, cols);
  const std::string log = dir_.File("xterm.log");
  xterm_ = ::fork();
  if (xterm_ == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::unsetenv("COLORTERM");
    // The geometry is columns by rows, the reverse of this method's arguments. -e must come last,
    // as xterm takes everything after it as the command.
    Exec({"xterm", "-geometry", std::to_string(cols) + "x" + std::to_string(rows), "-l", "-lf", log,
          "-e", program});
  }
  int status = 0;
  // --sync makes xdotool wait for a visible window, within Capture's time limit.
  const std::string found =
      Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(xterm_)}, &status);
  // The search prints one window id per line; the first is kept.
  window_ = found.substr(0, found.find('\n'));
  if (status != 0 || window_.empty()) {
    why_ = "xterm's window did not appear";
    return false;
  }
  // The keyboard goes to the window only once the server has mapped it: asked before (as a
  // loaded machine may have it), the focus fails (BadMatch) and the keys typed go nowhere.
  status = -1;
  for (const auto end = After(10); status != 0 && Clock::now() < end;) {
    Xdotool({"windowfocus", "--sync", window_}, &status);
    if (status != 0) ::poll(nullptr, 0, 50);
  }
  if (status != 0) {
    why_ = "xterm's window did not take the keyboard";
    return false;
  }
  // xterm creates the log itself, so opening is retried until the file exists. Reading starts at
  // its beginning, so earlier output is not lost.
  for (const auto end = After(10); log_ < 0 && Clock::now() < end; ::poll(nullptr, 0, 10))
    log_ = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (log_ < 0) why_ = "xterm wrote no log";
  return log_ >= 0;
}

std::string XTerminal::Xdotool(std::vector<std::string> args, int* status) {
  args.insert(args.begin(), "xdotool");
  return Capture(args, display_, status);
}

void XTerminal::Key(const std::string& keys) {
  int status = 0;
  Xdotool({"key", keys}, &status);
}

void XTerminal::Resize(int rows, int cols) {
  Read();  // what was drawn at the old size
  vt_.Resize(rows, cols);
  int status = 0;
  // --usehints makes xdotool count in character cells instead of pixels, width first.
  Xdotool({"windowsize", "--usehints", window_, std::to_string(cols), std::to_string(rows)},
          &status);
}

void XTerminal::Read() {
  if (log_ < 0) return;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(log_, buf, sizeof buf);
    // At the log's current end read gives 0, but the offset stays, so the next call continues with
    // whatever xterm has added since.
    if (n <= 0) break;
    output_.append(buf, static_cast<std::size_t>(n));
    vt_.Write(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  vt_.TakeOutput();  // libvterm's own answers: xterm has given the real ones
}

// The condition is tested at least once, even with zero seconds, and may be called many times.
bool XTerminal::WaitFor(const std::function<bool()>& holds, double seconds) {
  const auto end = After(seconds);
  for (;;) {
    Read();
    if (holds()) return true;
    if (Clock::now() >= end) return false;
    ::poll(nullptr, 0, 10);
  }
}

bool XTerminal::WaitExit(double seconds) {
  const auto end = After(seconds);
  while (Clock::now() < end) {
    if (::waitpid(xterm_, nullptr, WNOHANG) == xterm_) {
      // Forgetting the reaped pid keeps the destructor from signalling a process that has since
      // been given the same number. The Read after it collects the last output.
      xterm_ = -1;
      Read();
      return true;
    }
    ::poll(nullptr, 0, 10);
  }
  return false;
}

}  // namespace bravello::test
