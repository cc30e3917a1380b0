// Slow salted password hashes (yescrypt through crypt(3)).
#pragma once

#include <string>
#include <string_view>

namespace bravello {

// A new yescrypt hash of the password with a fresh random salt. A failure of the hashing
// library is RunTimeError 5.
std::string HashPassword(std::string_view password);

// True when the password matches the hash; a malformed hash matches nothing.
bool VerifyPassword(std::string_view password, std::string_view hash);

// True when `hash` has the form of a yescrypt hash: "$y$", its parameters, "$", its salt, "$"
// and the 43 characters of the hash itself, all in crypt's alphabet (./0-9A-Za-z).
bool IsWellFormedPasswordHash(std::string_view hash);
// True when it is well formed and the hashing library takes its parameters and salt, so that
// some password can match it.
bool IsUsablePasswordHash(std::string_view hash);

}  // namespace bravello
