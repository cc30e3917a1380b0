// NUBRIK, the card and list printer of the suite.
#include "tools/common/tool_main.h"
#include "tools/nubrik/list_printer.h"

int main(int /*argc*/, char** argv) {
  return bravello::ToolMain(argv, "NUBRIK", bravello::ListPrinterMenu);
}
