// `brumo build` in brumo itself: opens the native compiler's library, which
// lies beside the executable, and hands it the arguments. Only this command
// pays for LLVM; every other one starts without it.
#define GC_THREADS
#include <dlfcn.h>
#include <gc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cmd/brumo/commands.h"
#include "cmd/brumo/messages_build.h"
#include "cmd/brumo/native_abi.h"
#include "internal/base/format.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

namespace {

constexpr std::string_view libraryName = "libbrumo-native.so";

base::Result<BrumoNativeBuildFn> openNative() {
  auto exe = platform::ExecutablePath();
  if (!exe) return std::move(exe).error();
  std::string path = *exe;
  path.resize(path.find_last_of('/') + 1);
  path += libraryName;
  // The collector's dlopen keeps a collection from running while the
  // loader changes the set of data segments it scans.
  void* handle = GC_dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    return base::Error(base::Format(msg::BuildNativeMissing, path, why != nullptr ? why : "?"));
  }
  void* fn = ::dlsym(handle, BRUMO_NATIVE_BUILD_SYMBOL);
  if (fn == nullptr) {
    return base::Error(base::Format(msg::BuildNativeMismatch, path));
  }
  return reinterpret_cast<BrumoNativeBuildFn>(fn);
}

}  // namespace

base::Result<void> runBuild(Args args) {
  // The build makes no script values, and a collection would free nothing:
  // the compiler library's memory is malloc's, or in a sanitizer build the
  // collector's uncollectable kind, which a collection scans whole along
  // with the library's megabytes of instrumented data (a third of such a
  // build's time).
  GC_disable();
  auto build = openNative();
  if (!build) return std::move(build).error();
  std::vector<const char*> argv;
  argv.reserve(args.size());
  for (const std::string& a : args) argv.push_back(a.c_str());
  char* failure = (*build)(static_cast<int>(argv.size()), argv.data());
  if (failure == nullptr) return {};
  base::Error err{std::string(failure)};
  std::free(failure);
  return err;
}

}  // namespace brumo::cmd
