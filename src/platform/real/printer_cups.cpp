// Printing through the CUPS spooler: a printout as one raw job to a destination, and whole
// documents (the bravello command's PDF lists).
#include <string>

#include "platform/document_spooler.h"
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

// Sends one document as one job; a job that fails part-way is cancelled.
void SendDocument(const CupsLibrary& cups, const std::string& destination, const char* title,
                  const char* format, std::string_view document) {
  const char* dest = destination.c_str();
  auto fail = [&](int job, int number, const std::string& reason) {
    if (job != 0) cups.CancelJob2(CUPS_HTTP_DEFAULT, dest, job, 0);
    throw RunTimeError{number, "printer " + destination + ": " + reason};
  };
  int job = cups.CreateJob(CUPS_HTTP_DEFAULT, dest, title, 0, nullptr);
  if (job == 0) {
    fail(0, ErrorNumberFromIpp(cups.LastError()),
         std::string("create job: ") + cups.LastErrorString());
  }
  if (cups.StartDocument(CUPS_HTTP_DEFAULT, dest, job, title, format, 1) != HTTP_STATUS_CONTINUE) {
    fail(job, ErrorNumberFromIpp(cups.LastError()),
         std::string("start document: ") + cups.LastErrorString());
  }
  if (cups.WriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) !=
      HTTP_STATUS_CONTINUE) {
    // The request is broken off; finishing it reads the answer and frees the connection.
    cups.FinishDocument(CUPS_HTTP_DEFAULT, dest);
    fail(job, err::kDeviceIO, "sending the document");
  }
  if (cups.FinishDocument(CUPS_HTTP_DEFAULT, dest) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    const ipp_status_t status = cups.LastError();
    fail(job, ErrorNumberFromIpp(status), cups.LastErrorString());
  }
}

class SpoolerJob final : public PrinterJob {
 public:
  SpoolerJob(const CupsLibrary& cups, std::string destination)
      : cups_(cups), destination_(std::move(destination)) {}

  void Write(std::string_view bytes) override { data_.append(bytes); }

  void Finish() override {
    SendDocument(cups_, destination_, "Bravello golfer's record", CUPS_FORMAT_RAW, data_);
    data_.clear();
  }

 private:
  const CupsLibrary& cups_;
  std::string destination_;
  std::string data_;
};

class CupsDocumentSpooler final : public DocumentSpooler {
 public:
  std::optional<std::string> Destination(const std::string& name) override {
    const CupsLibrary* cups = LoadCups();
    if (cups == nullptr) return std::nullopt;
    if (name.empty()) {
      std::string found = DefaultSpoolerDestination();
      if (found.empty()) return std::nullopt;
      return found;
    }
    cups_dest_t* dest = cups->GetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr) return std::nullopt;
    cups->FreeDests(1, dest);
    return name;
  }

  void Print(const std::string& destination, std::string_view format, std::string_view title,
             std::string_view document) override {
    const CupsLibrary* cups = LoadCups();
    if (cups == nullptr) {
      throw RunTimeError{err::kDeviceUnavailable, "printer " + destination + ": no libcups"};
    }
    SendDocument(*cups, destination, std::string(title).c_str(), std::string(format).c_str(),
                 document);
  }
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

std::unique_ptr<DocumentSpooler> OpenDocumentSpooler() {
  return std::make_unique<CupsDocumentSpooler>();
}

}  // namespace bravello
