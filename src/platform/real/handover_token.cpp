#include "platform/real/handover_token.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace bravello {

namespace {

constexpr const char* kMemfdName = "bravello-manager";
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSecretText = 2 * kSecretBytes;

int g_tokenFd = -1;                   // the descriptor prepared for the next program
std::optional<std::string> g_record;  // the name of the record prepared for it

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start time of process `pid` in clock ticks since boot (field 22 of its stat), or "".
std::string StartTime(const std::string& pid) {
  std::string stat = ReadSmallFile("/proc/" + pid + "/stat");
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int n = 3; n <= 22 && fields >> field; ++n) {
    if (n == 22) return field;
  }
  return {};
}

std::string BootId() {
  std::string id = ReadSmallFile("/proc/sys/kernel/random/boot_id");
  std::string out;
  for (char c : id) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) out += c;
  }
  return out;
}

// "BOOT-PID-START": this process in this boot, the same across exec; nothing without /proc.
std::optional<std::string> RecordName(const std::string& pid) {
  const std::string boot = BootId();
  const std::string start = StartTime(pid);
  if (boot.empty() || start.empty()) return std::nullopt;
  return boot + "-" + pid + "-" + start;
}

std::optional<std::string> OwnRecordName() { return RecordName(std::to_string(::getpid())); }

// The directory of the records, the user's alone; -1 when there is none (or it could be
// another's).
int OpenRecordDirectory(bool create) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = runtime != nullptr && runtime[0] == '/'
                              ? std::string(runtime) + "/bravello"
                              : "/tmp/bravello-" + std::to_string(::geteuid());
  if (create) ::mkdir(dir.c_str(), 0700);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

bool SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != kSecretText || b.size() != kSecretText) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Removes the records of processes that are gone (or of an earlier boot), left by a program
// that ended between making its record and the exec.
void RemoveStaleRecords(int dirFd) {
  int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    const std::size_t first = name.find('-');
    const std::size_t second = name.find('-', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    if (RecordName(name.substr(first + 1, second - first - 1)) != name) {
      ::unlinkat(dirFd, name.c_str(), 0);
    }
  }
  ::closedir(dir);
}

// The secret in this process's record, which goes; nothing when there is none.
std::optional<std::string> TakeOwnRecord() {
  std::optional<std::string> name = OwnRecordName();
  if (!name) return std::nullopt;
  int dirFd = OpenRecordDirectory(false);
  if (dirFd < 0) return std::nullopt;
  std::optional<std::string> secret;
  int fd = ::openat(dirFd, name->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    char buf[kSecretText + 1];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_nlink == 1) {
      ssize_t n = ::pread(fd, buf, sizeof buf, 0);
      if (n == static_cast<ssize_t>(kSecretText)) secret.emplace(buf, kSecretText);
    }
    ::close(fd);
    ::unlinkat(dirFd, name->c_str(), 0);
  }
  ::close(dirFd);
  return secret;
}

// True when fd is an in-memory file of ours (not a file or pipe put there).
bool IsTokenFile(int fd) {
  char link[64];
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
  if (n <= 0) return false;
  link[n] = '\0';
  return std::strncmp(link, "/memfd:bravello-manager", 23) == 0;
}

// The secret on the inherited descriptor, which is closed; the variable goes.
std::optional<std::string> TakeSecretFromDescriptor() {
  const char* text = std::getenv(kTokenFdVariable);
  if (text == nullptr) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  ::unsetenv(kTokenFdVariable);
  if (end == text || *end != '\0' || value < 3 || value > 1'000'000) return std::nullopt;
  int fd = static_cast<int>(value);
  if (::fcntl(fd, F_GETFD) < 0 || !IsTokenFile(fd)) return std::nullopt;
  std::string secret(kSecretText + 1, '\0');
  ssize_t n = ::pread(fd, secret.data(), secret.size(), 0);
  ::close(fd);
  if (n != static_cast<ssize_t>(kSecretText)) return std::nullopt;
  secret.resize(kSecretText);
  return secret;
}

}  // namespace

bool PrepareAuthenticationForExec() {
  WithdrawAuthentication();
  std::optional<std::string> name = OwnRecordName();
  if (!name) return false;
  std::array<unsigned char, kSecretBytes> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    return false;
  }
  std::string secret = Hex(bytes.data(), bytes.size());
  explicit_bzero(bytes.data(), bytes.size());
  int dirFd = OpenRecordDirectory(true);
  if (dirFd < 0) return false;
  RemoveStaleRecords(dirFd);
  bool recorded = false;
  // A record of this process left by an earlier hand-over gives way to the new one.
  ::unlinkat(dirFd, name->c_str(), 0);
  int fd =
      ::openat(dirFd, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    recorded = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    ::close(fd);
    if (!recorded) ::unlinkat(dirFd, name->c_str(), 0);
  }
  ::close(dirFd);
  if (!recorded) return false;
  g_record = name;
  // Inherited by the next program (no close-on-exec), sealed against change.
  g_tokenFd = ::memfd_create(kMemfdName, MFD_ALLOW_SEALING);
  if (g_tokenFd < 0 ||
      ::write(g_tokenFd, secret.data(), secret.size()) != static_cast<ssize_t>(secret.size())) {
    explicit_bzero(secret.data(), secret.size());
    WithdrawAuthentication();
    return false;
  }
  explicit_bzero(secret.data(), secret.size());
  ::fcntl(g_tokenFd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  ::setenv(kTokenFdVariable, std::to_string(g_tokenFd).c_str(), 1);
  return true;
}

void WithdrawAuthentication() {
  ::unsetenv(kTokenFdVariable);
  if (g_tokenFd >= 0) ::close(g_tokenFd);
  g_tokenFd = -1;
  if (g_record) {
    int dirFd = OpenRecordDirectory(false);
    if (dirFd >= 0) {
      ::unlinkat(dirFd, g_record->c_str(), 0);
      ::close(dirFd);
    }
    g_record.reset();
  }
}

bool TakeInheritedAuthentication() {
  std::optional<std::string> secret = TakeSecretFromDescriptor();
  std::optional<std::string> recorded = TakeOwnRecord();
  const bool valid = secret && recorded && SameSecret(*secret, *recorded);
  if (secret) explicit_bzero(secret->data(), secret->size());
  if (recorded) explicit_bzero(recorded->data(), recorded->size());
  return valid;
}

}  // namespace bravello
