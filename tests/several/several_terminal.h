// One terminal of a campaign of several: a real MARDEK or PELWIN in a pseudo-terminal, and the
// user at it, who does one operation after another, each step when the screen shows what it
// waits for. It gives up an operation the program refuses (a record in use at another
// terminal, a golfer not found) and goes back to the main menu with F10.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pty_session.h"
#include "several_model.h"
#include "several_operations.h"

namespace bravello::test {

struct TerminalFigures {
  int started = 0;    // operations begun
  int confirmed = 0;  // changes seen done
  int refused = 0;    // given up: in use, not found, taken meanwhile
  int inUse = 0;      // of them: the record in use at another terminal
  int waited = 0;     // operations that met the waiting screen
  int killed = 0;
  int inDoubt = 0;  // killed (or stopped by an error) between the save and its confirmation
  int views = 0;    // views and browses done
  int errors = 0;   // error screens after a purge cut off (the program started again)

  TerminalFigures& operator+=(const TerminalFigures& o) {
    started += o.started;
    confirmed += o.confirmed;
    refused += o.refused;
    inUse += o.inUse;
    waited += o.waited;
    killed += o.killed;
    inDoubt += o.inDoubt;
    views += o.views;
    errors += o.errors;
    return *this;
  }
};

class Terminal {
 public:
  Terminal(int slot, bool manager, std::string club, std::uint64_t seed);
  ~Terminal();

  // Reads what the program wrote and takes the next step where the screen allows it. `now` is
  // the run's clock; new operations start only while `working`.
  void Tick(double now, bool working, Known& known, std::vector<Op>& done,
            std::vector<std::string>& problems);
  // SIGKILL to the program; an operation whose save was under way is in doubt. It starts again
  // at the next tick after `restartAt`.
  void Kill(double now, double restartAt, std::vector<Op>& done, Known& known);
  // At the program's main menu (or not running) with nothing under way.
  [[nodiscard]] bool Idle() const;
  // The change under way has had its last key and is not yet seen done.
  [[nodiscard]] bool Saving() const {
    return session_ && !stages_.empty() && changes_ && saveSent_ && !confirmedNow_;
  }
  [[nodiscard]] const TerminalFigures& Figures() const { return figures_; }
  [[nodiscard]] bool Manager() const { return manager_; }

 private:
  void Start(double now);
  [[nodiscard]] bool AtMainMenu() const;
  [[nodiscard]] bool Holds(const Expect& e, const std::string& screen) const;
  void Begin(double now, Known& known);
  void GiveUp(double now);

  int slot_;
  bool manager_;
  std::string club_;
  std::mt19937_64 random_;
  std::unique_ptr<PtySession> session_;
  double restartAt_ = 0;
  double idleUntil_ = 0;

  // The operation under way.
  std::vector<Stage> stages_;
  std::size_t stage_ = 0;
  double stageSince_ = 0;
  bool changes_ = false;  // the operation changes the club (an Op to record)
  bool saveSent_ = false;
  bool confirmedNow_ = false;  // the operation's change has been seen done
  bool sawWaiting_ = false;
  Op op_;
  // Giving up: the message box closed, then F10, then the main menu.
  bool recovering_ = false;
  double recoverSince_ = 0;
  bool f10Sent_ = false;
  TerminalFigures figures_;
};

}  // namespace bravello::test
