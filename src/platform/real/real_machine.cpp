/*
 * Joins the terminal, clocks, audio, files, printer and launcher behind the Machine interface,
 * mostly by passing calls on. What it adds is state that spans calls: the random seed and terminal
 * name, fetched at first use, and the flags for an authentication taken over from another program
 * or to be handed on. StartProgram gives up the audio and the terminal before the exec and takes
 * them back when it fails.
 */
#include "platform/real/real_machine.h"

#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/posix_filesystem.h"
#include "platform/posix_locks.h"
#include "platform/real/audio.h"
#include "platform/real/clock.h"
#include "platform/real/handover_token.h"
#include "platform/real/launcher.h"
#include "platform/real/printer.h"
#include "platform/real/terminal.h"
#include "platform/wall_clock.h"

namespace bravello {

namespace {

class RealMachine final : public Machine {
 public:
  explicit RealMachine(const char* argv0)
      : programDir_(ProgramDirectory(argv0)), files_("."), audio_(MakeAudio()) {
    DropInheritedHold();
  }

  void Present(const TextPage& page, const CursorState& cursor) override {
    terminal_.Present(page, cursor);
  }
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    return terminal_.WaitKey(deadline);
  }
  MonoTime Now() override { return MonotonicNow(); }
  LocalDateTime LocalNow() override { return LocalClockNow(); }
  double Random() override {
    if (!seeded_) {  // at the first use rather than before the first frame
      random_.seed(std::random_device{}());
      seeded_ = true;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  }
  std::string TerminalName() override {
    if (terminalName_.empty()) terminalName_ = ProcessTerminalName();
    return terminalName_;
  }
  void Sound(const Tone& tone, MonoTime start) override { audio_->Play(tone, start); }
  std::unique_ptr<PrinterJob> OpenPrinter() override { return OpenSystemPrinter(); }
  FileSystem& Files() override { return files_; }
  std::optional<std::string> FindProgram(std::string_view name, ProgramKind kind) override {
    return FindSuiteProgram(name, programDir_, kind);
  }

  // Answers true at most once, because the exchange clears the flag that was set at construction.
  bool TakeHandedOverAuthentication() override { return std::exchange(handedOver_, false); }
  // Only notes the request. StartProgram acts on it and clears it, so after a failed start it must
  // be made again.
  void HandOverAuthentication() override { handOver_ = true; }

  void StartProgram(const std::string& path, ProgramKind kind) override {
    if (std::exchange(handOver_, false)) PrepareAuthenticationForExec();
    audio_.reset();
    terminal_.Release(kind);
    // Comes back only when the start failed. The steps below then take back those above, and the
    // error is held in a local because those calls may change errno.
    const int error = ExecProgram(path, programDir_);
    WithdrawAuthentication();
    terminal_.Reclaim();
    audio_ = MakeAudio();
    ThrowErrno(error, "start " + path);
  }

 private:
  // The terminal first: it is raw (and standard error quiet) before the audio library starts,
  // and it is restored last.
  Terminal terminal_;
  std::string programDir_;
  PosixFileSystem files_;
  std::unique_ptr<Audio> audio_;
  std::mt19937_64 random_;
  bool seeded_ = false;
  // Taken at once, so that nothing of it is passed on by accident.
  bool handedOver_ = TakeInheritedAuthentication();
  bool handOver_ = false;
  std::string terminalName_;
};

}  // namespace

std::unique_ptr<Machine> MakeRealMachine(const char* argv0) {
  return std::make_unique<RealMachine>(argv0);
}

}  // namespace bravello
