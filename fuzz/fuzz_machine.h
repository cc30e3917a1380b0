// The machine the fuzzers run the system on: club files in memory, keys from a list, virtual
// time, no screen, no sound, no printer.
#pragma once

#include <deque>
#include <string>

#include "memory_files.h"
#include "platform/machine.h"

namespace bravello::fuzz {

// Thrown when the program waits and no key is left, or it keeps looking at an empty keyboard
// without ever waiting for a key.
struct OutOfKeys {};

class FuzzMachine final : public Machine {
 public:
  MemoryFileSystem files;
  std::deque<KeyEvent> keys;

  void Present(const TextPage&, const CursorState&) override {}
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override;
  MonoTime Now() override { return now_; }
  LocalDateTime LocalNow() override { return {2026, 6, 1, 12, 0, 0, 0}; }
  double Random() override { return 0.5; }
  void Sound(const Tone&, MonoTime) override {}
  std::unique_ptr<PrinterJob> OpenPrinter() override { return nullptr; }
  FileSystem& Files() override { return files; }
  std::optional<std::string> FindProgram(std::string_view, ProgramKind) override {
    return std::nullopt;
  }
  void StartProgram(const std::string&, ProgramKind) override {}

 private:
  MonoTime now_ = 0;
  int emptyLooks_ = 0;
};

}  // namespace bravello::fuzz
