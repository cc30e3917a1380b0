// The signals of the terminal session. SIGTERM, SIGHUP and SIGINT ask the program to end,
// SIGTSTP to suspend, SIGCONT and SIGWINCH to redraw: each only notes the event for the wait
// loop, which acts on it. A crash signal restores the terminal and ends the program at once.
#pragma once

namespace bravello::signals {

struct Events {
  int terminate = 0;  // the signal that asks the program to end, 0 when none
  bool suspend = false;
  bool resume = false;
  bool resize = false;
};

// Installs the handlers; returns a descriptor that is readable while events are waiting.
int Install();
// Puts the default handlers back (before another program replaces this one).
void Uninstall();
// The events since the last call.
Events Take();
// Stops the program as SIGTSTP would, and returns when it is continued.
void StopSelf();

}  // namespace bravello::signals
