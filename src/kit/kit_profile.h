// What the text-screen kit does differently in the manager's programs and at the player's
// terminal: the letters the name fields take, the colours of the clock and of the message box,
// the texts of the messages and helps that differ, and the menu bars with their hot letters. Each
// program's profile (frame/profiles.h) names the kit it runs with.
#pragma once

#include <span>
#include <string_view>

#include "kit/menu_bar.h"

namespace bravello {

struct MessageBoxColours {
  int fg;
  int bg;
  int shadow;
};

struct KitProfile {
  std::string_view nameLetters;  // what InputLetters takes
  int clockColour;               // the date and the time on row 2, on black
  MessageBoxColours messageBox;
  std::string_view passwordNotFound;  // message 3
  std::string_view emptyAreaChange;   // message 10; "" where the program has none
  std::string_view lastNameHelp;      // the first line of help 5
  std::string_view firstNameHelp;     // the first line of help 6
  std::span<const MenuBar> menuBars;  // the program's bars by code (bar:: in kit/screen.h)
};

// The course manager's kit (MARDEK and the helper programs) and the golfers' (PELWIN).
extern const KitProfile kManagersKit;
extern const KitProfile kPlayersKit;

}  // namespace bravello
