// target.h — everything that depends on the target of generated programs:
// the triple, the tools, the link line and the executable's name. The
// Windows target goes beside the Linux host here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm {

struct Target {
  std::string_view Triple;
  std::string_view ExecutableSuffix;
  // Appended to a source name without the ".brm" extension, so that the
  // default output never lands on the source itself.
  std::string_view ForeignSourceSuffix;
  // Tried in order: names on the search path or absolute paths.
  std::vector<std::string_view> ClangCandidates;
  std::vector<std::string_view> GccCandidates;
  // Linker choice for clang; gcc uses its own linker.
  std::vector<std::string_view> LinkFlags;
  // The system libraries after the objects and archives: the C and C++
  // runtimes that the runtime archive and the collector need.
  std::vector<std::string_view> SystemLibraries;
};

// The Linux host: Debian's clang-22 with lld-22.
inline Target HostTarget() {
  return Target{
      "x86_64-pc-linux-gnu",
      "",
      ".out",
      {"clang-22", "/usr/lib/llvm-22/bin/clang"},
      {"gcc"},
      {"-fuse-ld=lld"},
      {"-lstdc++", "-lm", "-lpthread", "-ldl"},
  };
}

}  // namespace brumo::llvm
