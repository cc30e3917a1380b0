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

// How long the answers to the start-up queries may take (over a slow remote login too).
constexpr MonoTime kReplyWait = 3 * kMicrosPerSecond;

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool IsF2(const KeyEvent& key) { return key.ch == 0 && key.scan == scan::kF2; }

// GNU screen erases in the default background unless set otherwise; tmux, which may call
// itself screen too, erases in the current one as other terminals do.
bool ErasesInBackground(std::string_view term) {
  return !term.starts_with("screen") || !Env("TMUX").empty();
}

}  // namespace

Terminal::Terminal() : setup_(Env("TERM"), Env("COLORTERM")), renderer_(setup_.Colours()) {
  renderer_.SetEraseRuns(ErasesInBackground(Env("TERM")));
  wakeFd_ = signals::Install();
  if (tty_.AnswersDue()) {
    // The answers to the queries of the program before may arrive now: they are answers,
    // not keys.
    decoder_.ExpectReplies(true);
    repliesUntil_ = MonotonicNow() + kReplyWait;
  }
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
  // Sent behind the next frame, which waits for no answer.
  queries_ = setup_.Begin();
  started_ = true;
  UpdateEmergencyBytes();
}

void Terminal::Stop(bool below, bool keepRaw) {
  if (!started_) return;
  AwaitReplies();
  std::string bytes = setup_.GiveBack();
  renderer_.Leave(below, bytes);
  if (keepRaw) {
    tty_.HandOver(bytes, decoder_.ExpectsReplies());
  } else {
    tty_.Restore(bytes);
  }
  decoder_.SetLockReports(false);
  decoder_.ExpectReplies(false);
  asked_ = false;
  started_ = false;
}

// The answers to this start's queries still on their way are read before the terminal goes to
// the shell or the next program, which would take them for typed keys (and the next program
// the device attributes for the end of its own answers). The wait ends with them, or when they
// no longer count.
void Terminal::AwaitReplies() {
  while (asked_ && decoder_.ExpectsReplies()) {
    const MonoTime left = repliesUntil_ - MonotonicNow();
    if (left <= 0) break;
    pollfd p{tty_.Fd(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>((left + 999) / 1000)) <= 0) continue;
    char buf[4096];
    const ssize_t n = tty_.Read(buf, sizeof buf);
    if (n == 0) break;  // the terminal has gone away
    if (n > 0) decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), MonotonicNow());
  }
  while (decoder_.TakeReply()) {
  }
}

void Terminal::Release(ProgramKind next) {
  Stop(false, next == ProgramKind::kSuite);
  signals::Uninstall();
}

void Terminal::Reclaim() {
  wakeFd_ = signals::Install();
  Start();
  Flush();
}

void Terminal::UpdateEmergencyBytes() {
  std::string bytes = setup_.EmergencyBytes();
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
  if (!queries_.empty()) {
    out_ += queries_;
    queries_.clear();
    asked_ = true;
    renderer_.ForgetColours();  // the colour probe has left the terminal's colours reset
    decoder_.ExpectReplies(true);
    repliesUntil_ = MonotonicNow() + kReplyWait;
  }
  if (!out_.empty()) tty_.Write(out_);
}

std::optional<KeyEvent> Terminal::WaitKey(MonoTime deadline) {
  bool looked = false;
  for (;;) {
    HandleSignals();
    const MonoTime now = MonotonicNow();
    if (decoder_.ExpectsReplies() && now >= repliesUntil_) decoder_.ExpectReplies(false);
    if (std::optional<KeyEvent> key = decoder_.TakeKey()) {
      // While the screen is hidden nothing acts but F2 and the key that ends its shutdown.
      const bool hidden = renderer_.ShowsRequest();
      if (!hidden || IsF2(*key) || afterF2_) {
        afterF2_ = hidden && IsF2(*key);
        return key;
      }
      tty_.Write("\a");
      continue;
    }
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
  std::string send;
  bool any = false;
  while (std::optional<TerminalReply> r = decoder_.TakeReply()) {
    if (started_) setup_.Take(*r, send);
    any = true;
  }
  if (!any) return;
  // A crash from here on gives back what is about to be asked.
  UpdateEmergencyBytes();
  if (!send.empty()) {
    tty_.Write(send);
    renderer_.ForgetColours();  // a terminal that misreads a mode as colours is set right
  }
  renderer_.SetSynchronized(setup_.Synchronized());
  decoder_.SetLockReports(setup_.LockReports());
  if (renderer_.SetMode(setup_.Colours())) Flush();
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
