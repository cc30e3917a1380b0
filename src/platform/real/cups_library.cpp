/*
 * Fills the CupsLibrary table from libcups.so.2 by symbol name, through the shared LoadLibraryOnce
 * helper.
 */
#include "platform/real/cups_library.h"

#include "platform/real/loaded_library.h"

namespace bravello {

const CupsLibrary* LoadCups() {
  return LoadLibraryOnce<CupsLibrary>("libcups.so.2", [](void* h, CupsLibrary& cups) {
    // The chain stops at the first name that fails to resolve and returns false, so success means
    // that every pointer was found. A function added to CupsLibrary needs its own Resolve here, or
    // its pointer is never looked up.
    return Resolve(h, "cupsGetNamedDest", cups.GetNamedDest) &&
           Resolve(h, "cupsFreeDests", cups.FreeDests) &&
           Resolve(h, "cupsGetOption", cups.GetOption) &&
           Resolve(h, "cupsCopyDestInfo", cups.CopyDestInfo) &&
           Resolve(h, "cupsCheckDestSupported", cups.CheckDestSupported) &&
           Resolve(h, "cupsFreeDestInfo", cups.FreeDestInfo) &&
           Resolve(h, "cupsCreateJob", cups.CreateJob) &&
           Resolve(h, "cupsStartDocument", cups.StartDocument) &&
           Resolve(h, "cupsWriteRequestData", cups.WriteRequestData) &&
           Resolve(h, "cupsFinishDocument", cups.FinishDocument) &&
           Resolve(h, "cupsCancelJob2", cups.CancelJob2) &&
           Resolve(h, "cupsLastError", cups.LastError) &&
           Resolve(h, "cupsLastErrorString", cups.LastErrorString);
  });
}

}  // namespace bravello
