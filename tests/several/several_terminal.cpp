/*
 * Plays a user at one program, as a state machine advanced by Tick. A tick reads the screen, deals
 * with a dead program, an error screen or a recovery under way, and otherwise moves the current
 * operation on by at most one stage. Changes are handed to the caller's list when seen done, or
 * marked as in doubt when the program is stopped after the save keys. Kill and the restart after a
 * failure share one path, so a save cut short is recorded either way.
 */
#include "several_terminal.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "kill_run.h"
#include "several_operations.h"

namespace bravello::test {

// Starts no program: restartAt_ is 0, so the first working tick does.
Terminal::Terminal(int slot, bool manager, std::string club, std::uint64_t seed)
    : slot_(slot), manager_(manager), club_(std::move(club)), random_(seed) {}

Terminal::~Terminal() = default;

// Recovery and stages belong to the program that is gone. With idleUntil_ at now, the first
// operation begins as soon as the main menu shows.
void Terminal::Start(double now) {
  const std::string program =
      std::string(BRAVELLO_PROGRAM_DIR) + (manager_ ? "/MARDEK" : "/PELWIN");
  session_ = std::make_unique<PtySession>(program, club_);
  stages_.clear();
  recovering_ = false;
  idleUntil_ = now;
}

// Row 0 searches the whole screen. With shown false the expectation holds when the text is absent.
bool Terminal::Holds(const Expect& e, const std::string& screen) const {
  const bool found = e.row > 0 ? session_->Row(e.row).find(e.text) != std::string::npos
                               : screen.find(e.text) != std::string::npos;
  return found == e.shown;
}

// Needs the title in row 2 and the module's own choices in row 3, so a title alone is not taken
// for a menu ready for keys.
bool Terminal::AtMainMenu() const {
  if (!session_) return false;
  if (session_->Row(2).find(kMainMenu) == std::string::npos) return false;
  return manager_ ? session_->Row(3).find("Continue") != std::string::npos
                  : session_->Row(3).find(kKioskMenu) != std::string::npos;
}

// A stopped program counts as idle, because it is not started again once the working time is over.
bool Terminal::Idle() const { return !session_ || (stages_.empty() && !recovering_); }

void Terminal::Kill(double now, double restartAt, std::vector<Op>& done, Known& known) {
  if (!session_) return;
  if (std::getenv("BRAVELLO_SEVERAL_TRACE")) {
    std::fprintf(stderr, "%8.3f kill %d (%s) saving %d stage %zu\n", now, slot_,
                 manager_ ? "MARDEK" : "PELWIN", Saving(), stage_);
  }
  ::kill(session_->Pid(), SIGKILL);
  session_->WaitExit(5);
  session_.reset();
  ++figures_.killed;
  // The test of Saving() without the session, which is already gone here. A kill before the save
  // keys or after the confirmation leaves nothing in doubt.
  if (!stages_.empty() && changes_ && saveSent_ && !confirmedNow_) {
    if (op_.kind == OpKind::kPurge) known.purgeCutOff = true;
    op_.confirmed = false;
    // If the change was made at all, it was made by now, so this closes its time span.
    op_.seenAt = now;
    done.push_back(op_);
    ++figures_.inDoubt;
  }
  stages_.clear();
  recovering_ = false;
  restartAt_ = restartAt;
}

// Resets everything kept for one operation; a flag left over would make a later kill record a save
// that was never typed, or count a wait wrongly.
void Terminal::Begin(double now, Known& known) {
  PlannedOperation o = PlanOperation(manager_, slot_, random_, known);
  op_ = std::move(o.op);
  stages_ = std::move(o.stages);
  changes_ = o.changes;
  stage_ = 0;
  stageSince_ = now;
  saveSent_ = false;
  confirmedNow_ = false;
  sawWaiting_ = false;
  ++figures_.started;
}

void Terminal::GiveUp(double now) {
  ++figures_.refused;
  // Relies on the record in use being the first entry of kRefusals.
  if (session_->Row(18).find(kRefusals[0]) != std::string::npos) ++figures_.inUse;
  stages_.clear();
  recovering_ = true;
  recoverSince_ = now;
  f10Sent_ = false;
  // The space closes the message box; Tick sends F10 later.
  session_->Type(" ");
}

void Terminal::Tick(double now, bool working, Known& known, std::vector<Op>& done,
                    std::vector<std::string>& problems) {
  if (!session_) {
    // Outside the working time a stopped program stays stopped.
    if (now >= restartAt_ && working) Start(now);
    return;
  }
  session_->Poll();
  const std::string screen = session_->Screen();
  // Stops the program through Kill, so that a save under way goes into doubt, and allows a new
  // start one second later. Kill counts it as a SIGKILL of the run, which the decrement takes
  // back.
  auto restart = [&](const std::string& why, bool expected = false) {
    if (std::getenv("BRAVELLO_SEVERAL_TRACE")) {
      std::fprintf(stderr, "%8.3f %d %s: %s (op %s %s)\n", now, slot_,
                   manager_ ? "MARDEK" : "PELWIN", why.c_str(), OpKindName(op_.kind),
                   op_.password.c_str());
    }
    if (expected) {
      ++figures_.errors;
    } else {
      problems.push_back("terminal " + std::to_string(slot_) +
                         (manager_ ? " (MARDEK)" : " (PELWIN)") + ": " + why + "\n" +
                         session_->Screen());
    }
    Kill(now, now + 1, done, known);
    --figures_.killed;
  };
  if (session_->Ended()) return restart("the program ended");
  if (screen.find("error #:") != std::string::npos) {
    return restart("an error screen", known.purgeCutOff);
  }
  const bool waiting = screen.find("W A I T I N G") != std::string::npos;
  if (waiting) {
    // Counted once for an operation, however many ticks the waiting screen lasts.
    if (!sawWaiting_ && !stages_.empty()) ++figures_.waited;
    sawWaiting_ = true;
    stageSince_ = now;  // waiting for another program is no lack of progress
    recoverSince_ = now;
  }
  if (recovering_) {
    if (AtMainMenu()) {
      recovering_ = false;
      idleUntil_ = now + 0.2 + std::uniform_real_distribution<double>(0, 1)(random_);
    } else if (!f10Sent_ && now - recoverSince_ > 0.3) {
      session_->Send(kF10);
      f10Sent_ = true;
    } else if (now - recoverSince_ > 15) {
      restart("no way back to the main menu");
    }
    return;
  }
  if (stages_.empty()) {
    // The end of the working time stops new operations only; one already begun goes on through its
    // stages.
    if (!working || now < idleUntil_ || !AtMainMenu()) return;
    Begin(now, known);
  }
  const Stage& s = stages_[stage_];
  // Until its change is seen done, the program may refuse the operation (in the message box).
  if (!confirmedNow_ && session_->Row(17).find("E R R O R") != std::string::npos) {
    const std::string message = session_->Row(18);
    // A message not listed here is no refusal: the stage goes on waiting and in the end times out
    // as a problem.
    for (const char* refusal : kRefusals) {
      if (message.find(refusal) != std::string::npos) return GiveUp(now);
    }
  }
  // The first match wins, so where two alternatives could both hold, the narrower has to come
  // first in the stage.
  const Alternative* shown = nullptr;
  for (const Alternative& a : s.alternatives) {
    bool all = true;
    for (const Expect& e : a.wait) all = all && Holds(e, screen);
    if (all) {
      shown = &a;
      break;
    }
  }
  if (shown == nullptr) {
    if (now - stageSince_ > s.timeout) {
      // Names the first expectation of the first alternative, so a stage must have at least one of
      // each.
      restart("waited " + std::to_string(static_cast<int>(s.timeout)) + " s for \"" +
              s.alternatives[0].wait[0].text + "\"");
    }
    return;
  }
  if (s.readCard) {
    const std::string row = session_->Row(14);
    const std::size_t at = row.find("->");
    // A row with "-> 12" gives card 12; without the arrow the card is 0.
    op_.card = at == std::string::npos ? 0 : std::atoi(row.c_str() + at + 2);
  }
  if (s.confirms) confirmedNow_ = true;
  // Done before this stage's keys are sent, since the screen now showing is the proof of the
  // change. A view has no operation to record.
  if (s.confirms && changes_) {
    op_.seenAt = now;
    op_.confirmed = true;
    if (op_.kind == OpKind::kAdd) {
      op_.date = Today();
      // From here on the terminals sharing known may pick the new golfer; before the confirmation
      // it might not exist.
      known.passwords.push_back(op_.password);
    }
    done.push_back(op_);
    ++figures_.confirmed;
    if (std::getenv("BRAVELLO_SEVERAL_TRACE")) {
      std::fprintf(stderr, "%8.3f %d %s %s key %.3f\n", now, slot_, OpKindName(op_.kind),
                   op_.password.c_str(), op_.keyAt);
    }
  }
  if (!shown->keys.empty()) {
    if (s.save) {
      // The change cannot have happened before these keys, so keyAt and seenAt enclose it for the
      // replay.
      op_.keyAt = now;
      saveSent_ = true;
    }
    // The first character decides for the whole string, so an escape sequence such as F10 should
    // not follow typed text in the same keys.
    if (shown->keys[0] == '\x1b') {
      session_->Send(shown->keys);
    } else {
      session_->Type(shown->keys);
    }
  }
  ++stage_;
  stageSince_ = now;
  if (stage_ == stages_.size()) {
    if (!changes_) ++figures_.views;
    // s and shown point into stages_, so it may be cleared only after their last use.
    stages_.clear();
    idleUntil_ = now + 0.2 + std::uniform_real_distribution<double>(0, 1)(random_);
  }
}

}  // namespace bravello::test
