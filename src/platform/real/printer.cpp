/*
 * Tries the printing routes one after another and returns a job for the first that is usable.
 */
#include "platform/real/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace bravello {

namespace {

// Printer ports probed when the spooler has no destination.
constexpr const char* kPrinterDevices[] = {"/dev/usb/lp0", "/dev/lp0"};

bool IsThere(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::unique_ptr<PrinterJob> OpenSystemPrinter() {
  const char* named = std::getenv(kPrinterDeviceVariable);
  // An empty value counts as unset. A named file that is missing ends the search here, without
  // falling back to the spooler.
  if (named != nullptr && *named != '\0')
    return IsThere(named) ? OpenDevicePrinter(named) : nullptr;
  if (std::unique_ptr<PrinterJob> job = OpenSpoolerPrinter("")) return job;
  for (const char* device : kPrinterDevices) {
    if (::access(device, W_OK) == 0) return OpenDevicePrinter(device);
  }
  return nullptr;
}

}  // namespace bravello
