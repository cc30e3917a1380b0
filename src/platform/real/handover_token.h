// The manager's authentication handed from one program of the suite to the next across exec.
//
// The program that hands it over makes a random secret, puts it on an anonymous in-memory file
// that the next program inherits (kTokenFdVariable names the descriptor), and keeps the same
// secret in a record of its own process, in a directory of the user's alone
// ($XDG_RUNTIME_DIR/bravello, else /tmp/bravello-UID; mode 0700, records 0600). The record is
// named by the boot, the process id and the process's start time, which exec keeps. The next
// program takes the authentication only when the secret on the descriptor is the one in the
// record of its own process, and it removes that record whatever it held. Nothing in the club
// directory or a backup tells the secret, another user can neither read nor write the record,
// and a program started afresh from a shell is another process, which has none.
#pragma once

namespace bravello {

// The environment variable naming the inherited descriptor.
inline constexpr const char* kTokenFdVariable = "BRAVELLO_MANAGER_FD";

// Sets up both halves for the next exec; false when it cannot (the next program then asks for
// the password).
bool PrepareAuthenticationForExec();
// After an exec that failed: the record and the descriptor go.
void WithdrawAuthentication();
// True when the program before handed over an authentication valid for this very process.
// Taken once: the descriptor, the variable and this process's record are gone afterwards.
bool TakeInheritedAuthentication();

}  // namespace bravello
