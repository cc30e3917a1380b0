// The printed list of a golfer's record: the printer set-up and the lines, as bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"
#include "platform/machine.h"

namespace bravello {

enum class PrintDensity { kElite, kCondensed };  // 12 and 17 characters per inch
enum class ListKind { kGolfList, kWithoutPasswords };

struct PrintChoice {
  PrintDensity density;
  ListKind list;
};

// E and C print the golf list, L and N the list without passwords; E and L in elite, C and N
// condensed. Nothing for any other key.
std::optional<PrintChoice> PrintChoiceForKey(std::string_view key);

// The printer's line end.
inline constexpr std::string_view kPrinterLineEnd = "\r\n";

// The set-up line without its line end: reset (ESC @), then ESC M (elite) or ESC SI
// (condensed).
std::string PrinterSetUp(PrintDensity density);

// 12 for elite, 17 for condensed.
int CharactersPerInch(PrintDensity density);

// Sends a printout as one job: the set-up line at the density's pitch, then `lines` (without
// their line ends), each ended by the printer's line end.
void SendPrintout(PrinterJob& job, PrintDensity density, const std::vector<std::string>& lines);

// The lines of the list after the set-up line, without their line ends: nine lines of the
// golf list without passwords, twenty of the golf list. `password` is the plain password and
// `date` today's date as mm-dd-yyyy.
std::vector<std::string> PrintoutLines(const GolferRecord& record, std::string_view password,
                                       std::string_view date, ListKind list);

}  // namespace bravello
