// A shared library opened when it is first needed rather than when the program starts, with the
// table of the functions the program takes from it.
#pragma once

#include <dlfcn.h>

#include <mutex>

namespace bravello {

// Looks up one function of an open library; false when it is not there.
template <typename F>
bool Resolve(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(handle, name));
  return f != nullptr;
}

// Opens `soname` and fills the table with `resolveAll(handle, table)`, once for each table type;
// nullptr when the library or one of its functions is missing.
template <typename Table, typename ResolveAll>
const Table* LoadLibraryOnce(const char* soname, ResolveAll resolveAll) {
  static Table table{};
  static const Table* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [&] {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr && resolveAll(handle, table)) loaded = &table;
  });
  return loaded;
}

}  // namespace bravello
