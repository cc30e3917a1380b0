// The program frame: start-up, the traps' handlers, the error trap, the shutdown and the
// hand-over to another program of the suite.
#pragma once

#include <functional>
#include <string_view>

#include "frame/module.h"

namespace bravello {

// Unwinds to the main menu, which starts afresh.
[[noreturn]] void ReturnToMainMenu();
// Ends this program and starts the named program of the suite in its place (error 53 when it
// cannot be found).
[[noreturn]] void StartProgram(Module& m, std::string_view name);
// Defines and arms the four hot-key traps from settings.hotKeyLetter.
void SetHotKey(Module& m);
// Arms the traps that the module's main menu arms on every pass.
void ArmMainMenuTraps(Module& m);
// The shutdown screen; returns after a key.
void Shutdown(Module& m);
// The error screen for error `number`; returns after a key, with every file closed.
void ErrorTrap(Module& m, int number);
// True when the error number is in one of the three lists the error trap handles.
bool IsTrappedError(int number);

// Runs a program: start-up, then its main menu, restarted after every return to the main
// menu and after the error trap. Returns the exit status; a hand-over happens in main().
using MainMenu = std::function<void(Module&)>;
int RunModule(Module& m, const MainMenu& mainMenu);

}  // namespace bravello
