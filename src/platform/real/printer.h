// The real printer: a raw job to the print spooler's default destination, or a printer device
// file. The job's bytes are kept until Finish and then sent in one piece, so a failure never
// leaves half a printout queued.
#pragma once

#include <memory>
#include <string>

#include "platform/document_spooler.h"
#include "platform/machine.h"

namespace bravello {

// The environment variable that names a printer device file to use instead of the spooler.
inline constexpr const char* kPrinterDeviceVariable = "BRAVELLO_PRINTER_DEVICE";

// The printer of this computer, in this order: the device file named by
// BRAVELLO_PRINTER_DEVICE when it is set (not attached when the file is missing); the
// spooler's default destination, chosen by the spooler's usual rules (LPDEST, PRINTER, the
// lpoptions default, the server's default); /dev/usb/lp0 or /dev/lp0 when one is there and
// writable. nullptr when there is none: the printer is not attached.
std::unique_ptr<PrinterJob> OpenSystemPrinter();

// A job for the device file at `path`, opened when the job is sent.
std::unique_ptr<PrinterJob> OpenDevicePrinter(const std::string& path);

// A job for the named destination of the print spooler ("": its default destination), sent
// raw (unfiltered). nullptr when the spooler has no such destination.
std::unique_ptr<PrinterJob> OpenSpoolerPrinter(const std::string& destination);

// The spooler for whole documents (the bravello command's PDF lists), sent to a destination
// as they are for the spooler to convert.
std::unique_ptr<DocumentSpooler> OpenDocumentSpooler();

// The spooler's default destination for this user, or "" when there is none (no spooler, or
// no default).
std::string DefaultSpoolerDestination();

// The printer error number for an errno value of a device write: 27 out of paper, 24 device
// timeout, 57 device I/O error, else 25 device fault.
int PrinterErrorFromErrno(int errnoValue);

}  // namespace bravello
