// The headless machine: scripted keys, virtual time, captured tones, printer bytes and program
// starts, over a temporary club directory.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {
  std::string why;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::string& path);

// A temporary directory, removed with its files at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] std::string File(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }
  // Whole content of a file of the directory ("" when missing); writing one.
  [[nodiscard]] std::string Read(std::string_view name) const;
  void Write(std::string_view name, std::string_view bytes) const;
  [[nodiscard]] bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

struct SoundedTone {
  Tone tone;
  MonoTime start = 0;
};

class HeadlessMachine final : public Machine {
 public:
  explicit HeadlessMachine(const std::string& clubDirectory);

  // --- The script. Keys are taken in order; each becomes available `delay` after the item
  // before it was taken (0: at once, so a key is already waiting).
  HeadlessMachine& Press(KeyEvent key, double delaySeconds = 0);
  // Each character as a key (with its letter scan code).
  HeadlessMachine& Type(std::string_view text);
  HeadlessMachine& Enter() { return Press(CharKey(13)); }
  HeadlessMachine& Esc() { return Press(CharKey(27)); }
  HeadlessMachine& Ext(std::uint8_t scanCode, std::uint8_t shiftState = 0) {
    return Press(ExtKey(scanCode, shiftState));
  }
  // No key for this long.
  HeadlessMachine& Idle(double seconds);
  // Runs when the program next waits (it has drawn everything it draws before that wait).
  HeadlessMachine& Then(std::function<void()> check);
  [[nodiscard]] bool ScriptDone() const { return script_.empty(); }
  // Drops what is left of the script (a check may call it, then script anew).
  void ClearScript() { script_.clear(); }

  // --- What happened.
  std::vector<SoundedTone> tones;
  std::string printed;
  int printJobs = 0;
  std::vector<std::string> started;        // paths of programs started
  std::vector<ProgramKind> startedKinds;   // and their kinds
  std::vector<bool> startedAuthenticated;  // each handed the manager's authentication
  int presents = 0;

  // --- Settings of the machine.
  bool printerAttached = true;
  std::optional<int> printerFailure;                // error number thrown while a job is written
  LocalDateTime epoch{2026, 12, 22, 10, 30, 0, 0};  // the local time when the clock reads 0
  std::vector<std::string> programDirectories;      // searched after the club directory
  bool handedOverAuthentication = false;            // by the program before
  std::optional<int> startFailure;  // the next StartProgram fails with this error (exec refused)
  PosixFileSystem& Posix() { return files_; }
  void SetFileSystem(FileSystem* files) { filesOverride_ = files; }

  // --- Machine.
  void Present(const TextPage& page, const CursorState& cursor) override;
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override;
  MonoTime Now() override { return now_; }
  LocalDateTime LocalNow() override;
  double Random() override;
  void Sound(const Tone& tone, MonoTime start) override;
  std::unique_ptr<PrinterJob> OpenPrinter() override;
  FileSystem& Files() override { return filesOverride_ ? *filesOverride_ : files_; }
  // The club directory first, then programDirectories, whatever the program's kind (the real
  // machine's rule is the launcher's, tested on its own).
  std::optional<std::string> FindProgram(std::string_view name, ProgramKind kind) override;
  void StartProgram(const std::string& path, ProgramKind kind) override {
    if (startFailure) throw RunTimeError{*std::exchange(startFailure, std::nullopt), path};
    started.push_back(path);
    startedKinds.push_back(kind);
    startedAuthenticated.push_back(std::exchange(handOver_, false));
  }
  bool TakeHandedOverAuthentication() override {
    return std::exchange(handedOverAuthentication, false);
  }
  void HandOverAuthentication() override { handOver_ = true; }

  TextPage lastPage;
  CursorState lastCursor;

 private:
  struct Item {
    std::optional<KeyEvent> key;  // nothing: only time passes
    MonoTime delay = 0;
    std::function<void()> check;
  };

  PosixFileSystem files_;
  FileSystem* filesOverride_ = nullptr;
  bool handOver_ = false;
  std::string clubDirectory_;
  std::deque<Item> script_;
  MonoTime now_ = 0;
  MonoTime headSince_ = 0;
  long idleWaits_ = 0;
  std::uint64_t random_ = 0x2545F4914F6CDD1DULL;
};

// A key for a character (letters get their scan code).
inline KeyEvent Key(char c) { return CharKey(static_cast<std::uint8_t>(c)); }

}  // namespace bravello::test
