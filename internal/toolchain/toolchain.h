// The toolchain manager: installs one fixed release of a build toolchain
// into the user's cache (download from the sources in order, SHA-256 check,
// unpacking through a staging folder), checks an installation and tells the
// link pipeline where clang is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/result.h"
#include "internal/toolchain/host_runtime.h"

namespace brumo::toolchain {

// One progress or result report. Phase is "download", "verify", "extract",
// "done", "skip" or "error"; Percent is 0 to 100, or -1 without a figure.
struct Status {
  std::string Phase;
  int Percent = -1;
  std::string Message;
};

// Receives each status as it happens, on the installing thread.
using Progress = std::function<void(const Status&)>;

// What a toolchain bundle is: where it comes from, how it is checked and
// what it is called once unpacked. The values of each target stand beside
// its other choices (internal/llvm/target.h).
struct Bundle {
  std::string Distribution;  // shown in messages, with Release and LlvmVersion
  std::string Release;
  std::string LlvmVersion;
  std::string ArchiveName;           // the ZIP the sources serve
  std::string Folder;                // the ZIP's top folder, and the bundle folder's name
  std::string ClangName;             // clang in the bundle's "bin"
  std::vector<std::string> Sources;  // tried in this order: mirror, upstream
  std::string Sha256;                // the ZIP's digest, hex, any letter case
  int64_t AssumedSize = 0;           // for progress when a server gives no length
  // Without a bundle, build compiles and links inside brumo (LLVM and lld
  // are linked in) against the host's C runtime, found as this link finds
  // it: the system's toolchain. No start files when the target has none.
  DriverLink SystemRuntime;
};

// For the end-to-end tests only: BRUMO_TOOLCHAIN_TEST_SOURCES (URLs
// separated by blanks) and BRUMO_TOOLCHAIN_TEST_SHA256 replace the sources
// and the digest, both at once and only for plain-HTTP loopback sources, so
// that these variables can never point an installation at another host.
Bundle WithTestSources(Bundle b);

struct Verification {
  Status Report;
  std::optional<base::Error> Error;  // set with every "error" status
};

class Manager {
 public:
  explicit Manager(Bundle bundle) : bundle(std::move(bundle)) {}

  const Bundle& Description() const { return bundle; }

  // BRUMO_TOOLCHAIN_DIR when not empty, else the user's cache folder (XDG)
  // joined with "brumo/toolchain".
  base::Result<std::string> InstallBaseDir() const;
  base::Result<std::string> BundleRoot() const;
  base::Result<std::string> BinDir() const;
  base::Result<std::string> ClangPath() const;

  // clang is a file in the bundle's "bin"; the marker is not looked at.
  bool IsInstalled() const;
  // The folder of the host's C runtime when build can link against it
  // without a bundle (the folder of its first start file); nothing when a
  // file of it is missing.
  std::optional<std::string> SystemRuntimeDir() const;
  // The installed bundle with its marker; without a bundle, the system's
  // toolchain when it is usable.
  Verification Verify() const;
  // Installs unless a verified bundle is there; the caller reports the
  // error (no "error" status is sent).
  base::Result<void> Install(const Progress& progress) const;

 private:
  Bundle bundle;
};

}  // namespace brumo::toolchain
