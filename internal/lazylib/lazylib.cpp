// Resolves the functions of a lazily loaded library on their first call.
// The generated stubs (lazy_library.cmake) jump through a table of slots;
// each slot starts at a thunk that lands here, and is then set to the real
// function, so later calls cost one indirect jump.
#include "internal/lazylib/lazylib.h"

#define GC_THREADS
#include <dlfcn.h>
#include <gc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "internal/lazylib/messages.h"

namespace {

// The message for a library that could not be opened, into `text`.
size_t cannotLoadText(char* text, size_t size, const char* soname, const char* reason) {
  const int n = std::snprintf(text, size, brumo::lazylib::msg::CannotLoad.data(), soname,
                              reason != nullptr ? reason : "?");
  if (n <= 0) return 0;
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

[[noreturn]] void cannotLoad(const char* soname, const char* reason) {
  char text[512];
  size_t n = cannotLoadText(text, sizeof text - 1, soname, reason);
  text[n++] = '\n';
  (void)!::write(2, text, n);
  // A called function that does not exist cannot be stood in for: the run
  // ends as a failed one, as any error does.
  ::_exit(1);
}

void* open(const char* soname) {
  // The collector's dlopen keeps a collection from running while the
  // loader changes the set of data segments it scans.
  return GC_dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// The libraries Open has opened, by the address of their name: each stub
// library has one. Once open, a library stays open.
constexpr int MaxOpened = 32;
const char* opened[MaxOpened];

}  // namespace

namespace brumo::lazylib {

std::string Open(const char* soname) {
  for (const char*& slot : opened) {
    const char* seen = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
    if (seen == soname) return {};
    if (seen == nullptr) break;
  }
  if (open(soname) == nullptr) {
    char text[512];
    return std::string(text, cannotLoadText(text, sizeof text, soname, dlerror()));
  }
  for (const char*& slot : opened) {
    const char* expected = nullptr;
    if (__atomic_compare_exchange_n(&slot, &expected, soname, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE) ||
        expected == soname) {
      break;
    }
  }
  return {};
}

}  // namespace brumo::lazylib

// `names` holds the library's function names one after another, each
// ending in a zero byte; `index` picks one of them and its slot.
extern "C" void* brumo_lazy_resolve(const char* soname, const char* names, void** slots,
                                    unsigned long index) {
  void* handle = open(soname);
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
