// Gathering, writing and unpacking archives on the platform layer.
#include "internal/stdlib/pack/archive_files.h"

#include <unordered_set>

#include "internal/platform/file_tree.h"
#include "internal/platform/files.h"
#include "internal/platform/heap.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/pack/messages.h"

namespace brumo::stdlib::pack {

static std::span<const uint8_t> asBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

static CollectError failed(std::string text) {
  return CollectError{CollectError::Failed, std::move(text)};
}

// The content of a file read whole, once `held` bytes are already held for
// the same result and the result takes as many again times `resultFactor`
// (an archive or a compressed stream is at most about as large as what
// goes in). A file too large for that fails with the size cause before
// anything is read, instead of exhausting memory.
static base::Result<std::string> readWhole(const std::string& path, uint64_t& held,
                                           uint64_t resultFactor) {
  if (auto info = platform::Stat(path); info && info->Size > 0) {
    const uint64_t size = static_cast<uint64_t>(info->Size);
    if (size > UINT64_MAX / 4 - held || !platform::FitsInMemory((held + size) * resultFactor))
      return base::Error(std::string(msg::TooLargeCause));
    held += size;
  }
  return platform::ReadFile(path);
}

// Archives and compressed files hold their input and a result of about
// its size; decompression checks its output as it grows.
constexpr uint64_t WithResult = 2;
constexpr uint64_t InputOnly = 1;

// The last element of a path: what follows the last "/" once trailing
// separators are gone ("/" for the root, "." for the empty path).
static std::string lastElement(std::string_view p) {
  if (p.empty()) return ".";
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  if (p == "/") return "/";
  size_t slash = p.rfind('/');
  return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

base::Result<FileEntries, CollectError> CollectFiles(std::span<const std::string> paths) {
  FileEntries out;
  std::unordered_set<std::string> seen;
  uint64_t held = 0;
  for (const std::string& path : paths) {
    std::string name = lastElement(path);
    if (!seen.insert(name).second) return CollectError{CollectError::Duplicate, name};
    auto data = readWhole(path, held, WithResult);
    if (!data) return failed(data.error().Text());
    out.Names.push_back(std::move(name));
    out.Contents.push_back(std::move(*data));
  }
  return out;
}

base::Result<FileEntries, CollectError> CollectFolder(const std::string& folder) {
  switch (platform::StatPath(folder)) {
    case platform::FileKind::Missing: {
      auto probe = platform::ReadFile(folder);  // for the system's own cause
      return failed(probe ? "stat " + folder : probe.error().Text());
    }
    case platform::FileKind::Folder:
      break;
    case platform::FileKind::File:
    case platform::FileKind::Other:
      return CollectError{CollectError::NotAFolder, folder};
  }
  FileEntries out;
  uint64_t held = 0;
  auto walked = platform::WalkFiles(
      folder, [&](const std::string& rel, const std::string& full) -> base::Result<void> {
        auto data = readWhole(full, held, WithResult);
        if (!data) return data.error();
        out.Names.push_back(rel);
        out.Contents.push_back(std::move(*data));
        return {};
      });
  if (!walked) return failed(walked.error().Text());
  return out;
}

base::Result<void> WriteArchive(const std::string& target, const FileEntries& files, int level) {
  std::vector<ZipEntryIn> entries;
  for (size_t i = 0; i < files.Names.size(); ++i)
    entries.push_back({files.Names[i], asBytes(files.Contents[i])});
  auto zip = BuildZip(entries, level);
  if (!zip) return zip.error();
  return platform::WriteFileAtomic(target, *zip, WrittenFileMode);
}

base::Result<std::string> ReadForConversion(const std::string& path, bool withResult) {
  uint64_t held = 0;
  return readWhole(path, held, withResult ? WithResult : InputOnly);
}

std::optional<std::string> SafeTarget(const std::string& folder, std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (!name.empty() && name[0] == '/') return std::nullopt;
  const std::string base = platform::CleanPath(folder.empty() ? "." : folder);
  const std::string target = platform::JoinPath(base, name);
  if (base == ".") {
    if (target == ".." || target.rfind("../", 0) == 0) return std::nullopt;
    return target;
  }
  if (target == base) return target;
  const std::string prefix = base.back() == '/' ? base : base + "/";
  if (target.rfind(prefix, 0) == 0) return target;
  return std::nullopt;
}

static UnpackError cause(const base::Error& e) { return UnpackError{std::nullopt, e.Text()}; }

base::Result<int64_t, UnpackError> Unpack(ZipReader& reader, const std::string& folder) {
  const std::string root = platform::CleanPath(folder.empty() ? "." : folder);
  int64_t written = 0;
  for (size_t i = 0; i < reader.Entries().size(); ++i) {
    const ZipReader::Entry& e = reader.Entries()[i];
    auto target = SafeTarget(folder, e.Name);
    if (!target) return UnpackError{e.Name, {}};
    if (e.Folder) {
      if (auto r = platform::MakeFoldersBelow(root, *target, FolderMode); !r)
        return cause(r.error());
      continue;
    }
    if (auto r = platform::MakeFoldersBelow(root, platform::DirName(*target), FolderMode); !r)
      return cause(r.error());
    auto fd = platform::CreateFileNoFollow(*target, UnpackedFileMode);
    if (!fd) return cause(fd.error());
    auto copied = reader.Read(
        i, [&](std::string_view chunk) { return platform::WriteAll(*fd, chunk, *target); });
    auto closed = platform::CloseFile(*fd, *target);
    if (!copied) return cause(copied.error());
    if (!closed) return cause(closed.error());
    ++written;
  }
  return written;
}

}  // namespace brumo::stdlib::pack
