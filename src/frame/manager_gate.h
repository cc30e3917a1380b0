// The manager's password check. With a password set, the programs that change the club's
// records ask for it before their main menu first shows, unless the program that started them
// handed over an authentication made in this run of the suite.
#pragma once

#include "data/password_failures.h"
#include "frame/module.h"

namespace bravello {

// The longest manager's password the prompt takes.
constexpr std::size_t kManagerPasswordMaximum = 32;
// Wrong passwords before the prompt gives up.
constexpr int kManagerPasswordTries = kPasswordRoundTries;

// Returns once the manager is authenticated (at once when no password is set). A wrong
// password is counted in ITEM.007 and shows message 4; after the last try, or Esc, the player's
// module is started. After each failed round of wrong answers (kept across program starts,
// data/password_failures.h) the prompt waits, longer each round, before it takes the next
// answer, showing how long; a failed round also goes into the journal.
void PassManagerGate(Module& m);

}  // namespace bravello
