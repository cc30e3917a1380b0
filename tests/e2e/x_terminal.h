// A program of the suite in a real xterm on a virtual X server (Xvfb), with the keys typed by
// xdotool as a person types them, and what the program writes read from xterm's log into
// libvterm. xterm answers the program's queries itself.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/headless_machine.h"
#include "vt_model.h"

namespace bravello::test {

class XTerminal {
 public:
  // Starts the X server; Why() tells what failed when it did not.
  XTerminal();
  ~XTerminal();
  XTerminal(const XTerminal&) = delete;
  XTerminal& operator=(const XTerminal&) = delete;

  [[nodiscard]] const std::string& Why() const { return why_; }

  // Starts `program` in `directory` in an xterm of the size, with its own TERM (Debian's
  // xterm: "xterm") and no COLORTERM, and gives its window the keyboard.
  bool Start(const std::string& program, const std::string& directory, int rows, int cols);

  // Types keys as xdotool names them ("ctrl+alt+m", "F10", "c").
  void Key(const std::string& keys);
  // Resizes the window to rows and columns of characters.
  void Resize(int rows, int cols);

  // Reads xterm's log until `holds` is true or `seconds` pass; true when it held.
  bool WaitFor(const std::function<bool()>& holds, double seconds = 10);
  // True once xterm has ended (its program ended).
  bool WaitExit(double seconds = 10);

  VtModel& Vt() { return vt_; }
  // Every byte the program has written.
  [[nodiscard]] const std::string& Output() const { return output_; }

 private:
  void Read();
  std::string Xdotool(std::vector<std::string> args, int* status);

  TempDir dir_;
  std::string display_;
  std::string why_;
  pid_t server_ = -1;
  pid_t xterm_ = -1;
  std::string window_;
  int log_ = -1;
  std::string output_;
  VtModel vt_{kRows, kCols};
};

}  // namespace bravello::test
