#include "fault_sweep.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "data/club_files.h"
#include "harness/club.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {

namespace {}  // namespace

ClubFiles Snapshot(const TempDir& dir) {
  ClubFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    if (std::find(kStandInPrograms.begin(), kStandInPrograms.end(), name) !=
        kStandInPrograms.end()) {
      continue;
    }
    if (name == kLockFileName) continue;  // made on demand; its counters go with every hold
    files[name] = dir.Read(name);
  }
  return files;
}

std::vector<KeyEvent> Keys(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(Key(c));
  return keys;
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

RunResult RunWithFault(const Scenario& scenario, const Fault& fault) {
  RunResult result;
  Program p(*scenario.program);
  MakeFaultClub(p.dir);
  FaultyFileSystem faulty(p.machine.Posix(), fault);
  p.machine.SetFileSystem(&faulty);

  // When the fault strikes, the keys not yet used are dropped (also one typed ahead): the
  // error screen is read, one key ends it, and what the program shows next is read.
  // A journal that cannot be written brings up its message instead: it is read, one key ends
  // it, and the run ends there (the save it follows is done).
  faulty.onFault = [&] {
    p.module.kit.keyboard.Clear();
    p.machine.ClearScript();
    if (faulty.Failed().find("ITEM.005") != std::string::npos) {
      p.machine.Then([&] { result.messageLine = p.Row(18); }).Press(Key(' '));
      return;
    }
    p.machine.Then([&] { result.errorLine = p.Row(10); }).Press(Key(' ')).Then([&] {
      result.afterError = p.Row(2);
    });
  };
  for (const KeyEvent& k : scenario.keys) p.machine.Press(k);

  ProgramOutcome out =
      p.Run(scenario.program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
  result.scriptDone = !p.exhausted && p.machine.ScriptDone() && out.status == 0;
  result.operations = static_cast<int>(faulty.Ops().size());
  result.failed = faulty.Failed();
  for (const FileOp& op : faulty.Ops()) result.log.push_back(Describe(op));
  result.started = p.machine.started;
  result.screen = p.Dump();
  result.files = Snapshot(p.dir);
  return result;
}

}  // namespace bravello::test
