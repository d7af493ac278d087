// The toolchain manager: folders and the check of an installation.
#include "internal/toolchain/toolchain.h"

#include "internal/base/format.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/toolchain/messages.h"
#include "internal/toolchain/toolchain_internal.h"

#include <cstdlib>
#include <sstream>

namespace brumo::toolchain {

namespace {

// Resolves where a toolchain bundle lives and judges whether a build can use it. The paths build
// on one another, from the install base over the bundle folder and its "bin" to clang, and an
// error at the base passes up through each of them. The environment is read on every call and
// nothing is kept in the Manager, so a changed variable takes effect at the next call. Verify
// joins the bundle's paths with the search for the host's C runtime.
std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The user's cache folder by the XDG rules: $XDG_CACHE_HOME when it is an
// absolute path (a relative one is ignored), else $HOME/.cache.
base::Result<std::string> userCacheDir() {
  const std::string xdg = envText("XDG_CACHE_HOME");
  if (xdg.starts_with('/')) return xdg;
  const std::string home = envText("HOME");
  if (!home.empty()) return home + "/.cache";
  return base::Error(std::string(msg::NoCacheHome));
}

bool isLoopbackHttp(std::string_view url) {
  for (std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (url.starts_with(host) && url.size() > host.size() &&
        (url[host.size()] == ':' || url[host.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

Bundle WithTestSources(Bundle b) {
  const char* sources = std::getenv("BRUMO_TOOLCHAIN_TEST_SOURCES");
  const char* digest = std::getenv("BRUMO_TOOLCHAIN_TEST_SHA256");
  if (sources == nullptr || digest == nullptr) return b;
  // Collected apart from b, so that a refused URL after accepted ones still returns the bundle
  // unchanged.
  std::vector<std::string> urls;
  std::istringstream words(sources);
  for (std::string url; words >> url;) {
    if (!isLoopbackHttp(url)) return b;
    urls.push_back(url);
  }
  if (urls.empty()) return b;
  b.Sources = std::move(urls);
  b.Sha256 = digest;
  return b;
}

base::Result<std::string> Manager::InstallBaseDir() const {
  std::string dir = envText("BRUMO_TOOLCHAIN_DIR");
  if (!dir.empty()) return dir;
  auto cache = userCacheDir();
  if (!cache) return base::Error(base::Format(msg::CacheDirUnresolvable, cache.error().Text()));
  return *cache + "/brumo/toolchain";
}

base::Result<std::string> Manager::BundleRoot() const {
  auto base = InstallBaseDir();
  if (!base) return base;
  return *base + "/" + bundle.Folder;
}

base::Result<std::string> Manager::BinDir() const {
  auto root = BundleRoot();
  if (!root) return root;
  return *root + "/bin";
}

base::Result<std::string> Manager::ClangPath() const {
  auto bin = BinDir();
  if (!bin) return bin;
  return *bin + "/" + bundle.ClangName;
}

bool Manager::IsInstalled() const {
  auto clang = ClangPath();
  // An install base that cannot be resolved counts as not installed; the test of clang has to come
  // before it is dereferenced.
  return clang && platform::StatPath(*clang) == platform::FileKind::File;
}

std::optional<std::string> Manager::SystemRuntimeDir() const {
  // Without start files there is no folder to name, and front() below needs a list that is not
  // empty.
  if (bundle.SystemRuntime.StartFiles.empty()) return std::nullopt;
  auto crt = FindHostCRuntime(bundle.SystemRuntime);
  if (!crt) return std::nullopt;
  return platform::DirName(crt->StartFiles.front());
}

Verification Manager::Verify() const {
  // Once clang is there, this branch alone decides: a bundle without its marker is an error even
  // when the host's C runtime would do.
  if (IsInstalled()) {
    auto root = BundleRoot();
    if (!root) return {{"error", -1, root.error().Text()}, root.error()};
    // A folder in the marker's place is no marker.
    if (platform::StatPath(*root + "/" + std::string(MarkerName)) == platform::FileKind::File) {
      return {{"done", 100,
               base::Format(msg::VerifyOk, bundle.Distribution, bundle.Release, bundle.LlvmVersion,
                            *root)},
              std::nullopt};
    }
    return {{"error", -1, std::string(msg::VerifyNoMarker)},
            base::Error(std::string(msg::MarkerMissing))};
  }
  // Without a bundle, build links inside brumo against the host's C
  // runtime: when that is there, nothing needs downloading.
  if (auto dir = SystemRuntimeDir()) {
    // Success here does not mean that a bundle exists, which is why Install asks IsInstalled as
    // well before it skips.
    return {{"done", 100, base::Format(msg::VerifySystemOk, *dir)}, std::nullopt};
  }
  return {{"error", -1, std::string(msg::VerifyNotInstalled)},
          base::Error(std::string(msg::NotInstalled))};
}

}  // namespace brumo::toolchain
