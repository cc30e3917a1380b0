/*
 * Passes on the spooler that OpenDocumentSpooler makes; the caller owns it.
 */
#include "launch/document_spooler.h"

#include "platform/real/printer.h"

namespace bravello {

std::unique_ptr<DocumentSpooler> SystemDocumentSpooler() { return OpenDocumentSpooler(); }

}  // namespace bravello
