/*
 * Forks a child to run a test body and brings the result back through a pipe, as one kind byte
 * ('F' or 'S') and then the text. The steps that drop root's rights or mount a tmpfs change the
 * calling process for good, so they belong inside such a body. They throw Skip when the set-up
 * fails, which the child turns into 'S'. Mounting needs root, so it comes before the rights are
 * dropped.
 */
#include "in_child.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bravello::test {

namespace {

constexpr uid_t kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ChildOutcome InChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {false, "pipe: " + std::string(std::strerror(errno))};
  pid_t child = ::fork();
  if (child < 0) return {false, "fork: " + std::string(std::strerror(errno))};
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string text;
    char kind = 'F';
    try {
      text = body();
    } catch (const Skip& s) {
      kind = 'S';
      text = s.reason;
    } catch (...) {
      text = "the child ended with an exception";
    }
    // The kind byte goes out even with an empty text, so an empty pipe means the child died before
    // this point.
    WriteAll(pipeFds[1], std::string(1, kind) + text);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string got;
  char buf[4096];
  // Reads to the end before waiting: a text larger than the pipe holds would block the child's
  // write, and waitpid would never return.
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // This is the raw wait status: 9 for a SIGKILL, 256 for exit code 1.
  if (got.empty()) return {false, "the child died (status " + std::to_string(status) + ")"};
  return {got[0] == 'S', got.substr(1)};
}

void BecomeUnprivileged(const std::string& directory) {
  if (::geteuid() != 0) return;
  std::error_code ec;
  if (::chown(directory.c_str(), kNobody, kNobody) != 0)
    throw Skip{"chown: " + std::string(std::strerror(errno))};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, ec)) {
    // lchown changes a link itself, never the file it points at.
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
      throw Skip{"chown: " + std::string(std::strerror(errno))};
    }
  }
  BecomeNobody();
}

void BecomeNobody() {
  if (::geteuid() != 0) return;
  // Groups go first, the user last: without root's uid the group calls would be refused.
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
      ::setresuid(kNobody, kNobody, kNobody) != 0) {
    throw Skip{"cannot become an unprivileged user: " + std::string(std::strerror(errno))};
  }
}

void MountSmallFileSystem(const std::string& directory, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) {
    throw Skip{"no mount namespace of its own (needs root): " + std::string(std::strerror(errno))};
  }
  // With shared propagation the tmpfs would also appear outside this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    throw Skip{"cannot make the mounts private: " + std::string(std::strerror(errno))};
  }
  // Mode 0777 lets `nobody` create files here later.
  std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    throw Skip{"cannot mount a tmpfs: " + std::string(std::strerror(errno))};
  }
}

void RemountReadOnly(const std::string& directory) {
  if (::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    throw Skip{"cannot make the tmpfs read-only: " + std::string(std::strerror(errno))};
  }
}

}  // namespace bravello::test
