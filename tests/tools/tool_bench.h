// A helper program of the suite on the headless machine, with MARDEK present to go back to.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/scenario.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello::test {

struct ToolRun : Program {
  explicit ToolRun(const std::string& name) : Program(*FindProfile(name)) { Prepare(); }
  ToolRun(const std::string& name, const TempDir& d) : Program(*FindProfile(name), d) { Prepare(); }

  // True when the run ended by handing over to MARDEK.
  [[nodiscard]] bool WentToManager() const {
    return machine.started.size() == 1 && machine.started[0] == dir.File("MARDEK");
  }
  // The message box's text line and the note line under the work area.
  [[nodiscard]] std::string MessageLine() const { return Row(18); }
  [[nodiscard]] std::string NoteLine() const { return Row(22); }

 private:
  void Prepare() { MakeExecutable(dir, "MARDEK"); }
};

// The club directory on a disk that is full: every write fails with error 61 before any of its
// bytes is written.
class FullDisk final : public HookedFileSystem {
 public:
  explicit FullDisk(FileSystem& files)
      : HookedFileSystem(files, [](const FileOp& op) {
          if (op.kind == FileOpKind::kWrite) throw RunTimeError{err::kDiskFull, op.name};
        }) {}
};

// True when `text` stands somewhere in `row`.
inline bool Shows(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

}  // namespace bravello::test
