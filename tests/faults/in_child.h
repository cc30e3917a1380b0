// Runs part of a test in a child process, for what the test process itself must not do:
// drop root's rights, or mount a file system in a mount namespace of its own.
#pragma once

#include <functional>
#include <string>

namespace bravello::test {

struct ChildOutcome {
  bool skipped = false;
  std::string text;  // the skip's reason, or the failures ("" when all went well)
};

// The body returns "" when all went well, else what failed. A body that cannot set up what it
// needs throws Skip.
struct Skip {
  std::string reason;
};
ChildOutcome InChild(const std::function<std::string()>& body);

// In the child: gives the directory tree to the unprivileged user `nobody` and becomes that
// user, when running as root (whose rights would pass every permission check). Throws Skip
// when that cannot be done.
void BecomeUnprivileged(const std::string& directory);
// In the child: becomes `nobody` (when running as root), leaving every file as it is.
void BecomeNobody();

// In the child: a mount namespace of its own with a tmpfs of `bytes` at `directory`. Throws
// Skip where mounting is not allowed (not root, or no namespaces).
void MountSmallFileSystem(const std::string& directory, std::size_t bytes);
// Makes that tmpfs read-only.
void RemountReadOnly(const std::string& directory);

}  // namespace bravello::test
