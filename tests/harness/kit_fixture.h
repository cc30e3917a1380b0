// A kit on the headless machine, for tests of single routines.
#pragma once

#include <functional>

#include "harness/headless_machine.h"
#include "harness/scenario.h"
#include "kit/kit.h"

namespace bravello::test {

struct KitBench {
  explicit KitBench(const KitProfile& profile = kManagersKit)
      : machine(dir.Path()), kit(machine, profile) {}

  // Runs `body`; true when it ran to its end, false when the script ran out first.
  bool Run(const std::function<void()>& body) {
    try {
      body();
      return true;
    } catch (const ScriptExhausted& e) {
      lastFailure = e.why;
      return false;
    }
  }
  [[nodiscard]] std::string Row(int row) const { return RowText(kit.screen.Page(0), row); }
  [[nodiscard]] std::string Text(int row, int col, int length) const {
    return TextAt(kit.screen.Page(0), row, col, length);
  }
  [[nodiscard]] TextRows Block(int top, int left, int bottom, int right) const {
    return TextBlock(kit.screen.Page(0), top, left, bottom, right);
  }
  [[nodiscard]] const Cell& At(int row, int col) const { return kit.screen.Page(0).At(row, col); }

  std::string lastFailure;  // why the last Run stopped early
  TempDir dir;
  HeadlessMachine machine;
  Kit kit;
};

}  // namespace bravello::test
