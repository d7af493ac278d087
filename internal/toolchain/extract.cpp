// Unpacking the toolchain ZIP: every entry lands below a staging folder or
// is refused, and only a complete unpacked folder replaces the bundle.
#include "internal/base/format.h"
#include "internal/platform/files.h"
#include "internal/stdlib/pack/zip.h"
#include "internal/toolchain/messages.h"
#include "internal/toolchain/toolchain_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace brumo::toolchain {

namespace {

// Folders and files of the unpacked bundle; every file may be a tool.
constexpr uint32_t FolderMode = 0755;
constexpr mode_t FileMode = 0755;

// Takes the error code as a parameter because some callers supply their own, such as ENOSPC or
// ENOTDIR, instead of errno.
base::Error systemError(std::string_view op, const std::string& path, int err) {
  return base::Error(std::string(op) + " " + path + ": " + std::strerror(err));
}

// Expects a path with a slash, which StagedTarget's results have; without one the whole path would
// come back.
std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Writes entry `i` to `target`. The target is never a link: nothing in the
// staging folder is one, and O_NOFOLLOW keeps it so.
base::Result<void> writeEntry(stdlib::pack::ZipReader& zip, size_t i, const std::string& target) {
  // An archive may list a file before its folder, or never list the folder.
  if (auto r = platform::MakeDirAll(parentOf(target), FolderMode); !r) return r;
  const int fd =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, FileMode);
  if (fd < 0) return systemError("open", target, errno);
  auto r = zip.Read(i, [&](std::string_view piece) -> base::Result<void> {
    while (!piece.empty()) {
      const ssize_t w = ::write(fd, piece.data(), piece.size());
      if (w < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      if (w <= 0) return systemError("write", target, w < 0 ? errno : ENOSPC);
      piece.remove_prefix(static_cast<size_t>(w));
    }
    return {};
  });
  // Closes before looking at r, so the descriptor is released on failure too. A read or write
  // error takes precedence over a close error.
  const int closed = ::close(fd);
  if (!r) return r;
  if (closed != 0) return systemError("close", target, errno);
  return {};
}

// Stops at the first refused or failed entry and leaves what was already written; ExtractZip
// removes the staging folder.
base::Result<void> unpack(stdlib::pack::ZipReader& zip, const std::string& staging) {
  const auto& entries = zip.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    auto target = StagedTarget(staging, e.Name);
    if (!target) return base::Error(base::Format(msg::UnsafePath, e.Name));
    auto r = e.Folder ? platform::MakeDirAll(*target, FolderMode) : writeEntry(zip, i, *target);
    if (!r) return r;
  }
  return {};
}

}  // namespace

// Resolves the name purely as text, without touching the disk. "a/./b//../c" becomes staging/a/c,
// while "a/../../x" is refused at its second "..", where no part is left to drop.
std::optional<std::string> StagedTarget(const std::string& staging, std::string_view name) {
  // A zero byte would end the path early, somewhere the check never saw.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  while (!name.empty()) {
    const size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  // Names such as "." or "a/.." resolve to the staging folder itself, which is no valid target.
  if (parts.empty()) return std::nullopt;
  std::string target = staging;
  for (std::string_view p : parts) {
    target += '/';
    target += p;
  }
  return target;
}

base::Result<void> ExtractZip(const std::string& zipPath, const std::string& base,
                              const std::string& bundleRoot, const Bundle& bundle) {
  auto zip = stdlib::pack::ZipReader::FromFile(zipPath);
  if (!zip) return std::move(zip).error();
  // The staging folder sits below base and is later renamed to bundleRoot, so both must be on one
  // file system: rename does not cross them.
  const std::string staging = base + "/.staging-" + bundle.Release;
  (void)platform::RemoveAll(staging);
  // Run at once as a lambda so that each early return still reaches the staging cleanup after it.
  auto moved = [&]() -> base::Result<void> {
    if (auto r = unpack(*zip, staging); !r) return r;
    const std::string top = staging + "/" + bundle.Folder;
    auto info = platform::Stat(top);
    // Something of that name that is not a folder is turned into an error, so it shares the
    // FolderMissing report with a failed Stat.
    if (info && info->Kind != platform::FileKind::Folder) {
      info = systemError("stat", top, ENOTDIR);
    }
    if (!info)
      return base::Error(base::Format(msg::FolderMissing, bundle.Folder, info.error().Text()));
    // The old bundle goes only once the new folder is unpacked and found. It must go first, since
    // rename cannot replace a folder that has contents.
    if (auto r = platform::RemoveAll(bundleRoot); !r) return r;
    if (::rename(top.c_str(), bundleRoot.c_str()) != 0) {
      return systemError("rename " + top, bundleRoot, errno);
    }
    return {};
  }();
  (void)platform::RemoveAll(staging);
  return moved;
}

}  // namespace brumo::toolchain
