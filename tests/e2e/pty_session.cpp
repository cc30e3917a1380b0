#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/cp437.h"

namespace bravello::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting for ever.
int MillisLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// Returns once the job is forked and in the foreground, perhaps before its execv. A program that
// cannot be executed therefore shows as exit status 127, not as an exception.
PtySession::PtySession(const std::string& program, const std::string& directory,
                       const std::vector<std::string>& env, int rows, int cols,
                       const std::vector<std::string>& args,
                       const std::function<void()>& beforeExec)
    : vt_(rows, cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  ::tcgetattr(slave_, &initialMode_);
  // The program is a grandchild, so its pid has to come back through this pipe.
  int pidPipe[2];
  if (::pipe2(pidPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  shell_ = ::fork();
  if (shell_ < 0) throw std::runtime_error("fork failed");
  if (shell_ == 0) RunAsJob(program, args, directory, env, pidPipe[1], beforeExec);
  ::close(pidPipe[1]);
  // With the write end closed above, a shell that dies before forking the job gives an end of file
  // here instead of an endless wait.
  if (::read(pidPipe[0], &pid_, sizeof pid_) != sizeof pid_)
    throw std::runtime_error("the program did not start");
  ::close(pidPipe[0]);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// Stands in for a shell with job control: a session on the terminal, the program as its
// foreground job in a process group of its own. Ends as the program ends.
void PtySession::RunAsJob(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory, const std::vector<std::string>& env,
                          int pidFd, const std::function<void()>& beforeExec) {
  ::close(master_);  // the terminal's side stays with the test alone, which can close it
  ::setsid();
  ::ioctl(slave_, TIOCSCTTY, 0);
  ::dup2(slave_, 0);
  ::dup2(slave_, 1);
  ::dup2(slave_, 2);
  // Inherited by the program: neither it nor this shell, which repeats its fatal signal, is to
  // write a core file.
  rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::signal(SIGTTOU, SIG_IGN);
  // Outlives a hang-up of the terminal, so that the program's own ending is seen.
  ::signal(SIGHUP, SIG_IGN);
  ::setenv("TERM", "xterm-256color", 1);
  // Applied after TERM is set, so a "TERM=xterm" from the test wins. The split is at the first
  // '=', so a value may contain more of them.
  for (const std::string& e : env) {
    std::size_t eq = e.find('=');
    std::string name = e.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : e.substr(eq + 1);
    if (value.empty()) {
      ::unsetenv(name.c_str());
    } else {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t job = ::fork();
  if (job == 0) {
    // The job takes the terminal itself too, as shells do: a program that set its modes while
    // the stand-in shell had not yet made it the foreground job would be stopped by SIGTTOU.
    ::setpgid(0, 0);
    ::tcsetpgrp(0, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    // _exit keeps this copy of the test process from running its exit handlers and flushing its
    // buffers a second time.
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (beforeExec) beforeExec();
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::setpgid(job, job);
  ::tcsetpgrp(0, job);
  [[maybe_unused]] ssize_t n = ::write(pidFd, &job, sizeof job);
  int status = 0;
  // Without WUNTRACED a program stopped by SIGTSTP does not end this wait; the test sees the stop
  // through State.
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // Passes a death by signal on by dying of it too. The default action is restored first, since
  // SIGHUP is ignored here.
  if (WIFSIGNALED(status)) {
    ::signal(WTERMSIG(status), SIG_DFL);
    ::kill(::getpid(), WTERMSIG(status));
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Asks with SIGTERM and allows up to about 2 seconds (100 times 20 ms), then kills. Pumping
// meanwhile lets a program that is blocked on a full terminal finish writing.
PtySession::~PtySession() {
  if (!Ended()) {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && !Ended(); ++i) Pump(20);
    if (!Ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(shell_, &status_, 0);
    }
  }
  if (master_ >= 0) ::close(master_);
  ::close(slave_);
}

void PtySession::HangUp() {
  ::close(master_);
  master_ = -1;
}

bool PtySession::Pump(int timeoutMillis) {
  // After HangUp there is nothing to read, but the time must still pass, or the waiting loops
  // would spin.
  if (master_ < 0) {
    ::poll(nullptr, 0, timeoutMillis);
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMillis) <= 0) return false;
  char buf[8192];
  bool any = false;
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    // The master is non-blocking, so the loop ends when no more output is there.
    if (n <= 0) break;
    std::string_view bytes(buf, static_cast<std::size_t>(n));
    auto asked = [&](std::string_view query) {
      return bytes.find(query) != std::string_view::npos;
    };
    // These answers go out before libvterm's replies to the same bytes, which are sent after the
    // loop.
    if (answers_.keyboardEnhancement && asked("\x1b[?u")) Answer("\x1b[?0u");
    if (answers_.synchronizedOutput && asked("\x1b[?2026$p")) Answer("\x1b[?2026;2$y");
    if (answers_.metaSendsEscapeOff && asked("\x1b[?1036$p")) Answer("\x1b[?1036;2$y");
    if (answers_.palette && asked("\x1b]4;1;?")) Answer("\x1b]4;1;rgb:cdcd/0000/0000\x07");
    output_.append(bytes);
    vt_.Write(bytes);
    any = true;
  }
  // The terminal's answers to the program's queries. Where this terminal has answered a mode
  // itself, libvterm's report that it does not know it is left out.
  std::string replies = vt_.TakeOutput();
  // Erases from the start of `from` to the end of `to`. An empty `to` is found right behind
  // `from`, so just `from` goes; without a terminator the rest of the replies goes.
  auto drop = [&](std::string_view from, std::string_view to) {
    for (std::size_t at; (at = replies.find(from)) != std::string::npos;) {
      const std::size_t end = replies.find(to, at + from.size());
      replies.erase(at, end == std::string::npos ? std::string::npos : end + to.size() - at);
    }
  };
  if (answers_.synchronizedOutput) drop("\x1b[?2026;0$y", "");
  if (answers_.metaSendsEscapeOff) drop("\x1b[?1036;0$y", "");
  if (!answers_.colourProbe) drop("\x1bP1$r", "\x1b\\");
  if (!replies.empty()) Answer(replies);
  return any;
}

void PtySession::Answer(std::string_view bytes) {
  if (holdAnswers_) {
    held_.append(bytes);
  } else {
    Send(bytes);
  }
}

void PtySession::HoldAnswers(bool hold) {
  // Cleared before the Send below: a Pump inside it may produce new answers, which must not be
  // appended to held_ while Send reads from it.
  holdAnswers_ = hold;
  if (hold) return;
  Send(held_);
  held_.clear();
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
      // The terminal's input is full. Reading the program's output lets it get on and take its
      // input.
      Pump(10);
    }
  }
}

// Goes byte by byte with up to 15 ms between, so escape sequences belong in Send.
void PtySession::Type(std::string_view text) {
  for (char c : text) {
    Send(std::string_view(&c, 1));
    Pump(15);
  }
}

void PtySession::Key(VTermKey key, int modifiers) { Send(vt_.Key(key, modifiers)); }

void PtySession::Char(std::uint32_t c, int modifiers) { Send(vt_.Char(c, modifiers)); }

void PtySession::Resize(int rows, int cols) {
  // The model changes first, so that the redraw after SIGWINCH meets the new size.
  vt_.Resize(rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

// Checks the condition before the time, so it is tested once more after the last Pump. The 20 ms
// slices serve conditions that change without output, such as Ended.
bool PtySession::WaitFor(const std::function<bool()>& holds, double seconds) {
  const auto end = After(seconds);
  for (;;) {
    if (holds()) return true;
    if (Clock::now() >= end) return false;
    Pump(std::min(MillisLeft(end), 20));
  }
}

bool PtySession::WaitForRow(int row, std::string_view text, double seconds) {
  return WaitFor([&] { return Row(row).find(text) != std::string::npos; }, seconds);
}

bool PtySession::WaitForText(std::string_view text, double seconds) {
  return WaitFor([&] { return vt_.Shows(text); }, seconds);
}

void PtySession::Drain(double seconds) {
  const auto end = After(seconds);
  while (Clock::now() < end) Pump(MillisLeft(end));
}

std::string PtySession::Row(int row) const {
  std::string out;
  for (int col = 1; col <= kCols; ++col) AppendUtf8(vt_.At(row, col).ch, out);
  return out;
}

std::string PtySession::Screen() const {
  std::string out;
  for (int row = 1; row <= vt_.Rows(); ++row) out += vt_.RowText(row) + "\n";
  return out;
}

std::string PtySession::Executable() const {
  char buf[PATH_MAX];
  std::string link = "/proc/" + std::to_string(pid_) + "/exe";
  ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

// The shell can be reaped only once, so ended_ and status_ keep the result for later calls.
bool PtySession::Ended(int* status) {
  if (!ended_ && ::waitpid(shell_, &status_, WNOHANG) == shell_) ended_ = true;
  if (ended_ && status) *status = status_;
  return ended_;
}

std::optional<int> PtySession::WaitExit(double seconds) {
  const auto end = After(seconds);
  for (;;) {
    int status = 0;
    if (Ended(&status)) {
      // The last output may still lie in the terminal after the program has ended.
      Drain(0.05);
      return status;
    }
    if (Clock::now() >= end) return std::nullopt;
    Pump(10);
  }
}

char PtySession::State() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The state follows the name in parentheses, which may itself contain ')', hence the search from
  // the end. In "123 (MARDEK) T" the bracket is at 11 and the state at 13.
  std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

bool PtySession::WaitStopped(double seconds) {
  return WaitFor([&] { return State() == 'T'; }, seconds);
}

std::string PtySession::Unread() {
  // Line editing keeps a line without its end from being read: the modes are set as a reader
  // of single bytes sets them for the time of the read.
  const termios before = Mode();
  termios bytes = before;
  bytes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  // With both at 0 a read returns at once, and with 0 bytes when nothing is left, which ends the
  // loop.
  bytes.c_cc[VMIN] = 0;
  bytes.c_cc[VTIME] = 0;
  ::tcsetattr(slave_, TCSANOW, &bytes);
  std::string unread;
  char buf[4096];
  for (ssize_t n; (n = ::read(slave_, buf, sizeof buf)) > 0;)
    unread.append(buf, static_cast<std::size_t>(n));
  ::tcsetattr(slave_, TCSANOW, &before);
  return unread;
}

// Works after the program's end too, because the session keeps slave_ open.
termios PtySession::Mode() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

bool PtySession::Sane() const {
  termios t = Mode();
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_oflag & OPOST);
}

}  // namespace bravello::test
