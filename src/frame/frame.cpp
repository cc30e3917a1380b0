#include "frame/frame.h"

#include <new>

#include "data/golfer_file.h"
#include "data/manager_password.h"
#include "frame/club_hold.h"
#include "frame/manager_gate.h"
#include "frame/profiles.h"
#include "frame/settings_load.h"
#include "kit/input.h"
#include "kit/numtext.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// The hot-key traps and the shift state each is taken under: Ctrl+Alt alone, with Caps Lock,
// with Num Lock, with both.
struct HotKeyTrap {
  TrapId id;
  std::uint8_t shiftState;
};
constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;
constexpr HotKeyTrap kHotKeyShiftStates[] = {
    {TrapId::kHotKey, kCtrlAlt},
    {TrapId::kHotKeyCaps, kCtrlAlt | shift::kCapsLock},
    {TrapId::kHotKeyNum, kCtrlAlt | shift::kNumLock},
    {TrapId::kHotKeyBoth, kCtrlAlt | shift::kCapsLock | shift::kNumLock}};

// How often the error and shutdown screens look at the keyboard while they wait.
constexpr MonoTime kWaitingPace = 200'000;

[[noreturn]] void GoTo(Module& m, Goal goal) {
  if (goal.program.empty()) ReturnToMainMenu();
  StartProgram(m, goal.program);
}

void DefineHotKeys(Module& m) {
  for (const HotKeyTrap& t : kHotKeyShiftStates) {
    m.traps.DefineCombination(t.id, t.shiftState, m.hotKeyScan,
                              [&m] { GoTo(m, m.profile.hotKey); });
  }
}

// F2 (the shutdown), F10 (where the profile leads it) and the system key combinations (back to
// the main menu).
void DefineFrameTraps(Module& m) {
  auto back = [] { ReturnToMainMenu(); };
  m.traps.DefineCombination(TrapId::kCtrlBreak, shift::kCtrl, scan::kScrollLock, back);
  m.traps.DefineCombination(TrapId::kCtrlAltIns, kCtrlAlt, scan::kIns, back);
  m.traps.DefineCombination(TrapId::kCtrlAltDel, kCtrlAlt, scan::kDel, back);
  m.traps.DefineFunctionKey(TrapId::kF2, scan::kF2, [&m] {
    Shutdown(m);
    throw ProgramEndSignal{0};
  });
  m.traps.DefineFunctionKey(TrapId::kF10, scan::kF10, [&m] { GoTo(m, m.profile.f10); });
}

// Start-up up to the main menu: the traps the profile arms (defined first), then the club's
// files where the program reads them at start-up.
void StartUp(Module& m) {
  const Profile& p = m.profile;
  const std::optional<RunTimeError> noLockFile = OpenClubLocks(m);
  m.hotKeyScan = p.startUpHotKeyScan;
  m.scoreList.fill(0);
  m.ratingList.fill(0);
  DefineFrameTraps(m);
  if (p.armedAtStartUp.Overlaps(kHotKeyTraps)) DefineHotKeys(m);
  m.traps.Arm(p.armedAtStartUp);
  if (p.readsClubFiles) {
    // A restore or a purge cut off by a crash is completed or rolled back before anything
    // reads the files (the restore first: the files it puts in place may be a purge's).
    SettleInterruptedWork(m);
    LoadSettings(m);
    EnsureRemovedFile(m.files());
  }
  if (noLockFile) throw *noLockFile;
}

}  // namespace

void ReturnToMainMenu() { throw ReturnToMainMenuSignal{}; }

void StartProgram(Module& m, std::string_view name) {
  // The programs of the suite are those with a profile; the others are the club's own.
  const Profile* next = FindProfile(name);
  const ProgramKind kind = next ? ProgramKind::kSuite : ProgramKind::kClub;
  std::optional<std::string> path = m.machine().FindProgram(name, kind);
  if (!path) throw RunTimeError{err::kFileNotFound, "program " + std::string(name)};
  // An authenticated manager goes on being one in the next program that asks for the manager's
  // password: never at the kiosk, never in a program outside the suite.
  if (m.managerAuthenticated && next && next->guardedByManagerPassword) {
    m.machine().HandOverAuthentication();
  }
  throw HandOverSignal{*path, kind};
}

void SetHotKey(Module& m) {
  m.traps.Disarm(kHotKeyTraps);
  int letter = m.settings.hotKeyLetter;
  m.hotKeyScan = (letter >= 'A' && letter <= 'Z') ? LetterScanCode(static_cast<char>(letter)) : 0;
  // A letter outside A-Z has no scan code: there is no hot key at all, not even start-up's M.
  if (m.hotKeyScan == 0) {
    m.traps.Undefine(kHotKeyTraps);
    return;
  }
  DefineHotKeys(m);
  m.traps.Arm(kHotKeyTraps);
}

void ArmMainMenuTraps(Module& m) { m.traps.Arm(m.profile.armedAtMainMenu); }

void Shutdown(Module& m) {
  Kit& kit = m.kit;
  CloseAllFiles(m);
  kit.screen.SetColour(kBlack, kBlack);
  kit.screen.ClearScreen();
  DrawBox(kit, 9, 15, 16, 65, Blinking(kBrightWhite), kRed, kBlack, " <<<  WARNING  >>> ");
  for (;;) {
    std::optional<KeyEvent> key = kit.keyboard.Poll();
    PutCentred(kit, 11, 17, 65, kLightGreen, kRed, " All  Data  Has  Been  Written  To  Disk ! ");
    PutCentred(kit, 12, 17, 65, kYellow, kRed, " All  Files  Have  Been  CLOSED ! ");
    PutCentred(kit, 13, 17, 65, kLightGreen, kRed, " Please TURN OFF Your Computer Now ! ");
    if (key) break;
    kit.keyboard.WaitForKey(kit.machine.Now() + kWaitingPace);
  }
  kit.screen.SetColour(kGreen, kBlack);
  kit.screen.SetCursorVisible(false);
}

bool IsTrappedError(int n) {
  switch (n) {
    // The first list.
    case err::kOutOfMemory:
    case err::kDeviceTimeout:
    case err::kDeviceFault:
    case err::kOutOfPaper:
    case err::kBadFileNameOrNumber:
    case err::kFileNotFound:
    case err::kBadFileMode:
    // The second list.
    case err::kFileAlreadyOpen:
    case err::kDeviceIO:
    case err::kFileAlreadyExists:
    case err::kBadRecordLength:
    case err::kDiskFull:
    case err::kInputPastEnd:
    case err::kBadRecordNumber:
    // The third list.
    case err::kBadFileName:
    case err::kDeviceUnavailable:
    case err::kPermissionDenied:
    case err::kDiskNotReady:
    case err::kDiskMedia:
    case err::kPathFileAccess:
    case err::kPathNotFound: return true;
    default: return false;
  }
}

void ErrorTrap(Module& m, int number) {
  Kit& kit = m.kit;
  for (;;) {
    DrawBox(kit, 9, 12, 13, 68, Blinking(kLightRed), kBlack, kWhite, " F L A S H ");
    PutCentred(kit, 10, 14, 66, kBrightWhite, kBlack,
               " System/program has detected error #: " + JoinedNumber(number));
    PutCentred(kit, 11, 14, 66, kBrightWhite, kBlack,
               " Consult your manuals & fix your problem, then ... ");
    PutCentred(kit, 12, 14, 66, kBrightWhite, kBlack, " Press any key to continue! ");
    CloseAllFiles(m);
    if (kit.keyboard.Poll()) break;
    kit.keyboard.WaitForKey(kit.machine.Now() + kWaitingPace);
  }
}

int RunModule(Module& m, const MainMenu& mainMenu) {
  m.kit.keyboard.SetTrapHook([&m](const KeyEvent& key) { return m.traps.Take(key); });
  bool started = false;
  std::optional<int> pendingError;
  for (;;) {
    try {
      if (pendingError) {
        int number = *pendingError;
        pendingError.reset();
        ErrorTrap(m, number);
        GoTo(m, m.profile.afterError);
      }
      if (!started) {
        started = true;
        StartUp(m);
      }
      if (m.profile.guardedByManagerPassword) PassManagerGate(m);
      mainMenu(m);
    } catch (const ReturnToMainMenuSignal&) {
    } catch (const HandOverSignal& h) {
      // The program is unwound: its files are closed before the next one replaces it. Where
      // that fails (exec refused), the error trap takes it like any other failure.
      CloseAllFiles(m);
      m.machine().Present(m.kit.screen.Page(0), m.kit.screen.Cursor());
      try {
        m.machine().StartProgram(h.path, h.kind);
        return 0;
      } catch (const RunTimeError& e) {
        if (!IsTrappedError(e.number)) throw;
        pendingError = e.number;
      }
    } catch (const RunTimeError& e) {
      if (!IsTrappedError(e.number)) throw;
      pendingError = e.number;
    } catch (const std::bad_alloc&) {
      pendingError = err::kOutOfMemory;
    }
  }
}

}  // namespace bravello
