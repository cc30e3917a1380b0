// The print spooler of the real machine for whole documents, for the bravello command's lists.
#pragma once

#include <memory>

#include "platform/document_spooler.h"

namespace bravello {

// The CUPS spooler, loaded when a document is first printed; its destinations are none where
// libcups or the scheduler is missing.
std::unique_ptr<DocumentSpooler> SystemDocumentSpooler();

}  // namespace bravello
