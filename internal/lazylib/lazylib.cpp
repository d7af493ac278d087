// Resolves the functions of a lazily loaded library on their first call.
// The generated stubs (lazy_library.cmake) jump through a table of slots;
// each slot starts at a thunk that lands here, and is then set to the real
// function, so later calls cost one indirect jump.
#define GC_THREADS
#include <dlfcn.h>
#include <gc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "internal/lazylib/messages.h"

namespace {

[[noreturn]] void cannotLoad(const char* soname, const char* reason) {
  char text[512];
  const int n = std::snprintf(text, sizeof text, brumo::lazylib::msg::CannotLoad.data(), soname,
                              reason != nullptr ? reason : "?");
  if (n > 0) (void)!::write(2, text, static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1);
  // A called function that does not exist cannot be stood in for.
  ::_exit(127);
}

}  // namespace

// `names` holds the library's function names one after another, each
// ending in a zero byte; `index` picks one of them and its slot.
extern "C" void* brumo_lazy_resolve(const char* soname, const char* names, void** slots,
                                    unsigned long index) {
  // The collector's dlopen keeps a collection from running while the
  // loader changes the set of data segments it scans.
  void* handle = GC_dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) cannotLoad(soname, dlerror());
  const char* name = names;
  for (unsigned long i = 0; i < index; ++i) name += std::strlen(name) + 1;
  void* fn = dlsym(handle, name);
  if (fn == nullptr) cannotLoad(soname, dlerror());
  // Another thread may be resolving the same slot: both store the same
  // address.
  __atomic_store_n(&slots[index], fn, __ATOMIC_RELEASE);
  return fn;
}
