// A minimal machine over a temporary club directory, for the data tests that need a Module but
// no keys: waits return at once with no key, time stands still.
#pragma once

#include <vector>

#include "frame/module.h"
#include "frame/profiles.h"
#include "platform/machine.h"
#include "temp_club.h"

namespace bravello::test {

class QuietMachine final : public Machine {
 public:
  explicit QuietMachine(FileSystem& files) : files_(files) {}
  void Present(const TextPage& page, const CursorState&) override { presented.push_back(page); }
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    if (deadline > now_ && deadline != kForever) now_ = deadline;
    return std::nullopt;
  }
  MonoTime Now() override { return now_; }
  LocalDateTime LocalNow() override { return {}; }
  double Random() override { return 0; }
  void Sound(const Tone&, MonoTime) override {}
  std::unique_ptr<PrinterJob> OpenPrinter() override { return nullptr; }
  FileSystem& Files() override { return files_; }
  std::optional<std::string> FindProgram(std::string_view, ProgramKind) override {
    return std::nullopt;
  }
  void StartProgram(const std::string&, ProgramKind) override {}

  std::vector<TextPage> presented;  // the screen at every wait

 private:
  FileSystem& files_;
  MonoTime now_ = 0;
};

// A manager's module over a temporary club directory.
struct ModuleOnDisk {
  TempClub club;
  QuietMachine machine{club.Files()};
  Module m{machine, kMardek};
};

}  // namespace bravello::test
