// The controlling terminal: raw mode with signals off, the way back to the mode it had, and
// an emergency restore that is safe inside a signal handler.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "platform/real/renderer.h"

namespace bravello {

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
  [[nodiscard]] bool Raw() const;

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
};

}  // namespace bravello
