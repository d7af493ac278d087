// File-system operations of the script modules (datei, pack): status,
// whole-file writes that replace the old file atomically, streaming copies,
// moves, folder creation and removal, and folder listings. Error texts read
// like "stat x.txt: No such file or directory": the operation, the path and
// the system's reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/platform/platform.h"

namespace brumo::platform {

struct FileInfo {
  FileKind Kind = FileKind::Missing;
  int64_t Size = 0;
  int64_t ModSeconds = 0;  // since the Unix epoch, UTC
  int32_t ModNanos = 0;
};

// The status of `path`, following symbolic links (`followLinks`) or
// describing a link itself.
base::Result<FileInfo> Stat(const std::string& path, bool followLinks = true);

// Why a whole read failed: the system refused it, or the content could not
// be held in memory.
struct WholeReadError {
  base::Error Cause;
  bool TooLarge = false;
};
// The whole content of `path` for a caller that holds it in memory at once
// (`info` is its status, or null when it could not be examined). A regular
// file whose size could not be held fails before any byte is read; a
// device or pipe may never end (/dev/zero), so its reading stops once the
// content could no longer be held.
base::Result<std::string, WholeReadError> ReadWhole(const std::string& path, const FileInfo* info);

// Replaces the file's content with `bytes`: written to a new file in the
// same folder, flushed to disk, then renamed over the target, so a failure
// (a full disk included) leaves the old content. A new file gets `mode`
// (less the umask); an existing one keeps its mode. A symbolic link is
// followed, so the file it names is replaced and the link stays. A device,
// pipe or socket in the path's place is written into instead.
base::Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes, uint32_t mode);

// Appends the bytes, creating the file with `mode` when it is missing.
base::Result<void> AppendFile(const std::string& path, std::string_view bytes, uint32_t mode);

// Where a copy failed: opening the source, creating the target, or the
// copy (reading, writing, flushing, renaming) itself.
enum class CopyStep { Source, Target, Copy, SameFile };
struct CopyError {
  CopyStep Step;
  base::Error Cause;
};
// Streams the bytes of `src` into `dst`, which is replaced atomically (a
// new file in its folder, flushed, then renamed; a special file is written
// into as WriteFileAtomic does). Copying a file onto itself
// (under any spelling or through a link) is refused with SameFile.
base::Result<void, CopyError> CopyFile(const std::string& src, const std::string& dst,
                                       uint32_t mode);

// Renames `src` to `dst`, replacing a target file. Only a rename of a
// regular file across file systems falls back to a durable copy followed by
// the removal of the source; the copy gets the source's mode, as a rename
// would. Every error reported is the rename's, except that of giving a file
// written in place (another user's) that mode.
base::Result<void> MoveFile(const std::string& src, const std::string& dst, uint32_t copyMode);

// Removes a file or an empty folder.
base::Result<void> Remove(const std::string& path);
// Creates one folder; the parent must exist.
base::Result<void> MakeDir(const std::string& path, uint32_t mode);
// Creates the folder and every missing parent; an existing folder is fine.
base::Result<void> MakeDirAll(const std::string& path, uint32_t mode);
// Removes the path and everything below it. Symbolic links are removed
// themselves, never followed.
base::Result<void> RemoveAll(const std::string& path);
// The same for a signal handler that clears a working folder on the way out:
// only async-signal-safe calls, no allocation, and no error to report (what
// cannot be removed stays). Folders deeper than a few levels below `path`
// are left; the callers make none.
void RemoveAllInSignalHandler(const char* path);

// Removes the temporary files that replacements (WriteFileAtomic, CopyFile,
// MoveFile across file systems) have made and not yet renamed or removed,
// from a signal handler that ends the process: async-signal-safe, no
// allocation. Without it a signal during a long copy would leave the new
// file's temporary name beside the target for good.
void RemovePendingReplacementsInSignalHandler();
// Makes SIGINT, SIGTERM and SIGHUP (those not ignored) remove those files
// before they end the process as they would have: the same exit status,
// no message. Called at start-up by brumo and by built programs.
void RemovePendingReplacementsOnEndSignals();

// An exclusive lock on a file, held by this process until it is destroyed
// (or the process ends, however it ends).
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  // Opens `path` (made with mode 0644 when missing) and takes the lock if
  // no one holds it: false when another process does. Errors read
  // "open PATH: …" or "flock PATH: …".
  base::Result<bool> TryTake(const std::string& path);
  // After a TryTake that found the lock held: waits until it is free.
  base::Result<void> Take();

 private:
  int fd = -1;
  std::string path;
};

// The system's folder for temporary files: TMPDIR when it is set and not
// empty, else /tmp.
std::string TempDir();
// Creates a new folder, open to its owner only, named `prefix` and a unique
// random part, in TempDir(); returns its path. Errors read "mkdir PATH: …".
base::Result<std::string> MakeTempDir(std::string_view prefix);
// Creates a new empty file named `prefix`, a unique random part and `suffix`
// in TempDir(); returns its path. Errors read "open PATH: …".
base::Result<std::string> MakeTempFile(std::string_view prefix, std::string_view suffix);

// The names in a folder ("." and ".." left out), sorted by bytes.
base::Result<std::vector<std::string>> ListDir(const std::string& path);

// Two paths name the same existing file (after links).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace brumo::platform
