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

}  // namespace bravello
