/*
 * Holds the two kits as plain data: what the name fields accept, colours, message texts and menu
 * bars. Each kit's menuBars is a span over one of the arrays here, not a copy, so the arrays need
 * static lifetime.
 */
#include "kit/colour.h"
#include "kit/kit_profile.h"
#include "kit/screen.h"

namespace bravello {

namespace {

// The menu bars by code, as row 3 reads them (the hot letters in brackets).
constexpr MenuBar kManagerBars[] = {
    {bar::kMainMenu, "[C]ontinue  [P]layer Module  Cou[r]se Module"},
    {bar::kAdd, "[A]dd a Record"},
    {bar::kBrowse, "[PgUp]=Prev  [PgDn]=Next  [M]ark  [U]nmark"},
    {bar::kChange, "[P]assword  [L]ast Name  [F]irst Name  [A]dd Scores  [D]ate"},
    {bar::kCorrect, "Change [S]core  Change [R]ating  [C]hange Score/Course Rating"},
    {bar::kDelete, "[D]elete marked file(s)"},
    {bar::kSave, "[S]ave Record"},
    {bar::kManagersMenu,
     "[A]dd  [B]rowse  [C]hange  Co[r]rect  [V]iew  [D]elete  [P]rint  [S]ettings"},
    {bar::kView, "[M]ark  [U]nmark"},
    {bar::kNone, " "},
};

// The same code can offer other choices than in the manager's table: bar::kView has Mark and
// Unmark there but Print here.
constexpr MenuBar kPlayerBars[] = {
    {bar::kMainMenu, " "},
    {bar::kPlayersMain, "[N]ew User  [R]egistered Member"},
    {bar::kPlayersMenu, "[V]iew  [C]hange  [B]rowse"},
    {bar::kAdd, "[A]dd a Record"},
    {bar::kBrowse, "[PgUp]=Prev  [PgDn]=Next"},
    {bar::kChange, "[P]assword  [L]ast Name  [F]irst Name  [A]dd Scores"},
    {bar::kPrint, "[EL]ite mode  [C]o[N]densed mode"},
    {bar::kSave, "[S]ave Record"},
    {bar::kView, "[P]rint"},
    {bar::kNone, " "},
};

}  // namespace

// nameLetters needs capitals only, because the field reader upper-cases a key before looking it
// up. The apostrophe lets O'NEIL be typed here; the players' set lacks it, so there that key
// brings the error tune.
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

// The shadow kBlack is colour 0, which differs from kNoShadow (-1).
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
