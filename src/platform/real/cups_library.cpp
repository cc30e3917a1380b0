#include "platform/real/cups_library.h"

#include <dlfcn.h>

#include <mutex>

namespace bravello {

namespace {

template <typename F>
bool Resolve(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(handle, name));
  return f != nullptr;
}

}  // namespace

const CupsLibrary* LoadCups() {
  static CupsLibrary cups{};
  static const CupsLibrary* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return;
    bool all = Resolve(h, "cupsGetNamedDest", cups.GetNamedDest) &&
               Resolve(h, "cupsFreeDests", cups.FreeDests) &&
               Resolve(h, "cupsCreateJob", cups.CreateJob) &&
               Resolve(h, "cupsStartDocument", cups.StartDocument) &&
               Resolve(h, "cupsWriteRequestData", cups.WriteRequestData) &&
               Resolve(h, "cupsFinishDocument", cups.FinishDocument) &&
               Resolve(h, "cupsCancelJob2", cups.CancelJob2) &&
               Resolve(h, "cupsLastError", cups.LastError) &&
               Resolve(h, "cupsLastErrorString", cups.LastErrorString);
    if (all) loaded = &cups;
  });
  return loaded;
}

}  // namespace bravello
