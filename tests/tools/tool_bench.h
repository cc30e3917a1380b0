// A helper program of the suite on the headless machine, with MARDEK present to go back to.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "harness/club.h"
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

// The club directory with a disk that is full for every whole-file write.
class FullDisk final : public FileSystem {
 public:
  explicit FullDisk(FileSystem& files) : files_(files) {}
  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) override {
    return files_.Open(name, mode);
  }
  bool Exists(std::string_view name) override { return files_.Exists(name); }
  void Rename(std::string_view from, std::string_view to) override { files_.Rename(from, to); }
  void Replace(std::string_view from, std::string_view to) override { files_.Replace(from, to); }
  void Remove(std::string_view name) override { files_.Remove(name); }
  void SyncDirectory() override { files_.SyncDirectory(); }
  std::string ReadAll(std::string_view name) override { return files_.ReadAll(name); }
  void WriteAtomically(std::string_view name, std::string_view) override {
    throw RunTimeError{err::kDiskFull, std::string(name)};
  }

 private:
  FileSystem& files_;
};

// True when `text` stands somewhere in `row`.
inline bool Shows(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

}  // namespace bravello::test
