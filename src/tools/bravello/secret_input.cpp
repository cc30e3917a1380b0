/*
 * Reads one secret line with the terminal's echo off, and blanks secrets in memory. ReadSecretLine
 * writes the prompt and then builds a NoEcho, whose constructor saves the terminal state and hooks
 * four signals; leaving the block undoes both before the line is handed back. gSaved and gEchoOff
 * are shared by that object and the signal handler, so two NoEcho objects must not be alive at
 * once.
 */
#include "secret_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace bravello::tool {

namespace {

// The terminal state to bring back, also from a signal handler.
termios gSaved{};
volatile std::sig_atomic_t gEchoOff = 0;

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Restoring the default action before raising again lets the process end by the signal itself, so
// a parent sees the usual status. The signal is blocked while its handler runs, so the raised one
// arrives on return.
void RestoreAndRaise(int sig) {
  if (gEchoOff != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Echo off for as long as it lives.
class NoEcho {
 public:
  NoEcho() {
    // Fails when standard input is no terminal; active_ then stays false and the destructor
    // touches nothing. gSaved has to be filled before the handlers go in, since they write it
    // back.
    if (::tcgetattr(STDIN_FILENO, &gSaved) != 0) return;
    struct sigaction action {};
    action.sa_handler = RestoreAndRaise;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &old_[i]);
    termios quiet = gSaved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // ECHONL still echoes the line end, so later output starts on a new row.
    quiet.c_lflag |= ECHONL;
    // Set before the echo goes off: a signal between the two lines then restores a state that is
    // merely unchanged, whereas the other order could leave the terminal silent.
    gEchoOff = 1;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) gEchoOff = 0;
    active_ = true;
  }
  ~NoEcho() {
    if (!active_) return;
    // Echo comes back while the handlers are still in place, so a signal at this point cannot
    // leave it off.
    if (gEchoOff != 0) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved);
    gEchoOff = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  bool active_ = false;
  std::array<struct sigaction, kSignals.size()> old_{};
};

}  // namespace

void Wipe(std::string& secret) {
  // Writes through volatile may not be optimised away, though nothing reads the characters again.
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = '\0';
  secret.clear();
}

std::optional<std::string> ReadSecretLine(std::istream& in, bool terminal, std::ostream& prompts,
                                          std::string_view prompt) {
  std::string line;
  line.reserve(256);  // no copies left behind by growing
  bool ended = false;
  {
    std::optional<NoEcho> quiet;
    if (terminal) {
      prompts << prompt << std::flush;
      quiet.emplace();
    }
    // An int keeps the end of input apart from a byte of value 255.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
      if (c == '\n') {
        ended = true;
        break;
      }
      line.push_back(static_cast<char>(c));
    }
  }
  // An empty line that was ended gives an empty text; only input that stops before any character
  // gives nothing.
  if (!ended && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace bravello::tool
