/*
 * Turns the ways a module's run can end into an exit status and, for errors, one line for stderr.
 * Each handler closes the record files before it builds the outcome; CloseAllFiles leaves m.locks
 * alone.
 */
#include "frame/program_main.h"

#include <exception>
#include <new>

#include "frame/club_hold.h"
#include "platform/errors.h"

namespace bravello {

namespace {

std::string ProgramName(const Module& m) { return std::string(m.profile.name); }

}  // namespace

ProgramOutcome ProgramMain(Module& m, const MainMenu& mainMenu) {
  try {
    return ProgramOutcome{RunModule(m, mainMenu), {}};
  } catch (const ProgramEndSignal& e) {
    CloseAllFiles(m);
    return ProgramOutcome{e.status, {}};
  } catch (const StartRefusedSignal& r) {
    CloseAllFiles(m);
    return ProgramOutcome{r.status, r.report};
  } catch (const TerminateSignal& t) {
    CloseAllFiles(m);
    // Follows the shell's convention for a program ended by a signal: SIGTERM, 15, gives 143.
    return ProgramOutcome{128 + t.signo, {}};
  } catch (const RunTimeError& e) {
    CloseAllFiles(m);
    std::string report =
        ProgramName(m) + ": error " + std::to_string(e.number) + ": " + ErrorText(e.number);
    if (!e.detail.empty()) report += " (" + e.detail + ")";
    return ProgramOutcome{1, report};
  } catch (const std::bad_alloc&) {
    // Has to stand before std::exception, its base class, which would otherwise take it and lose
    // the error number.
    CloseAllFiles(m);
    return ProgramOutcome{1, ProgramName(m) + ": error 7: Out of memory"};
  } catch (const std::exception& e) {
    CloseAllFiles(m);
    return ProgramOutcome{1, ProgramName(m) + ": internal error: " + e.what()};
  }
}

}  // namespace bravello
