#include "fault_sweep.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "harness/club.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {

namespace {

const std::vector<std::string> kPrograms = {"MARDEK", "PELWIN", "SIVREL"};

void MakeProgram(const TempDir& dir, const std::string& name) {
  std::ofstream(dir.File(name)) << "#!/bin/sh\n";
  ::chmod(dir.File(name).c_str(), 0755);
}

}  // namespace

ClubFiles Snapshot(const TempDir& dir) {
  ClubFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    if (std::find(kPrograms.begin(), kPrograms.end(), name) != kPrograms.end()) continue;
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

void MakeFaultClub(const TempDir& dir) {
  WriteDefaultSettings(dir);
  GolferRecord ace = MakeGolfer("ACE", "PALMER", "ARNOLD", 1);
  ace.totalScores = 2;
  ace.scores[1] = 85;
  ace.ratings[1] = 71.5F;
  ace.scores[2] = 90;
  ace.ratings[2] = 70.0F;
  ace.handicap = 13.44F;
  GolferRecord bob = MakeGolfer("BOB", "HOPE", "BOB", 2);
  bob.deleteMark = '*';
  WriteGolfers(dir, {bob, ace, MakeGolfer("CAT", "STEVENS", "CAT", 3)});
  std::string removed;
  GolferBytes old = EncodeGolfer(MakeGolfer("OLD", "GONE", "LONG", 9));
  removed.assign(reinterpret_cast<const char*>(old.data()), old.size());
  dir.Write("ITEM.099", removed);
  WriteCourses(dir, {MakeCourse("AUG", "AUGUSTA", {70.1F, 71.2F, 72.3F, 73.4F, 74.5F, 75.6F}),
                     MakeCourse("PINE", "PINEHURST", {68.8F, 69.0F, 69.2F, 69.4F, 69.6F, 69.8F})});
  for (const std::string& name : kPrograms) MakeProgram(dir, name);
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
