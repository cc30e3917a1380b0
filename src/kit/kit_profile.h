// What the text-screen kit does differently in the manager's programs and at the player's
// terminal: the letters the name fields take, the colours of the clock and of the message box,
// the texts of the messages and helps that differ, and the hot letters of the menu bars. Each
// program's profile (frame/profiles.h) names the kit it runs with.
#pragma once

#include <span>
#include <string_view>

namespace bravello {

// A hot letter (or key name) of a menu bar and its column on row 3.
struct HotLetter {
  int col;
  std::string_view text;
};
// The hot letters one menu-bar code selects.
struct MenuBarLetters {
  int code;
  std::span<const HotLetter> letters;
};

struct MessageBoxColours {
  int fg;
  int bg;
  int shadow;
};

struct KitProfile {
  std::string_view nameLetters;  // what InputLetters takes
  int clockColour;               // the date and the time on row 2, on black
  MessageBoxColours messageBox;
  std::string_view passwordNotFound;         // message 3
  std::string_view emptyAreaChange;          // message 10; "" where the program has none
  std::string_view lastNameHelp;             // the first line of help 5
  std::string_view firstNameHelp;            // the first line of help 6
  std::span<const MenuBarLetters> menuBars;  // a code not here highlights nothing
};

// The course manager's kit (MARDEK and the helper programs) and the golfers' (PELWIN).
extern const KitProfile kManagersKit;
extern const KitProfile kPlayersKit;

}  // namespace bravello
