// A program of the suite on the headless machine over a temporary club directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/module.h"
#include "frame/profiles.h"
#include "frame/program_main.h"
#include "harness/headless_machine.h"

namespace bravello::test {

// The text of a row (80 characters, code page 437) or of part of one.
std::string RowText(const TextPage& page, int row);
std::string TextAt(const TextPage& page, int row, int col, int length);
// The rows top..bottom between columns left and right, one text a row: a block of the screen
// to compare at once with TextRows{...}.
using TextRows = std::vector<std::string>;
TextRows TextBlock(const TextPage& page, int top, int left, int bottom, int right);
// Row 1..25 joined with line ends, trailing blanks removed: for failure messages.
std::string PageDump(const TextPage& page);

class Program {
 public:
  // A new club directory, or an existing one (shared by several programs in turn).
  explicit Program(const Profile& profile);
  Program(const Profile& profile, const TempDir& dir);

  // Runs start-up and the main menu until the program ends or the script runs out.
  ProgramOutcome Run(const MainMenu& mainMenu);

  [[nodiscard]] const TextPage& Screen(int page = 0) const { return module.kit.screen.Page(page); }
  [[nodiscard]] std::string Row(int row) const { return RowText(Screen(), row); }
  [[nodiscard]] std::string Text(int row, int col, int length) const {
    return TextAt(Screen(), row, col, length);
  }
  [[nodiscard]] TextRows Block(int top, int left, int bottom, int right) const {
    return TextBlock(Screen(), top, left, bottom, right);
  }
  [[nodiscard]] const Cell& At(int row, int col) const { return Screen().At(row, col); }
  [[nodiscard]] std::string Dump() const { return PageDump(Screen()); }

 private:
  std::unique_ptr<TempDir> ownDir_;

 public:
  const TempDir& dir;
  HeadlessMachine machine;
  Module module;
  bool exhausted = false;  // the run ended because the script ran out
  std::string exhaustedWhy;
};

}  // namespace bravello::test
