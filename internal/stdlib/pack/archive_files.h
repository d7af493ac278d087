// What the module's file functions do apart from script values: gathering
// the files of an archive (bounded by free memory), writing an archive in
// one piece, and unpacking one without leaving the target folder. The
// interpreter's module and the runtime of built programs share it and word
// the failures each in their own way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "internal/base/result.h"
#include "internal/stdlib/pack/zip.h"

namespace brumo::stdlib::pack {

// Files the module writes, and files and folders unpacking makes.
inline constexpr uint32_t WrittenFileMode = 0644;
inline constexpr uint32_t UnpackedFileMode = 0666;
inline constexpr uint32_t FolderMode = 0755;

// The entries of an archive to be built, in the order collected.
struct FileEntries {
  std::vector<std::string> Names;
  std::vector<std::string> Contents;
};

// Why gathering failed: `Text` is the duplicate name, the path that is no
// folder, or the system's (or the size check's) cause.
struct CollectError {
  enum Kind { Duplicate, NotAFolder, Failed };
  Kind Why = Failed;
  std::string Text;
};

// The files of `paths`, each named by its last path element. A second path
// with the same last element, a file that cannot be read, or files too
// large to hold with their archive fail before anything is written.
base::Result<FileEntries, CollectError> CollectFiles(std::span<const std::string> paths);

// Every file below `folder`, named by its "/"-separated path relative to
// it, in lexical walk order (empty folders give no entry).
base::Result<FileEntries, CollectError> CollectFolder(const std::string& folder);

// Builds the archive in memory and writes `target` in one piece (0644).
base::Result<void> WriteArchive(const std::string& target, const FileEntries& files, int level);

// The content of a file that is compressed or decompressed whole: refused
// with the size cause when it and a result about as large (`withResult`)
// cannot be held.
base::Result<std::string> ReadForConversion(const std::string& path, bool withResult);

// The path an entry named `name` is written to inside `folder`, or nullopt
// when it would leave the folder. Backslashes count as separators too, so
// an archive made elsewhere cannot slip "..\" past the check.
std::optional<std::string> SafeTarget(const std::string& folder, std::string name);

// Why unpacking stopped: `Outside` names an entry that would leave the
// folder; otherwise `Cause` is the system's or the archive's text.
struct UnpackError {
  std::optional<std::string> Outside;
  std::string Cause;
};

// Writes every entry of `reader` below `folder`, in archive order, and
// returns the number of files written. Folders are made with their
// parents; a symbolic link planted inside the folder is never followed
// and no existing link is written through. Entries before a failure stay.
base::Result<int64_t, UnpackError> Unpack(ZipReader& reader, const std::string& folder);

}  // namespace brumo::stdlib::pack
