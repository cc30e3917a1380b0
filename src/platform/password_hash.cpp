#include "platform/password_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "platform/errors.h"

namespace bravello {

namespace {

// crypt_r's working area is large (over 32 KB): kept off the stack and wiped after use.
struct CryptArea {
  CryptArea() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof *data); }
  ~CryptArea() { explicit_bzero(data.get(), sizeof *data); }
  CryptArea(const CryptArea&) = delete;
  CryptArea& operator=(const CryptArea&) = delete;
  std::unique_ptr<crypt_data> data;
};

}  // namespace

std::string HashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) {
    throw RunTimeError{err::kIllegalFunctionCall, "no random salt for the password hash"};
  }
  std::string phrase(password);
  CryptArea area;
  const char* hash = crypt_r(phrase.c_str(), setting, area.data.get());
  explicit_bzero(phrase.data(), phrase.size());
  if (hash == nullptr || hash[0] == '*') {
    throw RunTimeError{err::kIllegalFunctionCall, "password hashing failed"};
  }
  return hash;
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
  if (hash.empty() || hash[0] != '$') return false;
  std::string phrase(password);
  std::string setting(hash);
  CryptArea area;
  const char* computed = crypt_r(phrase.c_str(), setting.c_str(), area.data.get());
  explicit_bzero(phrase.data(), phrase.size());
  if (computed == nullptr || computed[0] == '*') return false;
  std::size_t n = std::strlen(computed);
  if (n != hash.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(computed[i] ^ hash[i]);
  return diff == 0;
}

}  // namespace bravello
