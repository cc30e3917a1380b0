/*
 * Makes and checks password hashes through crypt_r, whose result repeats the setting (prefix,
 * parameters, salt) in front of the computed sum. A stored hash can therefore serve as the setting
 * for a check: the same password gives the same string again. The form check reads the text alone,
 * while the usability check also runs the slow hash once.
 */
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
  // explicit_bzero, since a plain memset just before the memory is freed may be optimised away.
  ~CryptArea() { explicit_bzero(data.get(), sizeof *data); }
  CryptArea(const CryptArea&) = delete;
  CryptArea& operator=(const CryptArea&) = delete;
  std::unique_ptr<crypt_data> data;
};

}  // namespace

std::string HashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // The null pointer and the two zeros leave the random bytes and the cost to the library.
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) {
    throw RunTimeError{err::kIllegalFunctionCall, "no random salt for the password hash"};
  }
  std::string phrase(password);
  CryptArea area;
  const char* hash = crypt_r(phrase.c_str(), setting, area.data.get());
  explicit_bzero(phrase.data(), phrase.size());
  // The library can report failure by a string starting with '*' instead of null; stored as a
  // hash, it would match no password.
  if (hash == nullptr || hash[0] == '*') {
    throw RunTimeError{err::kIllegalFunctionCall, "password hashing failed"};
  }
  // `hash` points into `area`, so the returned string is copied out before the destructor wipes
  // it.
  return hash;
}

bool IsWellFormedPasswordHash(std::string_view hash) {
  constexpr std::string_view kPrefix = "$y$";
  constexpr std::size_t kHashLength = 43;
  auto inAlphabet = [](std::string_view part) {
    if (part.empty()) return false;
    for (char c : part) {
      if (!(c == '.' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
            (c >= 'a' && c <= 'z'))) {
        return false;
      }
    }
    return true;
  };
  if (!hash.starts_with(kPrefix)) return false;
  // For "$y$j9T$abc$" and a sum, saltAt is 6 and sumAt 10, giving "j9T" and "abc". A further '$'
  // would land in the sum and fail the alphabet test.
  const std::size_t saltAt = hash.find('$', kPrefix.size());
  if (saltAt == std::string_view::npos) return false;
  const std::size_t sumAt = hash.find('$', saltAt + 1);
  if (sumAt == std::string_view::npos) return false;
  const std::string_view params = hash.substr(kPrefix.size(), saltAt - kPrefix.size());
  const std::string_view salt = hash.substr(saltAt + 1, sumAt - saltAt - 1);
  const std::string_view sum = hash.substr(sumAt + 1);
  return inAlphabet(params) && inAlphabet(salt) && sum.size() == kHashLength && inAlphabet(sum);
}

bool IsUsablePasswordHash(std::string_view hash) {
  if (!IsWellFormedPasswordHash(hash)) return false;
  // The library reads the parameters and the salt as it does when a password is checked.
  std::string setting(hash);
  CryptArea area;
  const char* computed = crypt_r("", setting.c_str(), area.data.get());
  if (computed == nullptr || computed[0] == '*' || std::strlen(computed) != hash.size()) {
    return false;
  }
  const std::size_t sumAt = hash.rfind('$') + 1;
  // The sum of the empty password will normally differ, so just the part up to and including the
  // last '$' is compared.
  return std::string_view(computed, sumAt) == hash.substr(0, sumAt);
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
  // Refuses an empty hash and the old crypt forms without '$', but not other '$' methods.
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
  // Gathers the differences of all bytes without stopping at the first, so the time taken does not
  // tell where a mismatch lies.
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(computed[i] ^ hash[i]);
  return diff == 0;
}

}  // namespace bravello
