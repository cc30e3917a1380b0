// Printing a golfer's record: the print screen, the choice of list and density, the printout.
#pragma once

#include "data/golfer_record.h"
#include "platform/machine.h"

namespace bravello {

struct Module;

// Shows the print screen for the record and prints the chosen list on `printer`. Esc or Q
// returns without printing; any other key but E, C, L and N shows message 8 and the screen
// again. The printout leaves the screen cleared to black. Printer failures are RunTimeErrors.
void PrintGolferRecord(Module& m, const GolferRecord& record, PrinterJob& printer);

}  // namespace bravello
