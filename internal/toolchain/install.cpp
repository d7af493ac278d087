// Installing the toolchain: download, digest check, unpacking, marker.
#include "internal/base/format.h"
#include "internal/platform/files.h"
#include "internal/toolchain/messages.h"
#include "internal/toolchain/toolchain.h"
#include "internal/toolchain/toolchain_internal.h"

namespace brumo::toolchain {

namespace {

constexpr uint32_t MarkerMode = 0644;
constexpr uint32_t DownloadFolderMode = 0755;

std::string lowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Each source in order; between a failed source and the next, a notice.
base::Result<std::string> download(const Bundle& b, const std::string& file,
                                   const Progress& progress) {
  base::Error last(std::string(msg::NotInstalled));
  for (size_t i = 0; i < b.Sources.size(); ++i) {
    auto digest = DownloadFrom(b.Sources[i], file, b.AssumedSize, progress);
    if (digest) return digest;
    last = std::move(digest).error();
    if (i + 1 < b.Sources.size() && progress) {
      progress({"download", -1, base::Format(msg::SourceFailed, ShortURL(b.Sources[i]))});
    }
  }
  return base::Error(base::Format(msg::AllSourcesFailed, last.Text()));
}

}  // namespace

base::Result<void> Manager::Install(const Progress& progress) const {
  auto report = [&](std::string_view phase, int percent, std::string message) {
    if (progress) progress({std::string(phase), percent, std::move(message)});
  };
  if (IsInstalled() && !Verify().Error) {
    auto root = BundleRoot();
    report("skip", 100, base::Format(msg::AlreadyInstalled, root ? *root : ""));
    return {};
  }
  auto base = InstallBaseDir();
  if (!base) return std::move(base).error();
  auto root = BundleRoot();
  if (!root) return std::move(root).error();
  const std::string downloads = *base + "/_download";
  if (auto r = platform::MakeDirAll(downloads, DownloadFolderMode); !r) {
    return base::Error(base::Format(msg::DownloadDirFailed, r.error().Text()));
  }
  // Installs into one base share the download, the staging folder and the
  // bundle: one runs at a time, the others wait for it.
  platform::FileLock lock;
  auto frei = lock.TryTake(*base + "/" + std::string(LockName));
  if (!frei) return base::Error(base::Format(msg::LockFailed, frei.error().Text()));
  if (!*frei) {
    report("download", -1, base::Format(msg::WaitingForOther, *base));
    if (auto r = lock.Take(); !r)
      return base::Error(base::Format(msg::LockFailed, r.error().Text()));
    // The other install may have left a ready bundle.
    if (IsInstalled() && !Verify().Error) {
      report("skip", 100, base::Format(msg::AlreadyInstalled, *root));
      return {};
    }
  }
  const std::string zip = downloads + "/" + bundle.ArchiveName;
  auto digest = download(bundle, zip, progress);
  if (!digest) return std::move(digest).error();

  report("verify", 0, std::string(msg::DigestChecking));
  const std::string expected = lowerAscii(bundle.Sha256);
  if (*digest != expected) {
    (void)platform::Remove(zip);
    return base::Error(base::Format(msg::DigestMismatch, bundle.Sha256, *digest));
  }
  report("verify", 100, std::string(msg::DigestOk));

  // Only an archive whose digest matched is unpacked, so every tool that
  // build may run from the bundle came from the release we expect.
  report("extract", 0, std::string(msg::Extracting));
  if (auto r = ExtractZip(zip, *base, *root, bundle); !r) {
    return base::Error(base::Format(msg::ExtractFailed, r.error().Text()));
  }
  // Without its marker the bundle would pass for ready only until the next
  // check: say so now instead.
  auto marked =
      platform::WriteFileAtomic(*root + "/" + std::string(MarkerName), expected + "\n", MarkerMode);
  (void)platform::Remove(zip);
  if (!marked) return base::Error(base::Format(msg::MarkerUnwritable, marked.error().Text()));
  report("done", 100, base::Format(msg::Ready, *root));
  return {};
}

}  // namespace brumo::toolchain
