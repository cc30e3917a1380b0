// NUBRIK, the card and list printer of the suite.
#include "frame/profiles.h"
#include "launch/launch.h"
#include "tools/nubrik/list_printer.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, bravello::kNubrik, bravello::ListPrinterMenu);
}
