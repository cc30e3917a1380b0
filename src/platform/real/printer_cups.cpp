// Printing through the CUPS spooler: one raw job to a destination.
#include <string>

#include "platform/errors.h"
#include "platform/real/cups_library.h"
#include "platform/real/printer.h"

namespace bravello {

namespace {

int ErrorNumberFromIpp(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_INTERNAL:  // libcups: no connection to the spooler
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY: return err::kDeviceTimeout;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return err::kDeviceFault;
    default: return err::kDeviceIO;
  }
}

[[noreturn]] void Fail(const CupsLibrary& cups, const std::string& destination, const char* step) {
  throw RunTimeError{ErrorNumberFromIpp(cups.LastError()),
                     "printer " + destination + ": " + step + ": " + cups.LastErrorString()};
}

class SpoolerJob final : public PrinterJob {
 public:
  SpoolerJob(const CupsLibrary& cups, std::string destination)
      : cups_(cups), destination_(std::move(destination)) {}

  void Write(std::string_view bytes) override { data_.append(bytes); }

  void Finish() override {
    const char* dest = destination_.c_str();
    int job = cups_.CreateJob(CUPS_HTTP_DEFAULT, dest, "Bravello golfer's record", 0, nullptr);
    if (job == 0) Fail(cups_, destination_, "create job");
    if (cups_.StartDocument(CUPS_HTTP_DEFAULT, dest, job, "record", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      Cancel(job);
      Fail(cups_, destination_, "start document");
    }
    if (cups_.WriteRequestData(CUPS_HTTP_DEFAULT, data_.data(), data_.size()) !=
        HTTP_STATUS_CONTINUE) {
      // The request is broken off; finishing it reads the answer and frees the connection.
      cups_.FinishDocument(CUPS_HTTP_DEFAULT, dest);
      Cancel(job);
      throw RunTimeError{err::kDeviceIO, "printer " + destination_ + ": sending the document"};
    }
    if (cups_.FinishDocument(CUPS_HTTP_DEFAULT, dest) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      ipp_status_t status = cups_.LastError();
      std::string reason = cups_.LastErrorString();
      Cancel(job);
      throw RunTimeError{ErrorNumberFromIpp(status), "printer " + destination_ + ": " + reason};
    }
    data_.clear();
  }

 private:
  void Cancel(int job) { cups_.CancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job, 0); }

  const CupsLibrary& cups_;
  std::string destination_;
  std::string data_;
};

}  // namespace

std::string DefaultSpoolerDestination() {
  const CupsLibrary* cups = LoadCups();
  if (cups == nullptr) return "";
  // The usual rules of the spooler: LPDEST, PRINTER, the lpoptions default, the server's.
  cups_dest_t* dest = cups->GetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) return "";
  std::string name = dest->name;
  cups->FreeDests(1, dest);
  return name;
}

std::unique_ptr<PrinterJob> OpenSpoolerPrinter(const std::string& destination) {
  const CupsLibrary* cups = LoadCups();
  if (cups == nullptr) return nullptr;
  std::string name = destination.empty() ? DefaultSpoolerDestination() : destination;
  if (name.empty()) return nullptr;
  if (!destination.empty()) {
    cups_dest_t* dest = cups->GetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr) return nullptr;
    cups->FreeDests(1, dest);
  }
  return std::make_unique<SpoolerJob>(*cups, name);
}

}  // namespace bravello
