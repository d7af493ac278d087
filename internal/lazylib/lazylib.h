// Opening a lazily loaded library ahead of its first call (the stubs of
// lazy_library.cmake open it at that call). A library that cannot be
// loaded there ends the process, since a stub cannot return for a function
// it does not know; a module that opens it first makes the failure the
// call's catchable error instead.
#pragma once

#include <string>
#include <utility>

#include "internal/base/result.h"

// The library names, one symbol per stub library (lazy_library.cmake).
#define BRUMO_LAZY_SONAME(target) \
  extern "C" __attribute__((visibility("hidden"))) const char target##_soname[];
BRUMO_LAZY_SONAME(brumo_lazy_curl)
BRUMO_LAZY_SONAME(brumo_lazy_crypto)
BRUMO_LAZY_SONAME(brumo_lazy_sqlite)
BRUMO_LAZY_SONAME(brumo_lazy_zip)
BRUMO_LAZY_SONAME(brumo_lazy_png)
BRUMO_LAZY_SONAME(brumo_lazy_gif)
BRUMO_LAZY_SONAME(brumo_lazy_tiff)
BRUMO_LAZY_SONAME(brumo_lazy_turbojpeg)
BRUMO_LAZY_SONAME(brumo_lazy_webp)
BRUMO_LAZY_SONAME(brumo_lazy_stb)
BRUMO_LAZY_SONAME(brumo_lazy_test_missing)
#undef BRUMO_LAZY_SONAME

namespace brumo::lazylib {

// Opens the library `soname` (one of the names above) unless it is open
// already. Empty on success, else the message that names the library and
// the loader's reason.
std::string Open(const char* soname);

// Open as the plain error a module call returns (catchable in a script).
inline base::Result<void> Require(const char* soname) {
  std::string message = Open(soname);
  if (message.empty()) return {};
  return base::Error(std::move(message));
}

}  // namespace brumo::lazylib
