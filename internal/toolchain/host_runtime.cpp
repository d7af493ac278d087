// host_runtime.cpp — finds the host's C runtime where the compiler driver
// would: the start and end files, the newest compiler runtime folder that
// has its begin and end files, and the library search folders.
#include "internal/toolchain/host_runtime.h"

#include "internal/platform/files.h"

#include <charconv>
#include <cstdlib>

namespace brumo::toolchain {

namespace {

bool isFile(const std::string& path) {
  return platform::StatPath(path) == platform::FileKind::File;
}

std::optional<std::string> findIn(const std::vector<std::string_view>& dirs,
                                  std::string_view name) {
  for (std::string_view dir : dirs) {
    std::string path = std::string(dir) + "/" + std::string(name);
    if (isFile(path)) return path;
  }
  return std::nullopt;
}

// "12", "12.2.0": the numbers of a version folder, or nothing for a name
// that is not one.
std::optional<std::vector<int>> versionOf(std::string_view name) {
  std::vector<int> parts;
  while (!name.empty()) {
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc()) return std::nullopt;
    parts.push_back(n);
    name.remove_prefix(static_cast<size_t>(end - name.data()));
    if (name.empty()) break;
    if (name.front() != '.') return std::nullopt;
    name.remove_prefix(1);
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

// The newest version folder below `root` that holds both files.
std::optional<std::string> compilerRuntimeDir(const DriverLink& driver) {
  auto names = platform::ListDir(std::string(driver.CompilerRuntimeRoot));
  if (!names) return std::nullopt;
  std::optional<std::vector<int>> best;
  std::string bestDir;
  for (const std::string& name : *names) {
    auto version = versionOf(name);
    if (!version || (best && *version <= *best)) continue;
    std::string candidate = std::string(driver.CompilerRuntimeRoot) + "/" + name;
    if (!isFile(candidate + "/" + std::string(driver.CompilerBegin)) ||
        !isFile(candidate + "/" + std::string(driver.CompilerEnd))) {
      continue;
    }
    best = version;
    bestDir = candidate;
  }
  if (!best) return std::nullopt;
  return bestDir;
}

}  // namespace

std::optional<HostCRuntime> FindHostCRuntime(const DriverLink& driver) {
  HostCRuntime crt;
  for (std::string_view name : driver.StartFiles) {
    auto path = findIn(driver.CRuntimeDirs, name);
    if (!path) return std::nullopt;
    crt.StartFiles.push_back(*path);
  }
  auto compilerDir = compilerRuntimeDir(driver);
  if (!compilerDir) return std::nullopt;
  crt.StartFiles.push_back(*compilerDir + "/" + std::string(driver.CompilerBegin));
  crt.EndFiles.push_back(*compilerDir + "/" + std::string(driver.CompilerEnd));
  for (std::string_view name : driver.EndFiles) {
    auto path = findIn(driver.CRuntimeDirs, name);
    if (!path) return std::nullopt;
    crt.EndFiles.push_back(*path);
  }
  for (std::string_view below : driver.CompilerSearchDirs) {
    crt.SearchDirs.push_back(*compilerDir + std::string(below));
  }
  for (std::string_view dir : driver.SearchDirs) crt.SearchDirs.emplace_back(dir);
  // The compiler drivers search the folders of LIBRARY_PATH last.
  if (const char* extra = std::getenv("LIBRARY_PATH"); extra != nullptr) {
    std::string_view dirs = extra;
    while (!dirs.empty()) {
      size_t colon = dirs.find(':');
      if (colon != 0) crt.SearchDirs.emplace_back(dirs.substr(0, colon));
      if (colon == std::string_view::npos) break;
      dirs.remove_prefix(colon + 1);
    }
  }
  return crt;
}

}  // namespace brumo::toolchain
