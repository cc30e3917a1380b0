// A print spooler that takes whole documents in a format it converts itself (a PDF): the
// machine's service for the bravello command's printed lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bravello {

class DocumentSpooler {
 public:
  virtual ~DocumentSpooler() = default;
  // The destination a job for `name` goes to: that one when the spooler has it, its default
  // when `name` is empty; nothing when there is none (or no spooler).
  virtual std::optional<std::string> Destination(const std::string& name) = 0;
  // True when the destination takes documents of the MIME type `format` as they are: it
  // lists the format among those it supports, and it is no queue that hands jobs to the
  // printer unread. True also when the destination cannot be asked (the job then tells).
  virtual bool Takes(const std::string& destination, std::string_view format) = 0;
  // Sends the document, of the MIME type `format`, to the destination as one job titled
  // `title`. A failure is a RunTimeError 24, 25 or 57.
  virtual void Print(const std::string& destination, std::string_view format,
                     std::string_view title, std::string_view document) = 0;
};

}  // namespace bravello
