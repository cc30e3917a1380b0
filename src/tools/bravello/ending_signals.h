// The signals that ask a command to end (SIGTERM, SIGHUP, SIGINT), held off while it has work
// in hand that it must undo first.
#pragma once

namespace bravello::tool {

// While one lives, those signals are noted instead of ending the program; it puts the previous
// actions back when it goes.
class EndingSignals {
 public:
  EndingSignals();
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // True once one of them has arrived.
  [[nodiscard]] bool Arrived() const;
  // Ends the program by the signal that arrived, as it would have ended without the guard.
  [[noreturn]] void EndByIt();
};

}  // namespace bravello::tool
