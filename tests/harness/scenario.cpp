/*
 * Turns parts of a text page into strings and runs a program until it ends or its script does. All
 * reading of text goes through TextAt, with rows and columns counted from 1. Run turns an
 * exhausted script into an ordinary outcome, so that a test can still look at the screen.
 */
#include "harness/scenario.h"

namespace bravello::test {

std::string RowText(const TextPage& page, int row) { return TextAt(page, row, 1, kCols); }

std::string TextAt(const TextPage& page, int row, int col, int length) {
  std::string out;
  // Stops at the last column: of 80, column 78 with length 10 gives 3 characters.
  for (int c = col; c < col + length && c <= kCols; ++c) {
    out += static_cast<char>(page.At(row, c).ch);
  }
  return out;
}

TextRows TextBlock(const TextPage& page, int top, int left, int bottom, int right) {
  TextRows out;
  for (int r = top; r <= bottom; ++r) out.push_back(TextAt(page, r, left, right - left + 1));
  return out;
}

std::string PageDump(const TextPage& page) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string row = RowText(page, r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

Program::Program(const Profile& profile)
    : ownDir_(std::make_unique<TempDir>()),
      dir(*ownDir_),
      machine(dir.Path()),
      module(machine, profile) {}

Program::Program(const Profile& profile, const TempDir& d)
    : dir(d), machine(d.Path()), module(machine, profile) {}

ProgramOutcome Program::Run(const MainMenu& mainMenu) {
  try {
    return ProgramMain(module, mainMenu);
  } catch (const ScriptExhausted& e) {
    exhausted = true;
    exhaustedWhy = e.why;
    CloseAllFiles(module);
    return ProgramOutcome{-1, e.why};
  }
}

}  // namespace bravello::test
