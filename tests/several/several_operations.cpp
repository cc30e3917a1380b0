/*
 * Draws one random operation for a terminal and plans it twice over: as an Op that says what it
 * does to the club's files, and as stages that say which text to wait for on which row and which
 * keys to send then. Both halves must carry the same passwords, names, scores and ratings.
 * Managers and players reach the dialogs through different menus, and every plan starts from the
 * program's main menu and ends back there, so plans can follow one another.
 */
#include "several_operations.h"

#include <iterator>

namespace bravello::test {

namespace {

const std::string kPgDn = "\x1b[6~";
const std::string kEsc = "\x1b";

constexpr const char* kManagersMenu = "M A N A G E R ' S    M E N U";
constexpr const char* kPlayersMenu = "P L A Y E R ' S   M E N U";
constexpr const char* kSelect = "Select appropriate letter to change";

const char* const kLastNames[] = {"SMITH",  "JONES",   "BROWN",  "TAYLOR", "WILSON", "EVANS",
                                  "THOMAS", "ROBERTS", "WALKER", "WRIGHT", "GREEN",  "HALL"};

Stage On(int row, std::string text, std::string keys) {
  return Stage{{Alternative{{Expect{row, std::move(text)}}, std::move(keys)}}};
}

void Append(std::vector<Stage>& to, const std::vector<Stage>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// Every choice comes from `random`, so an added draw shifts the later ones and changes the plans a
// seed gives.
PlannedOperation PlanOperation(bool manager, int slot, std::mt19937_64& random, Known& known) {
  PlannedOperation o;
  Op& op = o.op;
  std::vector<Stage>& stages = o.stages;
  std::uniform_int_distribution<int> percent(0, 99);
  auto pick = [&]() -> std::string {
    if (known.passwords.empty()) return "NONE";
    return known.passwords[std::uniform_int_distribution<std::size_t>(
        0, known.passwords.size() - 1)(random)];
  };
  const std::string prompt = manager ? "Please Enter User Password" : "Please Enter A Password";
  // From the main menu to the dialog of a choice of the manager's or the player's menu.
  auto choose = [&](char key) {
    if (manager)
      return std::vector<Stage>{On(2, kMainMenu, "c"), On(2, kManagersMenu, std::string(1, key))};
    return std::vector<Stage>{On(3, kKioskMenu, "r"), On(2, kPlayersMenu, std::string(1, key))};
  };
  // Back to the main menu from where the operation ends.
  auto home = [&] {
    if (manager) return std::vector<Stage>{On(2, kMainMenu, "")};
    return std::vector<Stage>{On(2, kPlayersMenu, kEsc), On(3, kKioskMenu, "")};
  };
  auto confirmAt = [&](Stage s) {
    s.confirms = true;
    return s;
  };
  // Marks the stage whose keys set off the change on the disk; confirmAt marks the one whose text
  // shows it done.
  auto saveWith = [](Stage s) {
    s.save = true;
    return s;
  };

  op.terminal = slot;
  // Shares out of 100. A manager gets add 14, round 30, new name 12, correction 10, mark or unmark
  // 14, purge 4 and browse 16; a player gets add 14, round 38, new name 16, view 16 and browse 16.
  // The branches are tested in order, so moving one bound changes the next share too.
  const int p = percent(random);
  // Ratings run from 68 to 74 and scores from 72 to 111, inside the 18-hole limits of 64 to 84 and
  // 54 to 134.
  const std::string rating = std::to_string(68 + static_cast<int>(random() % 7));
  const int score = 72 + static_cast<int>(random() % 40);
  if (p < 14) {  // add
    // On average one add in three takes a password from D0 to D3, which all terminals share. The
    // others join the slot and a running number, such as N2X5, so terminals with different slots
    // cannot meet there.
    op.kind = OpKind::kAdd;
    // Now and then a password another terminal may be adding too: one of them is refused.
    op.password = random() % 3 == 0
                      ? "D" + std::to_string(random() % 4)
                      : "N" + std::to_string(slot) + "X" + std::to_string(known.nextPassword++);
    op.last = kLastNames[random() % std::size(kLastNames)];
    op.first = "ANN";
    if (manager) {
      stages = {On(2, kMainMenu, "c"), On(2, kManagersMenu, "a")};
    } else {
      stages = {On(3, kKioskMenu, "n")};
    }
    const std::string who = manager ? "User" : "Your";
    Append(stages, {On(2, "A D D   N E W   R E C O R D S", "a"), On(7, prompt, op.password + "\r"),
                    On(8, "Please Enter " + who + " Last Name", op.last + "\r"),
                    On(8, "Please Enter " + who + " First Name", op.first + "\r")});
    Stage save = saveWith(On(19, "accurate, true, and correct", "y"));
    // The card number is known only from the screen, and the model needs it to build the same
    // record.
    save.readCard = true;
    stages.push_back(save);
    stages.push_back(confirmAt(On(14, "Press any key to continue.", " ")));
    if (manager) {
      stages.push_back(On(2, kMainMenu, ""));
    } else {
      Append(stages, home());
    }
  } else if (p < 44 || (!manager && p < 52)) {  // a round through the change dialog
    op.kind = OpKind::kScore;
    op.password = pick();
    op.score = score;
    // Converted from the very text that is typed, so the model and the program work from the same
    // whole number.
    op.rating = std::stof(rating);
    stages = choose('c');
    Append(stages,
           {On(7, prompt, op.password + "\r"), On(14, kSelect, "a\r"),
            On(16, "Input adjusted score", std::to_string(score) + "\r"),
            On(16, "View existing courses", rating + "\r"), On(13, "Enter another Score", "n"),
            Stage{{Alternative{{{14, kSelect}, {13, "Enter another Score", false}}, "\r"}}},
            saveWith(On(3, "Save Record", "s"))});
    // The menu coming back is the confirmation. This stage sends nothing, so the stages of `home`
    // find the same menu still there.
    stages.push_back(confirmAt(manager ? On(2, kMainMenu, "") : On(2, kPlayersMenu, "")));
    Append(stages, home());
  } else if (p < 56 || (!manager && p < 68)) {  // a new last name
    op.kind = OpKind::kRename;
    op.password = pick();
    op.last = kLastNames[random() % std::size(kLastNames)];
    stages = choose('c');
    Append(stages, {On(7, prompt, op.password + "\r"), On(14, kSelect, "l\r"),
                    On(8, "Please Enter A New Last Name", op.last + "\r"),
                    Stage{{Alternative{{{14, kSelect}, {0, op.last}}, "\r"}}},
                    saveWith(On(3, "Save Record", "s"))});
    stages.push_back(confirmAt(manager ? On(2, kMainMenu, "") : On(2, kPlayersMenu, "")));
    Append(stages, home());
  } else if (manager && p < 66) {  // a correction of the newest score
    op.kind = OpKind::kCorrect;
    op.password = pick();
    op.score = score;
    stages = choose('r');
    Append(stages, {On(7, prompt, op.password + "\r"), On(14, "S - Change Score(s) Only", "s"),
                    On(6, "Enter # of Golf Score to be corrected", "1\r"),
                    On(7, "Corrected Score is", std::to_string(score) + "\r"),
                    On(14, "Is this correct", "y"), saveWith(On(3, "Save record", "s")),
                    confirmAt(On(2, kMainMenu, ""))});
  } else if (manager && p < 80) {  // a mark or an unmark
    // The dialog does not end after a mark: it asks for the next password, and an empty one, then
    // a key for the message, leads back to the main menu.
    const bool mark = random() % 2 == 0;
    op.kind = mark ? OpKind::kMark : OpKind::kUnmark;
    op.password = pick();
    stages = choose('v');
    Append(stages,
           {On(7, prompt, op.password + "\r"), saveWith(On(8, "Card Number", mark ? "m" : "u")),
            confirmAt(On(19, "Record is now", "")), On(7, prompt, "\r"),
            On(18, "You MUST enter a proper password", " "), On(2, kMainMenu, "")});
  } else if (manager && p < 84) {  // a purge
    op.kind = OpKind::kPurge;
    stages = choose('d');
    // A key typed ahead ends the pauses of the purge's checking loop and its closing note; where
    // the purge had to wait for the others, the waiting screen took that key.
    stages.push_back(saveWith(On(10, "This procedure searches the GOLF.DAT file", "d ")));
    // The key typed ahead may or may not have ended the closing note, so either screen confirms
    // the purge, and only the note still needs a key.
    Stage end;
    end.alternatives = {Alternative{{{2, kMainMenu}, {3, "Continue"}}, ""},
                        Alternative{{{14, "Press any key to continue !"}}, " "}};
    end.confirms = true;
    end.timeout = 120;
    stages.push_back(end);
    stages.push_back(On(2, kMainMenu, ""));
  } else if (!manager && p < 84) {  // a golfer looks at the record
    // op.kind stays at its default, kAdd, so `changes` is what says there is nothing to replay.
    o.changes = false;
    stages = choose('v');
    Append(stages, {On(7, prompt, pick() + "\r"), On(8, "Card Number", kEsc)});
    Append(stages, home());
  } else {  // browsing
    o.changes = false;
    stages = choose('b');
    Append(stages, {On(22, "Record Number:", kPgDn), On(22, "Record Number:", kPgDn),
                    On(22, "Record Number:", kEsc)});
    Append(stages, home());
  }
  return o;
}

}  // namespace bravello::test
