// How a printout goes to a spooler's destination: as the printer's own bytes, or as plain text
// that the spooler lays out on the page itself.
#pragma once

#include <string>
#include <string_view>

namespace bravello {

enum class PrintoutForm {
  kRaw,   // the bytes as they are, ESC/P codes and all, for the printer to read
  kText,  // text/plain without the printer's codes, the pitch as the job's cpi option
};

// The environment variable that forces a form: "raw" or "text"; any other value, or none,
// leaves it to the destination.
inline constexpr const char* kPrintoutFormVariable = "BRAVELLO_PRINT_AS";

// The make and model the spooler gives a queue without a driver, which passes every job on
// to the printer as it is.
inline constexpr std::string_view kRawQueueModel = "Local Raw Printer";

// The form for a destination: the one `forced` names ("raw" or "text"), else raw for a queue
// without a driver (`makeAndModel` kRawQueueModel), text for a destination that takes
// text/plain (`takesText`, from its document-format-supported), raw for any other.
PrintoutForm ChoosePrintoutForm(std::string_view forced, std::string_view makeAndModel,
                                bool takesText);

// The text/plain document of a printout: its lines from code page 437 into UTF-8, each ended
// by a line feed where the printer's CR LF ended it.
std::string PrintoutText(std::string_view printout);

}  // namespace bravello
