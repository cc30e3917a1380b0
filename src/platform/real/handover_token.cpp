#include "platform/real/handover_token.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace bravello {

namespace {

constexpr const char* kMemfdName = "bravello-manager";
constexpr std::size_t kMaxToken = 512;

// True when fd is one of our in-memory files (not a file or pipe someone put there).
bool IsTokenFile(int fd) {
  char link[64];
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
  if (n <= 0) return false;
  link[n] = '\0';
  return std::strncmp(link, "/memfd:bravello-manager", 23) == 0;
}

}  // namespace

void PrepareTokenForExec(const std::string& token) {
  int fd = ::memfd_create(kMemfdName, MFD_ALLOW_SEALING);
  if (fd < 0) ThrowErrno(errno, "authentication hand-over");
  if (::write(fd, token.data(), token.size()) != static_cast<ssize_t>(token.size())) {
    int e = errno;
    ::close(fd);
    ThrowErrno(e, "authentication hand-over");
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  ::setenv(kTokenFdVariable, std::to_string(fd).c_str(), 1);
}

std::optional<std::string> TakeInheritedToken() {
  const char* text = std::getenv(kTokenFdVariable);
  if (text == nullptr) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  ::unsetenv(kTokenFdVariable);
  if (end == text || *end != '\0' || value < 3 || value > 1'000'000) return std::nullopt;
  int fd = static_cast<int>(value);
  if (::fcntl(fd, F_GETFD) < 0 || !IsTokenFile(fd)) return std::nullopt;
  std::string token(kMaxToken, '\0');
  ssize_t n = ::pread(fd, token.data(), token.size(), 0);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  token.resize(static_cast<std::size_t>(n));
  return token;
}

}  // namespace bravello
