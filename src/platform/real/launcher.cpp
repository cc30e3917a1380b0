#include "platform/real/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace bravello {

namespace {

bool IsProgram(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return buf.data();
}

}  // namespace

std::string ProgramDirectory(const char* argv0) {
  std::vector<char> buf(PATH_MAX);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) return DirectoryOf(std::string(buf.data(), static_cast<std::size_t>(n)));
  std::string a = argv0 != nullptr ? argv0 : "";
  if (a.find('/') == std::string::npos) return {};
  std::vector<char> real(PATH_MAX);
  if (::realpath(a.c_str(), real.data()) != nullptr) return DirectoryOf(real.data());
  return DirectoryOf(a);
}

std::optional<std::string> FindSuiteProgram(std::string_view name, const std::string& programDir) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  std::string club = CurrentDirectory() + "/" + std::string(name);
  if (IsProgram(club)) return club;
  if (!programDir.empty()) {
    std::string installed = programDir + "/" + std::string(name);
    if (IsProgram(installed)) return installed;
  }
  return std::nullopt;
}

int ExecProgram(const std::string& path) {
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv);
  return errno;
}

}  // namespace bravello
