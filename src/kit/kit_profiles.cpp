#include "kit/kit_profile.h"

#include "kit/colour.h"
#include "kit/screen.h"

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
    {bar::kMainMenu, kManagerMainMenu},
    {bar::kAdd, kAdd},
    {bar::kBrowse, kManagerBrowse},
    {bar::kChange, kManagerChange},
    {bar::kCorrect, kCorrect},
    {bar::kDelete, kDelete},
    {bar::kSave, kSave},
    {bar::kManagersMenu, kManagersMenu},
    {bar::kView, kMarkView},
    {bar::kNone, {}},
};

constexpr HotLetter kPlayerMainMenu[] = {{3, "N"}, {13, "R"}};
constexpr HotLetter kPlayersMenu[] = {{3, "V"}, {9, "C"}, {17, "B"}};
constexpr HotLetter kPlayerBrowse[] = {{3, "PgUp"}, {14, "PgDn"}};
constexpr HotLetter kPlayerChange[] = {{3, "P"}, {13, "L"}, {24, "F"}, {36, "A"}};
constexpr HotLetter kPrint[] = {{3, "E"}, {4, "L"}, {15, "C"}, {17, "N"}};
constexpr HotLetter kPrintView[] = {{3, "P"}};

constexpr MenuBarLetters kPlayerBars[] = {
    {bar::kMainMenu, {}},
    {bar::kPlayersMain, kPlayerMainMenu},
    {bar::kPlayersMenu, kPlayersMenu},
    {bar::kAdd, kAdd},
    {bar::kBrowse, kPlayerBrowse},
    {bar::kChange, kPlayerChange},
    {bar::kPrint, kPrint},
    {bar::kSave, kSave},
    {bar::kView, kPrintView},
};

}  // namespace

const KitProfile kManagersKit{
    .nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ& '",
    .clockColour = kLightMagenta,
    .messageBox = {.fg = kLightRed, .bg = kBlack, .shadow = kBrown},
    .passwordNotFound = " Your  PASSWORD  was not found !  Try again !",
    .emptyAreaChange = " Changes to empty areas are not allowed !",
    .lastNameHelp = " Please enter correct last name.",
    .firstNameHelp = " Please enter correct first name or nickname.",
    .menuBars = kManagerBars,
};

const KitProfile kPlayersKit{
    .nameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ& ",
    .clockColour = kLightCyan,
    .messageBox = {.fg = kYellow, .bg = kRed, .shadow = kBlack},
    .passwordNotFound = " Your  Password  was not found !  Try again !",
    .emptyAreaChange = "",
    .lastNameHelp = " Please enter your proper last name.",
    .firstNameHelp = " Please enter your full first name or nickname.",
    .menuBars = kPlayerBars,
};

}  // namespace bravello
