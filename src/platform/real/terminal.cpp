#include "platform/real/terminal.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/real/clock.h"
#include "platform/real/signals.h"

namespace bravello {

namespace {

// Keyboard enhancement flags pushed where the terminal has them: disambiguate (1), alternate
// keys (4), every key as an escape code (8, which brings the lock states) and its text (16).
constexpr std::string_view kPushEnhancement = "\x1b[>29u";
constexpr std::string_view kPopEnhancement = "\x1b[<u";
// The enhancement's flags, synchronized output's mode, then the primary device attributes,
// which every terminal answers last.
constexpr std::string_view kQueries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr int kSyncMode = 2026;

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool IsLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

// GNU screen erases in the default background unless set otherwise; tmux, which may call
// itself screen too, erases in the current one as other terminals do.
bool ErasesInBackground(std::string_view term) {
  return !term.starts_with("screen") || !Env("TMUX").empty();
}

}  // namespace

Terminal::Terminal()
    : renderer_(DetectColourMode(Env("TERM"), Env("COLORTERM"))),
      linuxConsole_(IsLinuxConsole(Env("TERM"))) {
  renderer_.SetEraseRuns(ErasesInBackground(Env("TERM")));
  wakeFd_ = signals::Install();
  Start();
}

Terminal::~Terminal() {
  Stop(true);
  signals::Uninstall();
}

void Terminal::Start() {
  tty_.EnterRaw();
  renderer_.SetSize(tty_.Size());
  renderer_.Invalidate();
  // Sent behind the next frame, which waits for no answer. The Linux console knows none of
  // these and would print parts of them.
  queriesDue_ = !linuxConsole_;
  started_ = true;
  UpdateEmergencyBytes();
}

void Terminal::Stop(bool below) {
  if (!started_) return;
  std::string bytes;
  if (enhancementPushed_) bytes += kPopEnhancement;
  renderer_.Leave(below, bytes);
  tty_.Restore(bytes);
  enhancementPushed_ = false;
  decoder_.SetLockReports(false);
  started_ = false;
}

void Terminal::Release() {
  Stop(false);
  signals::Uninstall();
}

void Terminal::Reclaim() {
  wakeFd_ = signals::Install();
  Start();
  Flush();
}

void Terminal::UpdateEmergencyBytes() {
  std::string bytes;
  if (syncSupported_) bytes += "\x1b[?2026l";
  if (enhancementPushed_) bytes += kPopEnhancement;
  bytes += "\x1b[0m\x1b[?25h\x1b[25H\r\n";
  Tty::SetEmergencyBytes(bytes);
}

void Terminal::Present(const TextPage& page, const CursorState& cursor) {
  page_ = page;
  cursor_ = cursor;
  havePage_ = true;
  Flush();
}

void Terminal::Flush() {
  if (!started_ || !havePage_) return;
  out_.clear();
  renderer_.Render(page_, cursor_, out_);
  if (queriesDue_) out_ += kQueries;
  queriesDue_ = false;
  if (!out_.empty()) tty_.Write(out_);
}

std::optional<KeyEvent> Terminal::WaitKey(MonoTime deadline) {
  bool looked = false;
  for (;;) {
    HandleSignals();
    if (std::optional<KeyEvent> key = decoder_.TakeKey()) return key;
    const MonoTime now = MonotonicNow();
    if (looked && now >= deadline) return std::nullopt;

    const MonoTime wake = std::min(deadline, decoder_.Deadline());
    timespec ts{};
    timespec* timeout = nullptr;
    if (wake != kForever) {
      const MonoTime d = std::max<MonoTime>(0, wake - now);
      ts.tv_sec = static_cast<time_t>(d / kMicrosPerSecond);
      ts.tv_nsec = static_cast<long>(d % kMicrosPerSecond) * 1000;
      timeout = &ts;
    }
    pollfd fds[2] = {{tty_.Fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = ::ppoll(fds, 2, timeout, nullptr);
    looked = true;
    if (ready < 0) continue;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      ReadInput();
    } else {
      // Only now, with no byte waiting, may an unfinished key run out of time: the rest of a
      // key cut at a read boundary is read first, however long the program took meanwhile.
      decoder_.Expire(MonotonicNow());
    }
  }
}

void Terminal::ReadInput() {
  char buf[4096];
  for (;;) {
    const ssize_t n = tty_.Read(buf, sizeof buf);
    if (n == 0) throw TerminateSignal{SIGHUP};  // the terminal has gone away
    if (n < 0) break;
    decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), MonotonicNow());
    if (static_cast<std::size_t>(n) < sizeof buf) break;
  }
  HandleReplies();
}

void Terminal::HandleReplies() {
  while (std::optional<TerminalReply> r = decoder_.TakeReply()) {
    switch (r->kind) {
      case TerminalReply::Kind::kKeyboardFlags:
        if (started_ && !enhancementPushed_) {
          tty_.Write(kPushEnhancement);
          enhancementPushed_ = true;
          decoder_.SetLockReports(true);
          UpdateEmergencyBytes();
        }
        break;
      case TerminalReply::Kind::kMode:
        if (r->mode == kSyncMode) {
          syncSupported_ = r->value == 1 || r->value == 2;
          renderer_.SetSynchronized(syncSupported_);
          UpdateEmergencyBytes();
        }
        break;
      case TerminalReply::Kind::kDeviceAttributes: break;
    }
  }
}

void Terminal::HandleSignals() {
  signals::Events e = signals::Take();
  if (e.terminate != 0) throw TerminateSignal{e.terminate};
  if (e.suspend) {
    Stop(true);
    signals::StopSelf();
    Start();
    e = signals::Take();  // the SIGCONT that woke us is this resume
    if (e.terminate != 0) throw TerminateSignal{e.terminate};
    Flush();
    return;
  }
  if (e.resume && started_) {
    tty_.EnterRaw();  // a shell may have changed the modes while the program was stopped
    renderer_.SetSize(tty_.Size());
    renderer_.Invalidate();
    Flush();
  }
  if (e.resize) {
    renderer_.SetSize(tty_.Size());
    renderer_.Invalidate();
    Flush();
  }
}

}  // namespace bravello
