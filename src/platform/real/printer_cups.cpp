// Printing through the CUPS spooler: a printout as one job to a destination, raw or as text as
// the destination takes it, and whole documents (the bravello command's PDF lists).
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/document_spooler.h"
#include "platform/errors.h"
#include "platform/real/cups_library.h"
#include "platform/real/printer.h"
#include "platform/real/printout_form.h"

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

// A job's options as libcups takes them (names and values it does not change).
class JobOptions {
 public:
  void Add(std::string name, std::string value) {
    texts_.push_back(std::move(name));
    texts_.push_back(std::move(value));
  }
  [[nodiscard]] int Count() const { return static_cast<int>(texts_.size() / 2); }
  cups_option_t* Options() {
    options_.clear();
    for (std::size_t i = 0; i < texts_.size(); i += 2)
      options_.push_back({texts_[i].data(), texts_[i + 1].data()});
    return options_.empty() ? nullptr : options_.data();
  }

 private:
  std::vector<std::string> texts_;
  std::vector<cups_option_t> options_;
};

// Sends one document as one job; a job that fails part-way is cancelled.
void SendDocument(const CupsLibrary& cups, const std::string& destination, const char* title,
                  const char* format, std::string_view document, JobOptions options = {}) {
  const char* dest = destination.c_str();
  auto fail = [&](int job, int number, const std::string& reason) {
    if (job != 0) cups.CancelJob2(CUPS_HTTP_DEFAULT, dest, job, 0);
    throw RunTimeError{number, "printer " + destination + ": " + reason};
  };
  int job = cups.CreateJob(CUPS_HTTP_DEFAULT, dest, title, options.Count(), options.Options());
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

// The form the destination takes a printout in (see ChoosePrintoutForm): its make and model
// from the destination, whether it takes text/plain from its supported document formats. A
// destination that cannot be asked is sent raw, and the job then reports the failure.
PrintoutForm FormForDestination(const CupsLibrary& cups, const std::string& destination) {
  const char* forced = std::getenv(kPrintoutFormVariable);
  const std::string_view force = forced == nullptr ? "" : forced;
  if (force == "raw" || force == "text") return ChoosePrintoutForm(force, "", false);
  cups_dest_t* dest = cups.GetNamedDest(CUPS_HTTP_DEFAULT, destination.c_str(), nullptr);
  if (dest == nullptr) return PrintoutForm::kRaw;
  const char* found = cups.GetOption("printer-make-and-model", dest->num_options, dest->options);
  const std::string model = found == nullptr ? "" : found;
  bool takesText = false;
  if (cups_dinfo_t* info = cups.CopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    takesText = cups.CheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format",
                                        CUPS_FORMAT_TEXT) != 0;
    cups.FreeDestInfo(info);
  }
  cups.FreeDests(1, dest);
  return ChoosePrintoutForm(force, model, takesText);
}

class SpoolerJob final : public PrinterJob {
 public:
  SpoolerJob(const CupsLibrary& cups, std::string destination)
      : cups_(cups), destination_(std::move(destination)) {}

  void SetPitch(int cpi, std::string_view codes) override {
    cpi_ = cpi;
    codes_.append(codes);
  }
  void Write(std::string_view bytes) override { data_.append(bytes); }

  void Finish() override {
    const char* title = "Bravello golfer's record";
    if (FormForDestination(cups_, destination_) == PrintoutForm::kText) {
      // The spooler's text filter lays out the page as the dot-matrix printer did: the pitch,
      // six lines to the inch.
      JobOptions options;
      if (cpi_ > 0) options.Add("cpi", std::to_string(cpi_));
      options.Add("lpi", "6");
      SendDocument(cups_, destination_, title, CUPS_FORMAT_TEXT, PrintoutText(data_),
                   std::move(options));
    } else {
      SendDocument(cups_, destination_, title, CUPS_FORMAT_RAW, codes_ + data_);
    }
    codes_.clear();
    data_.clear();
  }

 private:
  const CupsLibrary& cups_;
  std::string destination_;
  int cpi_ = 0;
  std::string codes_;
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

  bool Takes(const std::string& destination, std::string_view format) override {
    const CupsLibrary* cups = LoadCups();
    if (cups == nullptr) return true;
    cups_dest_t* dest = cups->GetNamedDest(CUPS_HTTP_DEFAULT, destination.c_str(), nullptr);
    if (dest == nullptr) return true;
    const char* model = cups->GetOption("printer-make-and-model", dest->num_options, dest->options);
    bool takes = model == nullptr || model != kRawQueueModel;
    if (takes) {
      if (cups_dinfo_t* info = cups->CopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        takes = cups->CheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format",
                                         std::string(format).c_str()) != 0;
        cups->FreeDestInfo(info);
      }
    }
    cups->FreeDests(1, dest);
    return takes;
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
