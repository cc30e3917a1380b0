#include "several_terminal.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "kill_run.h"

namespace bravello::test {

namespace {

const std::string kF10 = "\x1b[21~";
const std::string kPgDn = "\x1b[6~";
const std::string kEsc = "\x1b";

constexpr const char* kMainMenu = "M A I N   M E N U";
constexpr const char* kManagersMenu = "M A N A G E R ' S    M E N U";
constexpr const char* kPlayersMenu = "P L A Y E R ' S   M E N U";
constexpr const char* kSelect = "Select appropriate letter to change";
constexpr const char* kKioskMenu = "New User  Registered Member";

// Messages that end an operation refused: the record in use at another terminal, a golfer not
// found (purged meanwhile), a password taken meanwhile, an empty slot, a key the screen did not
// want.
const char* const kRefusals[] = {"That record is in use at another terminal !",
                                 "was not found",
                                 "You MUST enter a proper password",
                                 "empty areas are not allowed",
                                 "area are not allowed",
                                 "improper selection",
                                 "NO RECORDS"};

const char* const kLastNames[] = {"SMITH",  "JONES",   "BROWN",  "TAYLOR", "WILSON", "EVANS",
                                  "THOMAS", "ROBERTS", "WALKER", "WRIGHT", "GREEN",  "HALL"};

Stage On(int row, std::string text, std::string keys) {
  return Stage{{Alternative{{Expect{row, std::move(text)}}, std::move(keys)}}};
}

void Append(std::vector<Stage>& to, const std::vector<Stage>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

Terminal::Terminal(int slot, bool manager, std::string club, std::uint64_t seed)
    : slot_(slot), manager_(manager), club_(std::move(club)), random_(seed) {}

Terminal::~Terminal() = default;

void Terminal::Start(double now) {
  const std::string program =
      std::string(BRAVELLO_PROGRAM_DIR) + (manager_ ? "/MARDEK" : "/PELWIN");
  session_ = std::make_unique<PtySession>(program, club_);
  stages_.clear();
  recovering_ = false;
  idleUntil_ = now;
}

bool Terminal::Holds(const Expect& e, const std::string& screen) const {
  const bool found = e.row > 0 ? session_->Row(e.row).find(e.text) != std::string::npos
                               : screen.find(e.text) != std::string::npos;
  return found == e.shown;
}

bool Terminal::AtMainMenu() const {
  if (!session_) return false;
  if (session_->Row(2).find(kMainMenu) == std::string::npos) return false;
  return manager_ ? session_->Row(3).find("Continue") != std::string::npos
                  : session_->Row(3).find(kKioskMenu) != std::string::npos;
}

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
  if (!stages_.empty() && changes_ && saveSent_ && !confirmedNow_) {
    if (op_.kind == OpKind::kPurge) known.purgeCutOff = true;
    op_.confirmed = false;
    op_.seenAt = now;
    done.push_back(op_);
    ++figures_.inDoubt;
  }
  stages_.clear();
  recovering_ = false;
  restartAt_ = restartAt;
}

void Terminal::Begin(double now, Known& known) {
  std::uniform_int_distribution<int> percent(0, 99);
  auto pick = [&]() -> std::string {
    if (known.passwords.empty()) return "NONE";
    return known.passwords[std::uniform_int_distribution<std::size_t>(
        0, known.passwords.size() - 1)(random_)];
  };
  const std::string prompt = manager_ ? "Please Enter User Password" : "Please Enter A Password";
  const std::string menu = manager_ ? kMainMenu : kPlayersMenu;
  // From the main menu to the dialog of a choice of the manager's or the player's menu.
  auto choose = [&](char key) {
    if (manager_)
      return std::vector<Stage>{On(2, kMainMenu, "c"), On(2, kManagersMenu, std::string(1, key))};
    return std::vector<Stage>{On(3, kKioskMenu, "r"), On(2, kPlayersMenu, std::string(1, key))};
  };
  // Back to the main menu from where the operation ends.
  auto home = [&] {
    if (manager_) return std::vector<Stage>{On(2, kMainMenu, "")};
    return std::vector<Stage>{On(2, kPlayersMenu, kEsc), On(3, kKioskMenu, "")};
  };
  auto confirmAt = [&](Stage s) {
    s.confirms = true;
    return s;
  };
  auto saveWith = [](Stage s) {
    s.save = true;
    return s;
  };

  op_ = Op{};
  op_.terminal = slot_;
  stages_.clear();
  changes_ = true;
  const int p = percent(random_);
  const std::string rating = std::to_string(68 + static_cast<int>(random_() % 7));
  const int score = 72 + static_cast<int>(random_() % 40);
  if (p < 14) {  // add
    op_.kind = OpKind::kAdd;
    // Now and then a password another terminal may be adding too: one of them is refused.
    op_.password = random_() % 3 == 0
                       ? "D" + std::to_string(random_() % 4)
                       : "N" + std::to_string(slot_) + "X" + std::to_string(known.nextPassword++);
    op_.last = kLastNames[random_() % std::size(kLastNames)];
    op_.first = "ANN";
    if (manager_) {
      stages_ = {On(2, kMainMenu, "c"), On(2, kManagersMenu, "a")};
    } else {
      stages_ = {On(3, kKioskMenu, "n")};
    }
    const std::string who = manager_ ? "User" : "Your";
    Append(stages_,
           {On(2, "A D D   N E W   R E C O R D S", "a"), On(7, prompt, op_.password + "\r"),
            On(8, "Please Enter " + who + " Last Name", op_.last + "\r"),
            On(8, "Please Enter " + who + " First Name", op_.first + "\r")});
    Stage save = saveWith(On(19, "accurate, true, and correct", "y"));
    save.readCard = true;
    stages_.push_back(save);
    stages_.push_back(confirmAt(On(14, "Press any key to continue.", " ")));
    if (manager_) {
      stages_.push_back(On(2, kMainMenu, ""));
    } else {
      Append(stages_, home());
    }
  } else if (p < 44 || (!manager_ && p < 52)) {  // a round through the change dialog
    op_.kind = OpKind::kScore;
    op_.password = pick();
    op_.score = score;
    op_.rating = std::stof(rating);
    stages_ = choose('c');
    Append(stages_,
           {On(7, prompt, op_.password + "\r"), On(14, kSelect, "a\r"),
            On(16, "Input adjusted score", std::to_string(score) + "\r"),
            On(16, "View existing courses", rating + "\r"), On(13, "Enter another Score", "n"),
            Stage{{Alternative{{{14, kSelect}, {13, "Enter another Score", false}}, "\r"}}},
            saveWith(On(3, "Save Record", "s"))});
    stages_.push_back(confirmAt(manager_ ? On(2, kMainMenu, "") : On(2, kPlayersMenu, "")));
    Append(stages_, home());
  } else if (p < 56 || (!manager_ && p < 68)) {  // a new last name
    op_.kind = OpKind::kRename;
    op_.password = pick();
    op_.last = kLastNames[random_() % std::size(kLastNames)];
    stages_ = choose('c');
    Append(stages_, {On(7, prompt, op_.password + "\r"), On(14, kSelect, "l\r"),
                     On(8, "Please Enter A New Last Name", op_.last + "\r"),
                     Stage{{Alternative{{{14, kSelect}, {0, op_.last}}, "\r"}}},
                     saveWith(On(3, "Save Record", "s"))});
    stages_.push_back(confirmAt(manager_ ? On(2, kMainMenu, "") : On(2, kPlayersMenu, "")));
    Append(stages_, home());
  } else if (manager_ && p < 66) {  // a correction of the newest score
    op_.kind = OpKind::kCorrect;
    op_.password = pick();
    op_.score = score;
    stages_ = choose('r');
    Append(stages_, {On(7, prompt, op_.password + "\r"), On(14, "S - Change Score(s) Only", "s"),
                     On(6, "Enter # of Golf Score to be corrected", "1\r"),
                     On(7, "Corrected Score is", std::to_string(score) + "\r"),
                     On(14, "Is this correct", "y"), saveWith(On(3, "Save record", "s")),
                     confirmAt(On(2, kMainMenu, ""))});
  } else if (manager_ && p < 80) {  // a mark or an unmark
    const bool mark = random_() % 2 == 0;
    op_.kind = mark ? OpKind::kMark : OpKind::kUnmark;
    op_.password = pick();
    stages_ = choose('v');
    Append(stages_,
           {On(7, prompt, op_.password + "\r"), saveWith(On(8, "Card Number", mark ? "m" : "u")),
            confirmAt(On(19, "Record is now", "")), On(7, prompt, "\r"),
            On(18, "You MUST enter a proper password", " "), On(2, kMainMenu, "")});
  } else if (manager_ && p < 84) {  // a purge
    op_.kind = OpKind::kPurge;
    stages_ = choose('d');
    // A key typed ahead ends the pauses of the purge's checking loop and its closing note; where
    // the purge had to wait for the others, the waiting screen took that key.
    stages_.push_back(saveWith(On(10, "This procedure searches the GOLF.DAT file", "d ")));
    Stage end;
    end.alternatives = {Alternative{{{2, kMainMenu}, {3, "Continue"}}, ""},
                        Alternative{{{14, "Press any key to continue !"}}, " "}};
    end.confirms = true;
    end.timeout = 120;
    stages_.push_back(end);
    stages_.push_back(On(2, kMainMenu, ""));
  } else if (!manager_ && p < 84) {  // a golfer looks at the record
    changes_ = false;
    stages_ = choose('v');
    Append(stages_, {On(7, prompt, pick() + "\r"), On(8, "Card Number", kEsc)});
    Append(stages_, home());
  } else {  // browsing
    changes_ = false;
    stages_ = choose('b');
    Append(stages_, {On(22, "Record Number:", kPgDn), On(22, "Record Number:", kPgDn),
                     On(22, "Record Number:", kEsc)});
    Append(stages_, home());
  }
  stage_ = 0;
  stageSince_ = now;
  saveSent_ = false;
  confirmedNow_ = false;
  sawWaiting_ = false;
  ++figures_.started;
}

void Terminal::GiveUp(double now) {
  ++figures_.refused;
  if (session_->Row(18).find(kRefusals[0]) != std::string::npos) ++figures_.inUse;
  stages_.clear();
  recovering_ = true;
  recoverSince_ = now;
  f10Sent_ = false;
  session_->Type(" ");
}

void Terminal::Tick(double now, bool working, Known& known, std::vector<Op>& done,
                    std::vector<std::string>& problems) {
  if (!session_) {
    if (now >= restartAt_ && working) Start(now);
    return;
  }
  session_->Poll();
  const std::string screen = session_->Screen();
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
    if (!working || now < idleUntil_ || !AtMainMenu()) return;
    Begin(now, known);
  }
  const Stage& s = stages_[stage_];
  // Until its change is seen done, the program may refuse the operation (in the message box).
  if (!confirmedNow_ && session_->Row(17).find("E R R O R") != std::string::npos) {
    const std::string message = session_->Row(18);
    for (const char* refusal : kRefusals) {
      if (message.find(refusal) != std::string::npos) return GiveUp(now);
    }
  }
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
      restart("waited " + std::to_string(static_cast<int>(s.timeout)) + " s for \"" +
              s.alternatives[0].wait[0].text + "\"");
    }
    return;
  }
  if (s.readCard) {
    const std::string row = session_->Row(14);
    const std::size_t at = row.find("->");
    op_.card = at == std::string::npos ? 0 : std::atoi(row.c_str() + at + 2);
  }
  if (s.confirms) confirmedNow_ = true;
  if (s.confirms && changes_) {
    op_.seenAt = now;
    op_.confirmed = true;
    if (op_.kind == OpKind::kAdd) {
      op_.date = Today();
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
      op_.keyAt = now;
      saveSent_ = true;
    }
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
    stages_.clear();
    idleUntil_ = now + 0.2 + std::uniform_real_distribution<double>(0, 1)(random_);
  }
}

}  // namespace bravello::test
