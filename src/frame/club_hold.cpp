#include "frame/club_hold.h"

#include <algorithm>
#include <functional>

#include "data/purge_files.h"
#include "data/restore_files.h"
#include "frame/club_watch.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// A wait shorter than this shows nothing, and the keys typed meanwhile stay waiting.
constexpr MonoTime kGrace = 300'000;
// The pace of the attempts: the first again at once, then slower up to this.
constexpr MonoTime kFirstPace = 10'000;
constexpr MonoTime kSlowestPace = 100'000;

// What a waiting program waits for, in the lines of its waiting screen.
struct WaitingText {
  std::string_view lines[3];
  std::string_view esc;
};

constexpr WaitingText kWaitForWholeFile{
    {" Another program of the suite is working on this club's files ",
     " as a whole (a purge, an import, a backup or a restore). ",
     " This program goes on as soon as that is done. "},
    " <Esc> = Leave "};
constexpr WaitingText kWaitForOthers{
    {" Waiting until the other programs of the suite have finished ",
     " what they are doing with this club's files. ",
     " (Programs waiting at a menu do not count.) "},
    " <Esc> = Give up "};

// The screen as it was, given back when the wait ends with the clock as it is then.
struct SavedScreen {
  explicit SavedScreen(Screen& s)
      : page(s.Page(0)), cursor(s.Cursor()), fg(s.Foreground()), bg(s.Background()) {}
  void Restore(Kit& kit) const {
    Screen& s = kit.screen;
    s.Page(0) = page;
    ShowClock(kit);
    s.MoveCursor(cursor.row, cursor.col);
    s.SetCursorVisible(cursor.visible);
    s.SetColour(fg, bg);
  }
  TextPage page;
  CursorState cursor;
  int fg, bg;
};

void DrawWaiting(Kit& kit, const WaitingText& text) {
  DrawBox(kit, 9, 6, 15, 74, kYellow, kBlue, kBlack, " W A I T I N G ");
  for (int i = 0; i < 3; ++i) {
    PutCentred(kit, 10 + i, 8, 72, kBrightWhite, kBlue, text.lines[i]);
  }
  PutCentred(kit, 14, 8, 72, kLightGreen, kBlue, text.esc);
  kit.screen.SetCursorVisible(false);
}

// Tries until `attempt` succeeds, sleeping in the wait point between the tries (trapped keys
// act there). After kGrace the waiting screen shows, and the clock on row 2 goes on; from then
// on Esc gives up (false) and other keys are dropped.
bool WaitUntil(Module& m, const WaitingText& text, const std::function<bool()>& attempt) {
  if (attempt()) return true;
  Kit& kit = m.kit;
  const MonoTime start = kit.machine.Now();
  MonoTime pace = kFirstPace;
  std::optional<SavedScreen> saved;
  int shownSecond = -1;
  for (;;) {
    const MonoTime next = kit.machine.Now() + pace;
    if (!saved) {
      kit.keyboard.Sleep(next);
    } else if (std::optional<KeyEvent> key = kit.keyboard.Take(next); key && key->ch == 27) {
      saved->Restore(kit);
      return false;
    }
    if (attempt()) break;
    pace = std::min(pace * 2, kSlowestPace);
    if (!saved && kit.machine.Now() - start >= kGrace) {
      saved.emplace(kit.screen);
      DrawWaiting(kit, text);
    }
    if (saved && kit.machine.LocalNow().second != shownSecond) {
      shownSecond = ShowClock(kit).second;
      kit.screen.SetCursorVisible(false);
    }
  }
  if (saved) saved->Restore(kit);
  return true;
}

[[noreturn]] void RefuseStart(Module& m, const std::string& why) {
  Kit& kit = m.kit;
  kit.screen.SetColour(kLightCyan, kBlue);
  kit.screen.ClearScreen();
  DrawBox(kit, 9, 6, 15, 74, kYellow, kRed, kBlack, " N O   L O C K S ");
  PutCentred(kit, 10, 8, 72, kBrightWhite, kRed,
             " The files of this club directory cannot be locked, ");
  PutCentred(kit, 11, 8, 72, kBrightWhite, kRed, " so two programs could write them at once. ");
  PutCentred(kit, 12, 8, 72, kBrightWhite, kRed, " This program does not start (see the README). ");
  PutCentred(kit, 14, 8, 72, kLightGreen, kRed, " Press any key. ");
  kit.screen.SetCursorVisible(false);
  kit.keyboard.Wait();
  throw StartRefusedSignal{kCannotLock, std::string(m.profile.name) + ": " + why};
}

}  // namespace

std::optional<RunTimeError> OpenClubLocks(Module& m) {
  try {
    m.locks = std::make_unique<ClubLocks>(m.files());
  } catch (const RunTimeError& e) {
    return e;
  }
  try {
    m.locks->CheckLocking(m.files());
  } catch (const RunTimeError& e) {
    m.locks.reset();
    RefuseStart(m, "cannot lock the club's files: " + e.detail + " (error " +
                       std::to_string(e.number) + ": " + ErrorText(e.number) + ")");
  }
  return std::nullopt;
}

OperationHold::~OperationHold() {
  if (locks_) locks_->LeaveOperation();
}

std::optional<OperationHold> EnterOperation(Module& m) {
  if (!m.locks) return OperationHold(nullptr);
  ClubLocks& locks = *m.locks;
  if (!WaitUntil(m, kWaitForWholeFile, [&] { return locks.TryEnterOperation(); })) {
    return std::nullopt;
  }
  OperationHold hold(&locks);
  FollowClubFiles(m);
  return hold;
}

OperationHold EnterOperationOrLeave(Module& m) {
  std::optional<OperationHold> hold = EnterOperation(m);
  if (!hold) throw ProgramEndSignal{kLeftWhileBusy};
  return std::move(*hold);
}

WholeFileHold::~WholeFileHold() { End(); }

void WholeFileHold::End() {
  Module* m = std::exchange(m_, nullptr);
  if (m != nullptr && m->locks) m->locks->EndWholeFile();
}

std::optional<WholeFileHold> StartWholeFile(Module& m, bool leaveOnEsc) {
  if (!m.locks) return WholeFileHold(nullptr);
  ClubLocks& locks = *m.locks;
  const bool nested = locks.HoldsWholeFile();
  if (!WaitUntil(m, kWaitForOthers, [&] { return locks.TryStartWholeFile(); })) {
    locks.AbandonWholeFile();
    if (leaveOnEsc) throw ProgramEndSignal{kLeftWhileBusy};
    return std::nullopt;
  }
  // Where no other program rewrote files since this one last read them, its own count is no
  // change for it (what it rewrites it reads back itself: the purge builds its index again).
  if (const std::optional<ClubCounters> before = locks.WholeFileCountedFrom(); before && !nested) {
    if (m.golfersSeenAt.rewrites == before->rewrites) ++m.golfersSeenAt.rewrites;
    if (m.coursesSeenAt == before->rewrites) ++m.coursesSeenAt;
  }
  return WholeFileHold(&m);
}

void SettleInterruptedWork(Module& m) {
  FileSystem& files = m.files();
  // Nothing of a restore or a purge there: nothing to settle, and no other program is waited
  // for.
  if (ReadRestoreState(files) == RestoreState::kClean &&
      ReadPurgeState(files) == PurgeState::kClean && !files.Exists(kNewRemovedFileName)) {
    return;
  }
  std::optional<WholeFileHold> hold = StartWholeFile(m, /*leaveOnEsc=*/true);
  // The restore first: the files it puts in place may be a purge's.
  RecoverInterruptedRestore(files);
  RecoverInterruptedPurge(files);
}

RecordHold& RecordHold::operator=(RecordHold&& other) noexcept {
  if (this != &other) {
    Release();
    locks_ = std::exchange(other.locks_, nullptr);
    n_ = other.n_;
  }
  return *this;
}

void RecordHold::Release() noexcept {
  if (locks_ == nullptr) return;
  try {
    locks_->ReleaseRecord(n_);
  } catch (...) {
  }
  locks_ = nullptr;
}

bool HoldRecord(Module& m, int n, RecordHold& hold) {
  hold.Release();
  if (!m.locks) return true;
  if (!m.locks->TryTakeRecord(n)) return false;
  hold.locks_ = m.locks.get();
  hold.n_ = n;
  return true;
}

}  // namespace bravello
