// A machine that does nothing, for tests that need a Machine but only a few of its services:
// a test machine derives from it and overrides what it uses. Nothing is shown, sounded or
// printed; a wait lets virtual time pass to its deadline and returns no key; the club
// directory holds no file (override Files() for one that does); no program can be found.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/machine.h"

namespace bravello::test {

// A directory without files that takes none: every open, read and write is error 53.
class NoFiles final : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode) override { Missing(name); }
  bool Exists(std::string_view) override { return false; }
  void Rename(std::string_view from, std::string_view) override { Missing(from); }
  void Replace(std::string_view from, std::string_view) override { Missing(from); }
  void Remove(std::string_view name) override { Missing(name); }
  void SyncDirectory() override {}
  std::string ReadAll(std::string_view name) override { Missing(name); }
  void WriteAtomically(std::string_view name, std::string_view) override { Missing(name); }

 private:
  [[noreturn]] static void Missing(std::string_view name) {
    throw RunTimeError{err::kFileNotFound, std::string(name)};
  }
};

class NullMachine : public Machine {
 public:
  void Present(const TextPage&, const CursorState&) override {}
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    if (deadline > now_ && deadline != kForever) now_ = deadline;
    return std::nullopt;
  }
  MonoTime Now() override { return now_; }
  LocalDateTime LocalNow() override { return {}; }
  double Random() override { return 0; }
  void Sound(const Tone&, MonoTime) override {}
  std::unique_ptr<PrinterJob> OpenPrinter() override { return nullptr; }
  FileSystem& Files() override { return noFiles_; }
  std::optional<std::string> FindProgram(std::string_view, ProgramKind) override {
    return std::nullopt;
  }
  void StartProgram(const std::string&, ProgramKind) override {}

 private:
  MonoTime now_ = 0;
  NoFiles noFiles_;
};

}  // namespace bravello::test
