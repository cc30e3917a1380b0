// The functions of libcups the printer uses, loaded when printing starts rather than when the
// program does: libcups and the thirty libraries it needs take several milliseconds to load,
// which the first frame should not wait for. A computer without libcups has no spooler.
#pragma once

#include <cups/cups.h>

namespace bravello {

struct CupsLibrary {
  decltype(&::cupsGetNamedDest) GetNamedDest;
  decltype(&::cupsFreeDests) FreeDests;
  decltype(&::cupsGetOption) GetOption;
  decltype(&::cupsCopyDestInfo) CopyDestInfo;
  decltype(&::cupsCheckDestSupported) CheckDestSupported;
  decltype(&::cupsFreeDestInfo) FreeDestInfo;
  decltype(&::cupsCreateJob) CreateJob;
  decltype(&::cupsStartDocument) StartDocument;
  decltype(&::cupsWriteRequestData) WriteRequestData;
  decltype(&::cupsFinishDocument) FinishDocument;
  decltype(&::cupsCancelJob2) CancelJob2;
  decltype(&::cupsLastError) LastError;
  decltype(&::cupsLastErrorString) LastErrorString;
};

// The library, loaded once; nullptr when it is not installed.
const CupsLibrary* LoadCups();

}  // namespace bravello
