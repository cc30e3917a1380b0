/*
 * Replaces the actions of three signals with a handler that only stores the signal's number, which
 * the owner polls through Arrived and, once its work is undone, hands on with EndByIt. The number
 * and the saved actions are shared by the whole program, so only one guard may live at a time.
 */
#include "ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>

namespace bravello::tool {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
volatile sig_atomic_t g_arrived = 0;
std::array<struct sigaction, 3> g_previous{};

void Note(int signo) { g_arrived = signo; }

}  // namespace

EndingSignals::EndingSignals() {
  g_arrived = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted go on after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &g_previous[i]);
  }
}

EndingSignals::~EndingSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

bool EndingSignals::Arrived() const { return g_arrived != 0; }

void EndingSignals::EndByIt() {
  // Call this only once Arrived is true: 0 is no signal to end by. The default action has to be
  // back before the raise, or Note would merely store the number again.
  const int signo = g_arrived;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signo, &action, nullptr);
  ::raise(signo);
  ::_exit(128 + signo);  // should the signal be blocked
}

}  // namespace bravello::tool
