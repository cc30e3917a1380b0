// Ten thousand rounds of the real menus of each module: into a menu and back, and F10 out of
// a dialog (every hundredth round through the browse and the record display). After the first
// rounds the heap holds the same blocks at the same point of every round: nothing that the menus,
// the dialogs, the traps or the error-free returns allocate stays behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "counting_allocator.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

constexpr int kRounds = 10'000;
constexpr int kSettled = 100;  // rounds before the heap is taken as settled

std::vector<KeyEvent> Keys(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(Key(c));
  return keys;
}
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const std::vector<KeyEvent> kPgDn = {ExtKey(scan::kPgDn)};
const std::vector<KeyEvent> kEsc = {Key(27)};

struct Round {
  const Profile* program;
  MainMenu menu;
  std::vector<KeyEvent> keys;    // from the main menu back to the main menu, then into a dialog
  std::vector<KeyEvent> browse;  // the same through the browse, every hundredth round
};

void MakeClub(const TempDir& dir) {
  WriteDefaultSettings(dir);
  std::vector<GolferRecord> golfers;
  for (int i = 0; i < 40; ++i)
    golfers.push_back(MakeGolfer("G" + std::to_string(100 + i), "LAST", "FIRST", i + 1));
  WriteGolfers(dir, golfers);
  WriteCourses(dir, {MakeCourse("AUG", "AUGUSTA", {70, 71, 72, 73, 74, 75})});
}

struct Soak {
  std::vector<HeapUse> heap;  // at the main menu after each round
  std::size_t residentSettled = 0;
  std::size_t residentEnd = 0;
  int rounds = 0;
};

Soak RunRounds(const Round& round) {
  Soak soak;
  soak.heap.reserve(kRounds + 2);  // its own growth is no part of what is measured
  Program p(*round.program);
  MakeClub(p.dir);
  // Each round ends by scripting the next one, so the script stays short and the same.
  std::function<void()> next = [&] {
    soak.heap.push_back(LiveHeap());
    if (++soak.rounds == kSettled) soak.residentSettled = ResidentBytes();
    if (soak.rounds > kRounds) {
      soak.residentEnd = ResidentBytes();
      p.machine.Ext(scan::kF2).Press(Key(' '));
      return;
    }
    for (const KeyEvent& k : soak.rounds % 100 == 0 ? round.browse : round.keys) p.machine.Press(k);
    p.machine.Ext(scan::kF10).Then(next);
  };
  p.machine.Then(next);
  ProgramOutcome out = p.Run(round.menu);
  EXPECT_EQ(out.status, 0) << out.report << "\n" << p.Dump();
  EXPECT_FALSE(p.exhausted) << p.exhaustedWhy << "\n" << p.Dump();
  return soak;
}

void ExpectFlat(const Soak& soak, const char* module) {
  ASSERT_EQ(soak.rounds, kRounds + 1);
  const HeapUse settled = soak.heap[kSettled];
  long long most = settled.bytes;
  for (std::size_t i = kSettled; i < soak.heap.size(); ++i) {
    EXPECT_EQ(soak.heap[i].blocks, settled.blocks) << "round " << i;
    if (soak.heap[i].blocks != settled.blocks) return;
    most = std::max(most, soak.heap[i].bytes);
  }
  EXPECT_EQ(most, settled.bytes);
  std::printf(
      "%s: %d rounds; heap %lld blocks, %lld bytes at round %d and at the end; resident %zu KiB -> "
      "%zu KiB\n",
      module, kRounds, settled.blocks, settled.bytes, kSettled, soak.residentSettled / 1024,
      soak.residentEnd / 1024);
}

// Main menu, C (the manager's menu) and Esc; C, C (change), and F10 at the password prompt.
// Every hundredth round browses two records on instead and leaves from the change dialog.
TEST(Soak, ManagersMenusAndReturnsKeepTheHeapFlat) {
  Soak soak = RunRounds({&kMardek, ManagerMainMenu, Keys("c") + kEsc + Keys("cc"),
                         Keys("cb") + kPgDn + kPgDn + kEsc + Keys("ccG105\r")});
  ExpectFlat(soak, "MARDEK");
}

// Main menu, R (the player's menu) and Esc; R, C (change), and F10 at the password prompt.
// Every hundredth round browses two records on instead and leaves from the change dialog.
TEST(Soak, PlayersMenusAndReturnsKeepTheHeapFlat) {
  Soak soak = RunRounds({&kPelwin, PlayerMainMenu, Keys("r") + kEsc + Keys("rc"),
                         Keys("rb") + kPgDn + kPgDn + kEsc + kEsc + Keys("rcG105\r")});
  ExpectFlat(soak, "PELWIN");
}

}  // namespace
}  // namespace bravello::test
