/*
 * Turns signals into flags plus a byte in a pipe, so that a handler does little and a poll loop
 * wakes to act. Install makes the pipe and must come before Take, which empties it and hands out
 * the flags. Crash signals bypass both: their handler restores the terminal and raises the signal
 * again.
 */
#include "platform/real/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/real/tty.h"

namespace bravello::signals {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_terminate = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_resume = 0;
volatile sig_atomic_t g_resize = 0;

constexpr int kNoted[] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};

char g_altStack[64 * 1024];

// Keeps errno for the code the handler interrupted. A full pipe fails the write, but is readable
// already.
void Wake() {
  int saved = errno;
  char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
  errno = saved;
}

void OnNoted(int signo) {
  switch (signo) {
    case SIGTSTP: g_suspend = 1; break;
    case SIGCONT: g_resume = 1; break;
    case SIGWINCH: g_resize = 1; break;
    default:
      if (g_terminate == 0) g_terminate = signo;
      break;
  }
  Wake();
}

void OnCrash(int signo) {
  Tty::EmergencyRestore();
  // SA_RESETHAND put the default action back: the signal ends the program as it would have.
  ::raise(signo);
}

void Set(int signo, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(signo, &sa, nullptr);
}

}  // namespace

int Install() {
  if (g_pipe[0] < 0) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
  }
  for (int s : kNoted) Set(s, OnNoted, SA_RESTART);
  // SA_NODEFER leaves the signal unblocked in its handler, so the raise there acts at once.
  for (int s : kCrash) Set(s, OnCrash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  for (int s : kNoted) sigaddset(&set, s);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  return g_pipe[0];
}

void Uninstall() {
  for (int s : kNoted) Set(s, SIG_DFL, 0);
  for (int s : kCrash) Set(s, SIG_DFL, 0);
  ::signal(SIGPIPE, SIG_DFL);
}

Events Take() {
  char drain[64];
  // Drained before the flags are read: a signal in between leaves its byte for the next wait,
  // where the reverse order could swallow the wake-up.
  while (::read(g_pipe[0], drain, sizeof drain) > 0) {
  }
  Events e;
  // Never cleared, so later calls report it again.
  e.terminate = g_terminate;
  e.suspend = g_suspend != 0;
  e.resume = g_resume != 0;
  e.resize = g_resize != 0;
  g_suspend = 0;
  g_resume = 0;
  g_resize = 0;
  return e;
}

void StopSelf() {
  // OnNoted would only set a flag; the default action stops the process.
  Set(SIGTSTP, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  Set(SIGTSTP, OnNoted, SA_RESTART);
}

}  // namespace bravello::signals
