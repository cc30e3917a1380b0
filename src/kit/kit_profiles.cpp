#include "kit/kit_profile.h"

namespace bravello {

namespace {

constexpr HotLetter kManagerMainMenu[] = {{3, "C"}, {13, "P"}, {31, "r"}};
constexpr HotLetter kAdd[] = {{3, "A"}};
constexpr HotLetter kManagerBrowse[] = {{3, "PgUp"}, {14, "PgDn"}, {25, "M"}, {31, "U"}};
constexpr HotLetter kManagerChange[] = {{3, "P"}, {13, "L"}, {24, "F"}, {36, "A"}, {48, "D"}};
constexpr HotLetter kCorrect[] = {{10, "S"}, {24, "R"}, {32, "C"}};
constexpr HotLetter kDelete[] = {{3, "D"}};
constexpr HotLetter kSave[] = {{3, "S"}};
constexpr HotLetter kManagersMenu[] = {{3, "A"},  {8, "B"},  {16, "C"}, {26, "r"},
                                       {33, "V"}, {39, "D"}, {47, "P"}, {54, "S"}};
constexpr HotLetter kMarkView[] = {{3, "M"}, {9, "U"}};

constexpr MenuBarLetters kManagerBars[] = {
    {0, kManagerMainMenu}, {3, kAdd},   {4, kManagerBrowse}, {5, kManagerChange}, {6, kCorrect},
    {10, kDelete},         {11, kSave}, {12, kManagersMenu}, {14, kMarkView},     {20, {}},
};

constexpr HotLetter kPlayerMainMenu[] = {{3, "N"}, {13, "R"}};
constexpr HotLetter kPlayersMenu[] = {{3, "V"}, {9, "C"}, {17, "B"}};
constexpr HotLetter kPlayerBrowse[] = {{3, "PgUp"}, {14, "PgDn"}};
constexpr HotLetter kPlayerChange[] = {{3, "P"}, {13, "L"}, {24, "F"}, {36, "A"}};
constexpr HotLetter kPrint[] = {{3, "E"}, {4, "L"}, {15, "C"}, {17, "N"}};
constexpr HotLetter kPrintView[] = {{3, "P"}};

constexpr MenuBarLetters kPlayerBars[] = {
    {0, {}},     {1, kPlayerMainMenu}, {2, kPlayersMenu},
    {3, kAdd},   {4, kPlayerBrowse},   {5, kPlayerChange},
    {9, kPrint}, {11, kSave},          {14, kPrintView},
};

}  // namespace

const KitProfile kManagersKit{
    .nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ& '",
    .clockColour = 13,
    .messageBox = {.fg = 12, .bg = 0, .shadow = 6},
    .passwordNotFound = " Your  PASSWORD  was not found !  Try again !",
    .emptyAreaChange = " Changes to empty areas are not allowed !",
    .lastNameHelp = " Please enter correct last name.",
    .firstNameHelp = " Please enter correct first name or nickname.",
    .menuBars = kManagerBars,
};

const KitProfile kPlayersKit{
    .nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ& ",
    .clockColour = 11,
    .messageBox = {.fg = 14, .bg = 4, .shadow = 0},
    .passwordNotFound = " Your  Password  was not found !  Try again !",
    .emptyAreaChange = "",
    .lastNameHelp = " Please enter your proper last name.",
    .firstNameHelp = " Please enter your full first name or nickname.",
    .menuBars = kPlayerBars,
};

}  // namespace bravello
