// A program among the others that work in the same club directory at the same time: its holds
// on the club's locks (data/club_locks.h), each released when it goes (the end of an operation,
// F10, an error, a signal all unwind through it), and the waiting screen for the time another
// program is in the way. A program idle at a menu holds nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "frame/module.h"
#include "platform/errors.h"

namespace bravello {

// The exit status of a program left with Esc at the waiting screen of its start or of its main
// menu's entry.
constexpr int kLeftWhileBusy = 75;
// The exit status of a program that cannot lock the club's files (it does not start).
constexpr int kCannotLock = 69;

// The end of a program that refused to start; main() writes the report to stderr once the
// terminal is restored.
struct StartRefusedSignal {
  int status = 0;
  std::string report;
};

// Opens the lock file and checks that locks work in the directory and reach every program that
// shares it. Where they do not, a screen says so; after a key the program ends without having
// touched a club file (StartRefusedSignal, kCannotLock): two programs must never write at once.
// A lock file that cannot be opened or made (a planted link, rights that shut this user out) is
// refused the same way, with a screen that names ITEM.006 and says what to do. Only where this
// program can write nothing in the directory (a read-only directory or file system), where it
// is never a second writer, is that a file error like any other: returned, for start-up to pass
// on to the error trap once it has done what it can, and the program goes on without locks.
std::optional<RunTimeError> OpenClubLocks(Module& m);

// Inside an operation: from the dialog after a menu choice (or the main menu's reading of the
// files) to its end.
class OperationHold {
 public:
  OperationHold(OperationHold&& other) noexcept : locks_(std::exchange(other.locks_, nullptr)) {}
  OperationHold& operator=(OperationHold&&) = delete;
  ~OperationHold();

 private:
  friend std::optional<OperationHold> EnterOperation(Module& m);
  friend OperationHold EnterOperationOrLeave(Module& m);
  explicit OperationHold(ClubLocks* locks) : locks_(locks) {}
  ClubLocks* locks_;
};

// Enters an operation. While a whole-file operation runs or waits for its turn, waits with the
// waiting screen (the screen comes back as it was); nothing when Esc gave up. Inside, the index
// and the course table follow the files (frame/club_watch.h).
[[nodiscard]] std::optional<OperationHold> EnterOperation(Module& m);
// As EnterOperation, where the operation cannot be given up (the main menu's reading of the
// club's files): Esc at the waiting screen ends the program (kLeftWhileBusy).
[[nodiscard]] OperationHold EnterOperationOrLeave(Module& m);

// A whole-file operation (the purge, a course or settings rewrite, a start-up's recovery): no
// other program is inside an operation while it lasts, and none enters one. It is counted as
// it starts, so that the others learn that the files may have been replaced.
class WholeFileHold {
 public:
  WholeFileHold(WholeFileHold&& other) noexcept : m_(std::exchange(other.m_, nullptr)) {}
  WholeFileHold& operator=(WholeFileHold&&) = delete;
  // Ends it where the operation is done (the going of the hold does it otherwise).
  void End();
  ~WholeFileHold();

 private:
  friend std::optional<WholeFileHold> StartWholeFile(Module& m, bool leaveOnEsc);
  explicit WholeFileHold(Module* m) : m_(m) {}
  Module* m_;
};

// Starts a whole-file operation: waits, with the waiting screen saying for what, until no other
// program is inside an operation (programs idle at a menu do not count); nothing when Esc gave
// up, or with `leaveOnEsc` Esc ends the program (kLeftWhileBusy).
[[nodiscard]] std::optional<WholeFileHold> StartWholeFile(Module& m, bool leaveOnEsc = false);

// Completes or rolls back a restore or a purge that was cut off, when its files are there:
// under a whole-file hold, so that one another program is still doing is never taken for one
// cut off. Esc at the waiting screen ends the program.
void SettleInterruptedWork(Module& m);

// Golfer record n held from the read of a read-modify-write to its save.
class RecordHold {
 public:
  RecordHold() = default;
  RecordHold(RecordHold&& other) noexcept
      : locks_(std::exchange(other.locks_, nullptr)), n_(other.n_) {}
  RecordHold& operator=(RecordHold&& other) noexcept;
  ~RecordHold() { Release(); }
  void Release() noexcept;
  [[nodiscard]] int RecordNumber() const { return locks_ ? n_ : 0; }

 private:
  friend bool HoldRecord(Module& m, int n, RecordHold& hold);
  ClubLocks* locks_ = nullptr;
  int n_ = 0;
};

// Holds record n in `hold` (letting go of what it held); false while another program holds it.
bool HoldRecord(Module& m, int n, RecordHold& hold);

}  // namespace bravello
