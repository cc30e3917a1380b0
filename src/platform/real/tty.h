// The controlling terminal: raw mode with signals off, the way back to the mode it had, and
// an emergency restore that is safe inside a signal handler.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "platform/real/renderer.h"

namespace bravello {

// The environment variable that hands the terminal's mode from before the suite to the next
// program of the suite.
inline constexpr const char* kTtyModeVariable = "BRAVELLO_TTY_MODE";
// Set across a hand-over when the answers to the program before's start-up queries had not
// come by the end of its wait for them.
inline constexpr const char* kTtyAnswersDueVariable = "BRAVELLO_TTY_ANSWERS_DUE";

class Tty {
 public:
  // Opens the controlling terminal; throws RunTimeError 68 when there is none.
  Tty();
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Raw mode: no echo, no line editing, no signals from keys, no output processing. While raw,
  // standard error (when it is this terminal) goes nowhere, so that libraries keep off the screen.
  void EnterRaw();
  // Writes `bytes` and returns the terminal to the mode it had before EnterRaw.
  void Restore(std::string_view bytes);
  // Writes `bytes` and leaves the terminal raw, its signal keys off, for the next program of
  // the suite: a key typed while it starts is a key for it, not a signal that ends it. The
  // mode to give back when the suite is left goes with it (kTtyModeVariable), and the next
  // program takes it when it finds the terminal raw. `answersDue`: the terminal has yet to
  // answer this program's start-up queries.
  void HandOver(std::string_view bytes, bool answersDue);
  [[nodiscard]] bool Raw() const;
  // True when the program before, one of the suite, handed the terminal over to this one.
  [[nodiscard]] bool HandedOver() const { return handedOver_; }
  // True when it handed it over before the answers to its queries came.
  [[nodiscard]] bool AnswersDue() const { return answersDue_; }

  // Writes everything; a terminal that has gone away is ignored.
  void Write(std::string_view bytes);
  // Reads what is waiting: the byte count, 0 when the terminal has hung up, -1 for nothing.
  ssize_t Read(char* buf, std::size_t size);
  [[nodiscard]] TerminalSize Size() const;
  [[nodiscard]] int Fd() const { return fd_; }

  // The bytes an emergency restore writes (at most 120).
  static void SetEmergencyBytes(std::string_view bytes);
  // Restores the terminal from a signal handler or at exit; async-signal-safe.
  static void EmergencyRestore();

 private:
  int fd_ = -1;
  bool handedOver_ = false;
  bool answersDue_ = false;
};

}  // namespace bravello
