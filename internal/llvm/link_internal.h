// link_internal.h — the steps of the link pipeline that run inside brumo:
// the IR becomes an object file with the LLVM linked in, and lld links the
// executable, so that a build starts neither clang nor a linker.
#pragma once

#include "internal/base/result.h"
#include "internal/llvm/target.h"
#include "internal/toolchain/host_runtime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm {

// A step that failed, as a tool would report it: the cause ("exit status
// 1") and what it printed.
struct StepFailure {
  std::string Cause;
  std::string Output;
};

// Compiles the IR text into the bytes of an object file as clang would
// with the same options: unoptimised, or with `release` at -O2 with a
// section for each function and datum; with `sanitize` as with
// -fsanitize=address. A failure carries LLVM's diagnostics.
base::Result<std::string, StepFailure> CompileObjectFile(const std::string& irText, bool release,
                                                         bool sanitize = false);

// The host's C runtime, found as the toolchain manager finds it for its
// report of the system's toolchain.
using toolchain::FindHostCRuntime;
using toolchain::HostCRuntime;

// The linker's arguments for the objects and archives in `inputs`, as the
// compiler driver would pass them for `driver`'s kind of link:
// `driverFlagsBefore` and `libraries` are the driver's -Wl, options and -l
// libraries, `release` adds the removal of unused sections.
std::vector<std::string> LinkerArguments(const DriverLink& driver, const HostCRuntime& crt,
                                         const std::vector<std::string>& driverFlagsBefore,
                                         const std::vector<std::string>& inputs,
                                         const std::vector<std::string>& libraries,
                                         const std::string& output, bool release);

// Links with lld inside this process. A failure carries lld's messages.
base::Result<void, StepFailure> LinkWithLld(const std::vector<std::string>& args);

// Whether the executable or object file at `path` defines one of `names`;
// true as well when it cannot be read.
bool DefinesAny(const std::string& path, const std::vector<std::string_view>& names);

}  // namespace brumo::llvm
