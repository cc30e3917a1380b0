// Another program that rewrites a club file at the very moment this one does: at this
// program's first write of `file`, it runs `rewrite` under the rewrite lock from a thread of
// its own, and notes whether it still had to wait for this program 200 ms later.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "data/club_locks.h"
#include "harness/faulty_files.h"
#include "harness/headless_machine.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {

class RivalRewrite {
 public:
  RivalRewrite(HeadlessMachine& machine, const std::string& dir, std::string file,
               std::function<void(FileSystem&)> rewrite)
      : files_(dir),
        locks_(files_),
        file_(std::move(file)),
        rewrite_(std::move(rewrite)),
        hooked_(machine.Posix(), [this](const FileOp& op) { AtWrite(op); }) {
    machine.SetFileSystem(&hooked_);
  }
  ~RivalRewrite() { Join(); }
  RivalRewrite(const RivalRewrite&) = delete;
  RivalRewrite& operator=(const RivalRewrite&) = delete;

  // True once it has rewritten (it started at all); waits for it.
  bool Join() {
    if (!thread_.joinable()) return false;
    thread_.join();
    return true;
  }
  // It was still waiting 200 ms after this program's write began.
  [[nodiscard]] bool Waited() const { return waited_; }

 private:
  void AtWrite(const FileOp& op) {
    if (op.kind != FileOpKind::kWrite || op.name != file_ || thread_.joinable()) return;
    thread_ = std::thread([this] {
      RewriteHeld held(&locks_);
      rewrite_(files_);
      done_ = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    waited_ = !done_;
  }

  PosixFileSystem files_;
  ClubLocks locks_;
  std::string file_;
  std::function<void(FileSystem&)> rewrite_;
  HookedFileSystem hooked_;
  std::thread thread_;
  std::atomic<bool> done_ = false;
  bool waited_ = false;
};

}  // namespace bravello::test
