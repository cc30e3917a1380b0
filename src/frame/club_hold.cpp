#include "frame/club_hold.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "data/club_files.h"
#include "data/purge_files.h"
#include "data/restore_files.h"
#include "frame/club_watch.h"
#include "frame/frame.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// A wait shorter than this shows nothing, and the keys typed meanwhile stay waiting.
constexpr MonoTime kGrace = 300'000;
// The pace of the attempts: the first again at once, then slower up to this.
constexpr MonoTime kFirstPace = 10'000;
constexpr MonoTime kSlowestPace = 250'000;

// What a waiting program waits for, in the lines of its waiting screen.
struct WaitingText {
  std::string_view lines[3];
  std::string_view esc;
};

constexpr WaitingText kWaitForWholeFile{
    {" Another program of the suite is working on this club's files ",
     " as a whole (a purge, an import, a backup or a restore). ",
     " This program goes on as soon as that is done. "},
    " <Esc> = Leave   (keys typed while it waits are not kept) "};
constexpr WaitingText kWaitForOthers{
    {" Waiting until the other programs of the suite have finished ",
     " what they are doing with this club's files. ",
     " (Programs waiting at a menu or a password do not count.) "},
    " <Esc> = Give up   (keys typed while it waits are not kept) "};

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
// on Esc gives up (false) and other keys are dropped, as the screen says: a wait may last a
// whole purge, and the screen they were typed for may be gone by then (a golfer purged, a
// menu where a password typed ahead would act as choices).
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

// The box of a start that is refused: its lines, then "Press any key.".
struct Refusal {
  int top;  // the box's frame row; its lines start on the row below
  std::vector<std::string> lines;
};

[[noreturn]] void RefuseStart(Module& m, const Refusal& text, const std::string& report) {
  Kit& kit = m.kit;
  kit.screen.SetColour(kLightCyan, kBlue);
  kit.screen.ClearScreen();
  const int keyRow = text.top + static_cast<int>(text.lines.size()) + 2;
  DrawBox(kit, text.top, 6, keyRow + 1, 74, kYellow, kRed, kBlack, " N O   L O C K S ");
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    PutCentred(kit, text.top + 1 + static_cast<int>(i), 8, 72, kBrightWhite, kRed, text.lines[i]);
  }
  PutCentred(kit, keyRow, 8, 72, kLightGreen, kRed, " Press any key. ");
  kit.screen.SetCursorVisible(false);
  kit.keyboard.Wait();
  throw StartRefusedSignal{kCannotLock, std::string(m.profile.name) + ": " + report};
}

const Refusal kLocksDoNotWork{9,
                              {" The files of this club directory cannot be locked, ",
                               " so two programs could write them at once. ",
                               " This program does not start (see the README). "}};

// What is wrong with a lock file that cannot be opened, and what to do, for the screen.
struct LockFileTrouble {
  std::string line;
  std::string_view advice;
};

LockFileTrouble TroubleOf(const RunTimeError& e) {
  switch (e.number) {
    case err::kBadFileMode:
      return {" it is a link or another entry that is not a file. ",
              " Remove it while no program of the suite runs there. "};
    case err::kPermissionDenied:
      return {" this user may not read and write it. ",
              " Give the club's group read and write rights on it. "};
    default:
      return {" error " + std::to_string(e.number) + ": " + ErrorText(e.number) + " ",
              " See the README, \"Several terminals\". "};
  }
}

// Whether the program could change anything in the directory: make a file there or write one
// of the club's files.
bool CouldWrite(FileSystem& files) {
  if (files.MayWrite("")) return true;
  for (std::string_view name : kClubStateFiles) {
    if (files.MayWrite(name)) return true;
  }
  return files.MayWrite(kMemberCsvName);
}

}  // namespace

std::optional<RunTimeError> OpenClubLocks(Module& m) {
  try {
    m.locks = std::make_unique<ClubLocks>(m.files());
  } catch (const RunTimeError& e) {
    if (!CouldWrite(m.files())) {
      m.readOnlyWithoutLocks = true;
      return e;
    }
    const LockFileTrouble trouble = TroubleOf(e);
    RefuseStart(m,
                Refusal{7,
                        {" The lock file ITEM.006 of this club directory cannot be used: ",
                         trouble.line, std::string(trouble.advice),
                         " Without it two programs could write at once, so this program ",
                         " does not start (see the README, \"Several terminals\"). "}},
                "cannot use the lock file " + m.files().Location(kLockFileName) + ": " +
                    e.detail + " (error " + std::to_string(e.number) + ": " +
                    ErrorText(e.number) + "); " + std::string(LockFileAdvice(e.number)) +
                    ". Without it two programs could write the club's files at once.");
  }
  try {
    m.locks->CheckLocking(m.files());
  } catch (const RunTimeError& e) {
    m.locks.reset();
    RefuseStart(m, kLocksDoNotWork,
                "cannot lock the club's files: " + e.detail + " (error " +
                    std::to_string(e.number) + ": " + ErrorText(e.number) + ")");
  }
  return std::nullopt;
}

namespace {

// The program's locks: nothing only where start-up found it can write nothing there.
ClubLocks* LocksOf(Module& m) {
  if (m.locks) return m.locks.get();
  if (m.readOnlyWithoutLocks) return nullptr;
  throw std::logic_error("the club's files used without the club's locks");
}

}  // namespace

OperationHold::~OperationHold() {
  if (prompt_ != nullptr) {
    if (prompt_->promptOperationHeld && locks_) locks_->LeaveOperation();
    prompt_->promptOperation = prompt_->promptOperationHeld = false;
    return;
  }
  if (locks_) locks_->LeaveOperation();
}

std::optional<OperationHold> EnterOperation(Module& m, OperationStart start) {
  ClubLocks* held = LocksOf(m);
  if (held == nullptr) return OperationHold(nullptr);
  ClubLocks& locks = *held;
  if (start == OperationStart::kAfterPrompt && !locks.InsideOperation() && !m.promptOperation) {
    FollowWhenFree(m);  // the golfers there are now, for the menu's "no records"
    m.promptOperation = true;
    m.promptOperationHeld = false;
    return OperationHold(&locks, &m);
  }
  if (!WaitUntil(m, kWaitForWholeFile, [&] { return locks.TryEnterOperation(); })) {
    return std::nullopt;
  }
  OperationHold hold(&locks);
  FollowClubFiles(m);
  return hold;
}

void LetGoAtPrompt(Module& m) {
  if (!m.promptOperation || !m.promptOperationHeld || !m.locks || m.locks->HoldsAnyRecord()) {
    return;
  }
  m.locks->LeaveOperation();
  m.promptOperationHeld = false;
}

void TakePromptHold(Module& m) {
  if (!m.promptOperation || m.promptOperationHeld || !m.locks) {
    throw std::logic_error("a prompt's hold taken outside its operation");
  }
  ClubLocks& locks = *m.locks;
  if (!WaitUntil(m, kWaitForWholeFile, [&] { return locks.TryEnterOperation(); })) {
    ReturnToMainMenu();
  }
  m.promptOperationHeld = true;
  FollowClubFiles(m);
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
  ClubLocks* held = LocksOf(m);
  if (held == nullptr) return WholeFileHold(nullptr);
  ClubLocks& locks = *held;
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
  if (LocksOf(m) == nullptr) return true;
  if (!m.locks->TryTakeRecord(n)) return false;
  hold.locks_ = m.locks.get();
  hold.n_ = n;
  return true;
}

}  // namespace bravello
