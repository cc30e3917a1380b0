/*
 * Finds the suite's programs and replaces the running process with one of them. FindSuiteProgram
 * looks in the program directory first and, for the club kind alone, in the current directory,
 * where Untrusted must find nothing against the file. ExecProgram repeats that check on an open
 * descriptor just before the exec, as the file may have changed since it was found.
 */
#include "platform/real/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/errors.h"

namespace bravello {

namespace {

bool IsProgram(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string DirectoryOf(const std::string& path) {
  // No slash gives an empty string, and a file directly under the root gives "/", not "".
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return buf.data();
}

// Why a club directory's program may not run, "" when it may: the directory is the group's,
// so only a file that its owner alone can change, and that no other name leads to, is the
// program its owner put there.
std::string Untrusted(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return "belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "may be changed by the group or others";
  if (st.st_nlink != 1) return "has other names (hard links)";
  return "";
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw RunTimeError{err::kPermissionDenied,
                     path + " " + why +
                         ": a program of the club directory runs only when it is "
                         "its owner's alone (this user's or root's)"};
}

}  // namespace

std::string ProgramDirectory(const char* argv0) {
  std::vector<char> buf(PATH_MAX);
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) return DirectoryOf(std::string(buf.data(), static_cast<std::size_t>(n)));
  std::string a = argv0 != nullptr ? argv0 : "";
  // A bare name came from a search of PATH and does not tell the directory.
  if (a.find('/') == std::string::npos) return {};
  std::vector<char> real(PATH_MAX);
  if (::realpath(a.c_str(), real.data()) != nullptr) return DirectoryOf(real.data());
  return DirectoryOf(a);
}

std::optional<std::string> FindSuiteProgram(std::string_view name, const std::string& programDir,
                                            ProgramKind kind) {
  // A slash or a dot name could lead out of the two directories searched.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  if (!programDir.empty()) {
    std::string installed = programDir + "/" + std::string(name);
    if (IsProgram(installed)) return installed;
  }
  if (kind != ProgramKind::kClub) return std::nullopt;
  std::string club = CurrentDirectory() + "/" + std::string(name);
  struct stat st {};
  if (::lstat(club.c_str(), &st) != 0) return std::nullopt;
  // A symbolic link goes on to Untrusted, so that it is refused with a reason and not reported as
  // missing.
  if (!S_ISLNK(st.st_mode) && !IsProgram(club)) return std::nullopt;
  if (std::string why = Untrusted(st); !why.empty()) Refuse(club, why);
  return club;
}

// Returns only when the exec failed, with the error number.
int ExecProgram(const std::string& path, const std::string& programDir) {
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  if (DirectoryOf(path) == programDir) {
    ::execv(path.c_str(), argv);
    return errno;
  }
  // Kept open across the exec: the interpreter of a script reads it by this descriptor.
  int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW);
  if (fd < 0) return errno;
  struct stat st {};
  // With O_PATH, O_NOFOLLOW opens a link itself, which then fails the regular-file test. The check
  // and the exec use one descriptor, so renaming another file into place between them changes
  // nothing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !Untrusted(st).empty()) {
    ::close(fd);
    return EACCES;
  }
  ::fexecve(fd, argv, environ);
  // Saved first, because close may overwrite errno.
  const int e = errno;
  ::close(fd);
  return e;
}

}  // namespace bravello
