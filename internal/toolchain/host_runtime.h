// host_runtime.h — the host's C runtime as a compiler driver finds it for a
// link: what build links every program against when it links inside brumo,
// and so what the system must have for a build without a toolchain bundle.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::toolchain {

// What the compiler driver adds to a link on a target around the objects
// and libraries it is given, so that brumo can run the linker itself: the
// linker's own flags, the C runtime's start and end files, the compiler
// runtime's begin and end files (in the folder of the newest compiler
// version that has them) and the library search folders.
struct DriverLink {
  std::vector<std::string_view> Flags;
  std::vector<std::string_view> CRuntimeDirs;  // tried in order for each start and end file
  std::vector<std::string_view> StartFiles;
  std::vector<std::string_view> EndFiles;
  std::string_view CompilerRuntimeRoot;  // holds one folder per compiler version
  std::string_view CompilerBegin;
  std::string_view CompilerEnd;
  // The compiler runtime's folder with each of these appended, then the
  // others, then those of LIBRARY_PATH.
  std::vector<std::string_view> CompilerSearchDirs;
  std::vector<std::string_view> SearchDirs;
  // After the program's own libraries: the compiler runtime and the C
  // library, as the driver adds them for the target's RuntimeLinkFlags.
  std::vector<std::string_view> RuntimeLibraries;
};

// The files of the host's C runtime that a link needs beside the
// libraries (start files, the compiler's begin and end files, search
// folders), or nothing when one is missing.
struct HostCRuntime {
  std::vector<std::string> StartFiles;  // before the objects
  std::vector<std::string> EndFiles;    // after the libraries
  std::vector<std::string> SearchDirs;
};
std::optional<HostCRuntime> FindHostCRuntime(const DriverLink& driver);

}  // namespace brumo::toolchain
